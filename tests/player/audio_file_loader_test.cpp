/*
 * Checks which reader a file gets from its name, what is refused outright, and that reading for
 * analysis in pieces gives the same samples as converting a whole clip. The loader tests share one
 * folder of small files, several with contents that contradict their endings, so a result shows
 * whether the name or the contents decided. They use relative names and so depend on the suite's
 * setup having changed the working folder. The stream test builds its own files and compares two
 * routes to the same samples: decode everything and then convert, or pull them through the stream.
 */
#include "player/audio_file_loader.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "player/analysis_sample_stream.h"
#include "player/analysis_snippet.h"
#include "player/mp3_decoder.h"
#include "player/wav_reader.h"
#include "tests/support/mp3_fixture.h"

namespace tonvara {
namespace {

// Short names only exist relative to the working folder, so the files live in one, made
// afresh for each suite.
class LoaderTest : public testing::Test {
  protected:
    // Runs once before a suite's first test. The working folder belongs to the whole process, so
    // it stays changed for tests that run afterwards. A failed assertion ends the setup at that
    // point, and the files after it are not made.
    static void SetUpTestSuite() {
        const std::string dir = testing::TempDir() + "audio_file_loader";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // Mono at 44100 Hz, 32768 frames: the analysis test below expects exactly one sample per
        // frame back, from the MP3 as well as from the WAV.
        const auto tone = test::SineFrames(440, 44100, 1, 4 * 8192);
        ASSERT_FALSE(test::EncodeMp3("tone.mp3", tone, 44100, 1).empty()) << "lame failed";
        test::WriteWav16("tone.wav", tone, 44100, 1);
        // m.mp3 and w.mp3 are equally short but hold MP3 and WAV data, which tells a first reader
        // that succeeds from one that fails and gives way to the second.
        std::filesystem::copy_file("tone.mp3", "m.mp3");
        std::filesystem::copy_file("tone.mp3", "SONG.MP3");
        std::filesystem::copy_file("tone.wav", "w.mp3");
        // MP3 data under a WAV name of seven characters, too long for a second reader to be tried.
        std::filesystem::copy_file("tone.mp3", "mp3.wav");
        std::filesystem::copy_file("tone.wav", "tone.ogg");
        std::filesystem::copy_file("tone.wav", "w.ogg");
    }
};

// One file name and its expected outcome. The errors can go with a successful load: w.mp3 ends up
// as a WAV yet keeps the MP3 reader's complaint.
struct NameCase {
    const char* path;
    LoadedKind kind;
    std::vector<std::string> errors;
};

class LoadByName : public LoaderTest, public testing::WithParamInterface<NameCase> {};

TEST_P(LoadByName, ChoosesTheReaders) {
    const AudioFileLoad load = LoadAudioFile(GetParam().path);
    EXPECT_EQ(load.kind, GetParam().kind);
    EXPECT_EQ(load.errors, GetParam().errors);
    // Holds in both directions: a load of kind kNone leaves no sound data behind, and any other
    // kind comes with some.
    EXPECT_EQ(load.kind == LoadedKind::kNone, load.clip.data.empty());
}

INSTANTIATE_TEST_SUITE_P(Names, LoadByName,
                         testing::Values(NameCase{"tone.mp3", LoadedKind::kMp3, {}},
                                         NameCase{"SONG.MP3", LoadedKind::kMp3, {}},
                                         NameCase{"tone.wav", LoadedKind::kWav, {}},
                                         // Five characters or fewer: MP3 first, then WAV.
                                         NameCase{"m.mp3", LoadedKind::kMp3, {}},
                                         NameCase{"w.mp3", LoadedKind::kWav, {kMp3BadFormat}},
                                         NameCase{"w.ogg", LoadedKind::kWav, {kMp3BadFormat}},
                                         // The name decides: no second reader for a long name.
                                         NameCase{"mp3.wav", LoadedKind::kNone, {kWavNotWave}},
                                         // Any other ending loads nothing and says nothing.
                                         NameCase{"tone.ogg", LoadedKind::kNone, {}}),
                         [](const auto& info) {
                             // GoogleTest does not accept dots in parameter names, so tone.mp3
                             // becomes tone_mp3.
                             std::string name = info.param.path;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// A pipe with no writer once held the reader in open() for good, and with it the player's
// thread and the program's exit.
TEST_F(LoaderTest, PipesAndDevicesAreRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo("pipe.mp3", 0600), 0);
    ASSERT_EQ(mkfifo("pipe.wav", 0600), 0);
    // /dev/zero yields bytes without end and is reached through a link, so the refusal has to
    // judge what the link leads to.
    std::filesystem::create_symlink("/dev/zero", "zero.wav");
    for (const char* path : {"pipe.mp3", "pipe.wav", "zero.wav"}) {
        // The load runs on its own thread so that a blocked open shows up after five seconds as a
        // failure instead of hanging the test.
        auto load = std::async(std::launch::async, [path] { return LoadAudioFile(path); });
        // get() below waits without limit, and so would the future's destructor, so a reader stuck
        // on a pipe is released before either is reached.
        if (load.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
            ::close(::open(path, O_WRONLY | O_NONBLOCK));  // lets the waiting open return
            ADD_FAILURE() << path << " held the reader";
        }
        const AudioFileLoad result = load.get();
        EXPECT_EQ(result.kind, LoadedKind::kNone) << path;
        EXPECT_EQ(result.errors, std::vector<std::string>{kNotRegularFile}) << path;
    }
}

TEST_F(LoaderTest, AnalysisReadsMp3ByNameAndEverythingElseAsWav) {
    std::string error;
    std::string note;
    const auto fromMp3 = ReadAnalysisSamples("tone.mp3", error, note);
    ASSERT_TRUE(fromMp3) << error;
    EXPECT_EQ(fromMp3->size(), 4u * 8192);
    // LoadAudioFile passes over this same file in silence; the analysis reads it because an ending
    // other than MP3 means WAV here.
    const auto fromOgg = ReadAnalysisSamples("tone.ogg", error, note);
    ASSERT_TRUE(fromOgg) << error;
    EXPECT_EQ(fromOgg->size(), 4u * 8192);

    EXPECT_FALSE(ReadAnalysisSamples("mp3.wav", error, note));
    EXPECT_EQ(error, kWavNotWave);
    EXPECT_FALSE(ReadAnalysisSamples("missing.mp3", error, note));
    EXPECT_EQ(error, kMp3CannotOpen);
    EXPECT_EQ(note, "");
}

// The analysis reads a file piece by piece: sample for sample what the conversion of the whole
// clip gives, at every rate, width and channel count, MP3 and WAV, so --analyze prints the
// table it always did.
TEST(AnalysisSampleStream, GivesTheWholeClipsConversion) {
    const std::string dir = testing::TempDir();
    // An empty path means the encoder failed, which the loop checks before reading.
    const struct {
        const char* name;
        std::string path;
    } files[] = {
        {"44100 Hz mono MP3", test::EncodeMp3(dir + "stream_mono.mp3",
                                              test::SineFrames(440, 44100, 1, 30000), 44100, 1)},
        {"22050 Hz stereo MP3",
         test::EncodeMp3(dir + "stream_low.mp3", test::SineFrames(294, 22050, 2, 30000), 22050, 2,
                         64)},
        {"48000 Hz stereo WAV",
         test::WriteWav16(dir + "stream_48k.wav", test::SineFrames(440, 48000, 2, 200000), 48000,
                          2)},
        {"8000 Hz mono WAV",
         test::WriteWav16(dir + "stream_8k.wav", test::SineFrames(440, 8000, 1, 30001), 8000, 1)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        ASSERT_FALSE(f.path.empty()) << "lame failed";
        // The reference result: the complete clip in memory, converted in one go.
        const ClipReadResult whole = f.path.ends_with(".mp3") ? DecodeMp3(f.path) : ReadWav(f.path);
        ASSERT_TRUE(whole.clip) << whole.error;
        std::string error;
        const std::optional<std::vector<std::int16_t>> expected =
            ToAnalysisSamples(*whole.clip, error);
        ASSERT_TRUE(expected) << error;

        std::string note;
        const std::optional<std::vector<std::int16_t>> streamed =
            ReadAnalysisSamples(f.path, error, note);
        ASSERT_TRUE(streamed) << error;
        EXPECT_EQ(*streamed, *expected);
        EXPECT_EQ(note, "");

        // In pieces of an awkward length, too.
        const std::unique_ptr<AnalysisSampleStream> stream =
            AnalysisSampleStream::Open(f.path, error);
        ASSERT_TRUE(stream) << error;
        std::vector<std::int16_t> pieces;
        // An odd length makes the piece ends fall at uneven places, so whatever the stream carries
        // from one Read to the next has to be right.
        std::vector<std::int16_t> piece(1001);
        // Read returns how many samples it wrote, and zero ends the loop. The buffer is reused, so
        // after a short read its tail still holds older samples and just the first got are taken.
        while (const std::size_t got = stream->Read(piece))
            pieces.insert(pieces.end(), piece.begin(),
                          piece.begin() + static_cast<std::ptrdiff_t>(got));
        EXPECT_EQ(pieces, *expected);
        // The zero that ended the loop does not by itself tell the end of the sound from an error,
        // so the failure text is checked too.
        EXPECT_EQ(stream->Failure(), "");
    }
}

}  // namespace
}  // namespace tonvara
