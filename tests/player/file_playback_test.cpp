// The playback thread's work, run by hand on the test's thread with virtual devices: every
// request and every device notice happens when the test says so.
#include "player/file_playback.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "player/mp3_decoder.h"
#include "player/wav_reader.h"
#include "tests/support/mp3_fixture.h"
#include "tests/support/wav_bytes.h"

namespace tonvara {
namespace {

// Bytes 0, 1, 2 ... so the bytes played show where in the clip they came from.
std::vector<std::uint8_t> Counting(std::size_t n) {
    // The values wrap to 0 after 255, so a byte identifies its offset only in clips of up to 256
    // bytes. The clips built from this here have at most 80.
    std::vector<std::uint8_t> bytes(n);
    std::iota(bytes.begin(), bytes.end(), std::uint8_t{0});
    return bytes;
}

// Turns a report into one line of text, so a test can compare the order and the contents of
// several reports with a single list.
std::string Describe(const FilePlayReport& r) {
    switch (r.kind) {
        case FilePlayReport::Kind::kLoadFailed:
            return "failed: " + r.message;
        case FilePlayReport::Kind::kLoaded:
            return "loaded " + std::to_string(r.length);
        case FilePlayReport::Kind::kOpened:
            return "opened";
        case FilePlayReport::Kind::kPosition:
            return "position " + std::to_string(r.position) + "/" + std::to_string(r.length);
        case FilePlayReport::Kind::kDamaged:
            return "damaged: " + DamageNote(r.damage);
        case FilePlayReport::Kind::kLoopStartMarked:
            return "A at " + std::to_string(r.position);
        case FilePlayReport::Kind::kLoopEndMarked:
            return "B at " + std::to_string(r.position);
    }
    // Reached only by a value outside the listed kinds. Leaving out a default case lets the
    // compiler warn when a new kind is not handled.
    return {};
}

// Runs a FilePlayback without a thread. Requests act at once, while device notices wait in the
// queue until RunPending, so a test can look at the state between a buffer's return and its
// handling.
class PlaybackTest : public testing::Test {
  protected:
    std::string Wav(const std::string& name, std::uint16_t channels, std::uint32_t rate,
                    std::uint16_t bits, const std::vector<std::uint8_t>& data) {
        // Bytes per frame: 2 channels of 16 bits give 4, 1 channel of 24 bits gives 3.
        const auto align = static_cast<std::uint16_t>(channels * bits / 8);
        return test::WriteFile(
            testing::TempDir() + "file_playback_" + name,
            test::WavBytes().RiffHeader().Format(1, channels, rate, bits, align).Data(data).Done());
    }
    // Opens a file and forgets the reports of the open.
    void Load(const std::string& path) {
        playback.Open(path, channel);
        // A failure here leaves this helper only; the calling test carries on.
        ASSERT_TRUE(state.HasFile());
        reports.clear();
    }
    // The reports so far, described, and forgotten.
    std::vector<std::string> TakeReports() {
        std::vector<std::string> described;
        for (const FilePlayReport& r : reports) {
            described.push_back(Describe(r));
        }
        reports.clear();
        return described;
    }
    // LastOutput is null once playing has ended and the device is closed, so this is for use while
    // an output is open.
    VirtualAudioOutput& Output() { return *devices.LastOutput(); }
    // Plays every chunk as it is queued, refills included, to the end of the sound; returns
    // everything the device played (it is gone once playing ends).
    std::vector<std::uint8_t> PlayOut() {
        std::vector<std::uint8_t> played;
        // The output is looked up again on each pass because handling a notice can close the
        // device. CompleteNext returns false when no buffer is left to play.
        for (VirtualAudioOutput* output = devices.LastOutput();
             output != nullptr && output->CompleteNext(); output = devices.LastOutput()) {
            // Played gives everything so far, so the copy is replaced and not appended to. It has
            // to be taken before the notices run, since the last of them closes the output.
            played = output->Played();
            notices.RunPending();
        }
        notices.RunPending();
        return played;
    }

    VirtualAudioDevices devices;
    FilePlayerFeed feed;
    FilePlaybackState state;
    NoticeQueue notices;
    std::vector<FilePlayReport> reports;
    std::shared_ptr<PlayerReportChannel> channel =
        std::make_shared<PlayerReportChannel>([this](FilePlayReport r) { reports.push_back(r); });
    // Declared last because it is built from the members above and refers to them; it is therefore
    // also destroyed first.
    FilePlayback playback{devices, feed, state, notices.Executor()};
};

TEST_F(PlaybackTest, OpenReportsTheLengthThenThatItIsDoneAndNeverPlays) {
    // Ten stereo frames of 4 bytes. The reported length counts bytes, not frames.
    playback.Open(Wav("stereo.wav", 2, 44100, 16, Counting(40)), channel);
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"loaded 40", "opened"}));
    EXPECT_EQ(state.kind, LoadedKind::kWav);
    EXPECT_EQ(state.samplesPerSec, 44100u);
    EXPECT_EQ(state.blockAlign, 4);
    EXPECT_FALSE(state.playing);
    EXPECT_EQ(devices.LastOutput(), nullptr);
}

TEST_F(PlaybackTest, AFailedOpenSaysWhyAndLeavesNothingLoaded) {
    // A clip is loaded first, so the checks below show that a failed open also drops the earlier
    // one.
    Load(Wav("first.wav", 1, 44100, 16, Counting(8)));
    playback.Open(testing::TempDir() + "missing.mp3", channel);
    // The opened report follows a failure as well: it marks the end of the request, not its
    // success.
    EXPECT_EQ(TakeReports(),
              (std::vector<std::string>{"failed: " + std::string(kMp3CannotOpen), "opened"}));
    EXPECT_FALSE(state.HasFile());
    EXPECT_EQ(state.blockAlign, 0);

    // Another ending: nothing loaded, nothing said.
    playback.Open(testing::TempDir() + "song.ogg", channel);
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"opened"}));
}

// A requested position and the position where playing really begins, both in bytes from the start
// of the clip.
struct StartCase {
    const char* name;
    std::uint16_t channels;
    std::uint16_t bits;
    std::uint64_t request;
    std::size_t start;
};

class PlayStart : public PlaybackTest, public testing::WithParamInterface<StartCase> {};

// The start is rounded down until both 4 and the frame size divide it. For 24-bit stereo a frame
// is 6 bytes, so 25 becomes 24; for 24-bit mono it is 3 bytes, so 13 becomes 12. A start inside a
// frame would mix up the bytes of neighbouring samples.
TEST_P(PlayStart, IsOnAFourByteAndFrameBoundary) {
    const StartCase& c = GetParam();
    const std::vector<std::uint8_t> clip = Counting(48);
    Load(Wav(std::string(c.name) + ".wav", c.channels, 44100, c.bits, clip));
    playback.Play(c.request);
    ASSERT_TRUE(state.playing);
    // Four bytes are enough: the values in the clip are all different, so they show the starting
    // offset.
    Output().Play(4);
    EXPECT_EQ(Output().Played(),
              (std::vector<std::uint8_t>(clip.begin() + c.start, clip.begin() + c.start + 4)));
}

INSTANTIATE_TEST_SUITE_P(Starts, PlayStart,
                         testing::Values(StartCase{"Stereo16", 2, 16, 10, 8},
                                         StartCase{"Mono16", 1, 16, 10, 8},
                                         StartCase{"Mono8", 1, 8, 11, 8},
                                         StartCase{"Mono24", 1, 24, 13, 12},
                                         StartCase{"Stereo24", 2, 24, 25, 24}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlaybackTest, PlayWritesTheClipInItsOwnFormatAndFeedsTheAnalysis) {
    Load(Wav("mono8.wav", 1, 22050, 8, Counting(40)));
    playback.Play(0);
    EXPECT_EQ(Output().Format(), (DeviceFormat{1, 22050, 8}));
    // The 40 bytes fit into a single buffer, so completing one buffer below plays the whole clip.
    EXPECT_EQ(Output().QueuedBuffers(), 1u);
    EXPECT_TRUE(state.playing);
    EXPECT_FALSE(state.paused);
    EXPECT_TRUE(feed.active);
    EXPECT_EQ(state.blockAlign, 1);
    Output().CompleteNext();
    EXPECT_EQ(Output().Played(), Counting(40)) << "8-bit sound plays unchanged";
}

TEST_F(PlaybackTest, PlayWhilePlayingOrPausedDoesNothing) {
    Load(Wav("busy.wav", 1, 44100, 16, Counting(40)));
    playback.Play(0);
    // Were this request obeyed, the bytes played would begin at 20 or a second output would
    // appear; the checks below rule out both.
    playback.Play(20);
    playback.Pause();
    EXPECT_TRUE(Output().IsPaused());
    // Play does not stand in for Resume: the file stays paused at its old place.
    playback.Play(20);
    EXPECT_EQ(devices.Outputs().size(), 1u);
    EXPECT_EQ(Output().QueuedBuffers(), 1u);
    EXPECT_TRUE(state.paused);

    playback.Resume();
    EXPECT_FALSE(state.paused);
    Output().CompleteNext();
    EXPECT_EQ(Output().Played(), Counting(40));
}

TEST_F(PlaybackTest, PlainStopReportsTheStart) {
    Load(Wav("stop.wav", 1, 44100, 16, Counting(40)));
    playback.Play(0);
    playback.Stop(false);
    EXPECT_FALSE(feed.active);
    EXPECT_FALSE(state.playing);
    EXPECT_EQ(devices.LastOutput(), nullptr) << "the device is closed and forgotten";
    // The closed device's buffer comes back as a queued notice, and the position report follows
    // from handling it.
    notices.RunPending();
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"position 0/40"}));
}

TEST_F(PlaybackTest, SeekStopSwallowsTheNextDoneNoticeOnly) {
    Load(Wav("seek.wav", 1, 44100, 16, Counting(40)));
    playback.Play(0);
    // The argument marks a stop made for a seek. The returned buffer's notice would otherwise
    // report position 0 and throw the display back to the start just before playing goes on
    // elsewhere.
    playback.Stop(true);
    notices.RunPending();
    EXPECT_TRUE(TakeReports().empty());

    // The swallowing must be used up by now, or the real end of this second run would go
    // unreported.
    playback.Play(20);
    Output().CompleteNext();
    notices.RunPending();
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"position 0/40"}));
}

TEST_F(PlaybackTest, ASeekStopWhileStoppedIsForgottenByTheNextPlay) {
    Load(Wav("idle_seek.wav", 1, 44100, 16, Counting(40)));
    // If the mark left by this stop outlived the next Play, it would swallow the notice at the
    // true end of the clip and no position would be reported.
    playback.Stop(true);  // nothing plays: no buffer comes back to swallow
    playback.Play(0);
    Output().CompleteNext();
    notices.RunPending();
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"position 0/40"}));
}

TEST_F(PlaybackTest, TheEndOfTheClipReportsTheStartAndTheNextPlayGoesWhereAsked) {
    Load(Wav("end.wav", 1, 44100, 16, Counting(40)));
    // The end reports 0 although playing began at 8: the position goes to the start of the clip,
    // not to the last starting point.
    playback.Play(8);
    Output().CompleteNext();
    notices.RunPending();
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"position 0/40"}));
    EXPECT_FALSE(feed.active);
    EXPECT_FALSE(state.playing);

    // 32 of 40 bytes leaves 8, which are exactly the bytes expected below.
    playback.Play(32);
    Output().CompleteNext();
    EXPECT_EQ(Output().Played(), (std::vector<std::uint8_t>{32, 33, 34, 35, 36, 37, 38, 39}));
}

TEST_F(PlaybackTest, PlayAtTheVeryEndIsOverAtOnce) {
    Load(Wav("at_end.wav", 1, 44100, 16, Counting(40)));
    // With nothing left to play there is no buffer whose return could end the playing, so the
    // report comes directly, without RunPending, and no device stays open.
    playback.Play(40);
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"position 0/40"}));
    EXPECT_FALSE(state.playing);
    EXPECT_EQ(devices.LastOutput(), nullptr);
}

TEST_F(PlaybackTest, ARefusedDeviceLeavesItStoppedAndSilentUntilTheNextPlay) {
    Load(Wav("refused.wav", 1, 44100, 16, Counting(40)));
    // Applies to one open, so the second Play below gets its device.
    devices.FailNextOpen(DeviceDirection::kOutput, DeviceError::BadFormat);
    playback.Play(0);
    EXPECT_FALSE(state.playing);
    EXPECT_FALSE(feed.active);
    EXPECT_TRUE(TakeReports().empty());
    playback.Play(0);
    EXPECT_TRUE(state.playing);
}

// The server goes away under a playing file and comes back: nothing is reported, the tuner goes
// back to the microphone meanwhile, and the file plays on from where it was.
TEST_F(PlaybackTest, AfterAServerRestartItPlaysOnFromWhereItWas) {
    Load(Wav("restart.wav", 1, 44100, 16, Counting(40)));
    playback.Play(0);
    // Leaves the position inside the single queued buffer, so resuming must count bytes really
    // played, not buffers handed over.
    Output().Play(12);
    devices.SetServerAway(true);
    // The loss is noticed, and later the device reopened, inside KeepConnected; it has to be
    // called again and again while a file plays.
    playback.KeepConnected();
    EXPECT_FALSE(feed.active) << "the tuner listens to the microphone again";
    EXPECT_TRUE(playback.AwaitingServer());
    playback.KeepConnected();  // still away: waits on
    // The position is remembered while there is no device to ask.
    playback.Query();
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"position 12/40"}));

    devices.SetServerAway(false);
    playback.KeepConnected();
    EXPECT_TRUE(state.playing);
    EXPECT_TRUE(feed.active);
    notices.RunPending();  // the dead stream's buffer, come back late, stops nothing
    EXPECT_TRUE(state.playing);
    // Output is now the reopened device, whose record starts empty. The expected bytes therefore
    // begin at 12 and none is heard twice or left out.
    Output().CompleteNext();
    EXPECT_EQ(Output().Played(),
              (std::vector<std::uint8_t>{12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                                         26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}));
    notices.RunPending();
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"position 0/40"}));
}

TEST_F(PlaybackTest, PausedWhenTheServerWentAwayItComesBackPausedAndStopEndsTheWait) {
    Load(Wav("restart_paused.wav", 1, 44100, 16, Counting(40)));
    playback.Play(8);
    // The pause has to be carried over to the new device, or the file would start sounding by
    // itself when the server returns.
    playback.Pause();
    devices.SetServerAway(true);
    playback.KeepConnected();
    devices.SetServerAway(false);
    playback.KeepConnected();
    EXPECT_TRUE(state.playing);
    EXPECT_TRUE(state.paused);
    EXPECT_FALSE(Output().CompleteNext()) << "paused: nothing sounds";

    devices.SetServerAway(true);
    playback.KeepConnected();
    // There is no device to close at this point; the stop must instead cancel the wait, or the
    // next KeepConnected would start the file again.
    playback.Stop(false);
    devices.SetServerAway(false);
    playback.KeepConnected();
    EXPECT_FALSE(state.playing) << "stopped during the outage: it stays stopped";
}

TEST_F(PlaybackTest, QueryReportsThePlayingPositionAndCutsTheSnippetThere) {
    // 22050 Hz stereo: snippet entry i comes from frame i / 2 after the position, the mean of
    // both channels; past the clip's end the entries keep what they had.
    std::vector<std::int16_t> frames;
    // Left is 10f and right 10f + 2, so the mean is 10f + 1 and each snippet value names its
    // frame. The 100 frames of 4 bytes make 400 bytes.
    for (std::int16_t f = 0; f < 100; ++f) {
        frames.insert(frames.end(),
                      {static_cast<std::int16_t>(10 * f), static_cast<std::int16_t>(10 * f + 2)});
    }
    Load(Wav("query.wav", 2, 22050, 16, test::Pcm16(frames)));
    // A value the clip cannot produce, so entries left unwritten can be recognised.
    feed.block.fill(-7);
    playback.Play(360);  // frame 90
    Output().Play(20);   // 5 frames further
    playback.Query();
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"position 380/400"}));
    // Byte 380 is frame 95. Entries 0 and 1 both give 951, and entries 8 and 9 give 991 from frame
    // 99, the last one. Five frames used twice fill ten entries, so entry 10 keeps its -7.
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(feed.block[i], 10 * (95 + static_cast<int>(i) / 2) + 1) << i;
    }
    EXPECT_EQ(feed.block[10], -7);

    // Paused, the position and the snippet stay put.
    playback.Pause();
    // Asks the device for more sound, which it does not play while paused; the unchanged position
    // below confirms it.
    Output().Play(20);
    playback.Query();
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"position 380/400"}));
    EXPECT_TRUE(feed.active);
}

TEST_F(PlaybackTest, OpeningAnotherFileStopsFirstAndDoesNotPlay) {
    Load(Wav("old.wav", 1, 44100, 16, Counting(40)));
    playback.Play(0);
    // The stop inside Open leaves the old buffer's notice in the queue. It is handled after the
    // new file is in place, so its position report comes last and carries the new length, 80.
    playback.Open(Wav("new.wav", 2, 44100, 16, Counting(80)), channel);
    EXPECT_FALSE(state.playing);
    EXPECT_FALSE(feed.active);
    notices.RunPending();
    EXPECT_EQ(TakeReports(), (std::vector<std::string>{"loaded 80", "opened", "position 0/80"}));
    EXPECT_EQ(state.blockAlign, 4);
}

TEST_F(PlaybackTest, AnMp3PlaysItsDecodedSound) {
    const auto tone = test::SineFrames(440, 44100, 1, 8192);
    const std::string path =
        test::EncodeMp3(testing::TempDir() + "file_playback_tone.mp3", tone, 44100, 1);
    ASSERT_FALSE(path.empty()) << "lame failed";
    Load(path);
    EXPECT_EQ(state.kind, LoadedKind::kMp3);
    playback.Play(0);
    // 8192 frames at 44100 Hz last about 186 ms, which makes three full chunks and a shorter
    // fourth.
    EXPECT_EQ(Output().QueuedBuffers(), 4u) << "chunks of 50 ms";
    // Decoded a second time, independently of the playback, as the reference for both the bytes
    // played and the reported length.
    const std::vector<std::uint8_t> decoded = DecodeMp3(path).clip->data;
    EXPECT_EQ(PlayOut(), decoded);
    EXPECT_EQ(TakeReports(),
              (std::vector<std::string>{"position 0/" + std::to_string(decoded.size())}));
}

TEST_F(PlaybackTest, TheEndStopsAndFreesTheClip) {
    Load(Wav("quit.wav", 1, 44100, 16, Counting(40)));
    playback.Play(0);
    // Unlike a plain stop, End also silences the position report that the returning buffer would
    // bring, and it frees the clip, so another Open is needed before playing.
    playback.End();
    EXPECT_FALSE(state.playing);
    EXPECT_FALSE(state.HasFile());
    EXPECT_FALSE(feed.active);
    notices.RunPending();
    EXPECT_TRUE(TakeReports().empty()) << "no report after the end";
}

}  // namespace
}  // namespace tonvara
