/*
 * Drives a player that sounds either a string tone or the blocks of a recording store, against a
 * virtual output device instead of real hardware. Nothing runs on its own: a test starts the
 * player, then completes output blocks one at a time and runs the notices each one posts, which is
 * when the player refills. What was heard is read back from the device as samples and compared
 * with the envelope, the tuning or the block markers. The tests also cover stopping, starting
 * twice and a refused open.
 */
#include "audio/recording_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio_test_support.h"
#include "music/note_table.h"
#include "music/pitch_reference.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"
#include "tests/support/tone_measure.h"

namespace tonvara {
namespace {

using test::AppendMarked;
using test::RecordedMessages;

// The range is half open and must lie within the samples; an empty range gives 0. Each sample is
// widened to int first, so -32768 counts as 32768.
int PeakOf(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    int peak = 0;
    for (std::size_t i = from; i < to; ++i)
        peak = std::max(peak, std::abs(int{samples[i]}));
    return peak;
}

class RecordingPlayerTest : public ::testing::Test {
  protected:
    RecordingPlayerTest()
        : store_(options_), player_(devices_, messages_, store_, setup_, notices_.Executor()) {
        options_.recRepeating = 1;
        store_.AllocateStore(8);
    }
    ~RecordingPlayerTest() override {
        // Stopping leaves notices in the queue that may still address the player. They are run
        // here, while every member is still alive.
        player_.StopPlayer();
        notices_.RunPending();
    }

    // Plays `blocks` whole output blocks, each followed by its notice.
    void Play(int blocks) {
        // The count is tested first, so no extra block is completed. A false CompleteNext ends the
        // loop early, which lets a test ask for more blocks than a recording holds.
        for (int b = 0; b < blocks && devices_.LastOutput()->CompleteNext(); ++b) {
            notices_.RunPending();
        }
    }

    std::vector<std::int16_t> Played() const { return devices_.LastOutput()->PlayedSamples(); }

    void StartTone(PlayerContent tone) {
        // Starts the rise at silence even when an earlier tone in the same test left the envelope
        // high.
        player_.SetEnvelope(0.0);
        player_.SetContent(tone);
        player_.StartPlayer();
    }

    // Members are built in this order and destroyed in reverse, so the player comes last and goes
    // first, while the store, devices and queue it was given still exist.
    AudioOptions options_;
    PlayerSetup setup_;
    RecordedMessages messages_;
    VirtualAudioDevices devices_;
    NoticeQueue notices_;
    RecordingStore store_;
    RecordingPlayer player_;
};

TEST_F(RecordingPlayerTest, ATonesFirstBlockRisesFromSilenceToAbout81Percent) {
    StartTone(PlayerContent::OuterStringTone);
    Play(30);
    const auto samples = Played();
    ASSERT_EQ(samples.size(), 30u * 8192);

    // After 50 steps the envelope is 1 - (4999/5000)^50, about 0.00995, just under the 1 percent
    // allowed here.
    EXPECT_LT(PeakOf(samples, 0, 50), 28000 * 0.01);
    // Compare the last period of the first block with one after the envelope has settled.
    const double level = 1.0 - std::pow(4999.0 / 5000.0, 8192);  // 0.8057
    // One period of 440 Hz is about 100.2 samples at 44100 Hz, so 101 samples hold a full period
    // and its peak.
    const double settled = PeakOf(samples, 29 * 8192, 29 * 8192 + 101);
    EXPECT_NEAR(PeakOf(samples, 8192 - 101, 8192) / settled, level, 0.01);
    EXPECT_LE(PeakOf(samples, 0, samples.size()), 28000);
    EXPECT_GT(settled, 20000);
}

TEST_F(RecordingPlayerTest, OpenStringTonesFollowTheSetupsTuning) {
    const struct {
        PlayerContent tone;
        int offset;
        double hz;
    } cases[] = {
        {PlayerContent::InnerStringTone, 0, 293.665},
        {PlayerContent::OuterStringTone, 0, 440.0},
        {PlayerContent::InnerStringTone, -2, 261.626},  // C4
        {PlayerContent::OuterStringTone, -2, 391.995},  // G4
    };
    for (const auto& c : cases) {
        // The offset counts semitones: -2 takes 440 Hz to 440 * 2^(-2/12) = 391.995 Hz.
        setup_.SetTuning(c.offset);
        StartTone(c.tone);
        Play(6);
        const auto f0 = test::BlockFundamentals(Played());
        // Needed before the next case, because starting an open player does nothing and the old
        // output would go on.
        player_.StopPlayer();
        ASSERT_EQ(f0.size(), 6u);
        // Blocks 0 and 1 are skipped: the envelope is still climbing there, reaching about 96
        // percent at the end of block 1.
        for (int b = 2; b < 6; ++b) {
            EXPECT_NEAR(CentsBetween(f0[b], c.hz), 0.0, 1.0)
                << "tone " << static_cast<int>(c.tone) << " offset " << c.offset << " block " << b;
        }
    }
}

// A store of n blocks sounds its first n - 1, so 5 blocks give 0 to 3, and a store of one block
// sounds as little as an empty one.
TEST_F(RecordingPlayerTest, ARecordingStopsAtItsEndAndNeverSoundsItsLastBlock) {
    const struct {
        int blocks;
        std::vector<int> heard;
    } cases[] = {{0, {}}, {1, {}}, {2, {0}}, {3, {0, 1}}, {5, {0, 1, 2, 3}}};
    for (const auto& c : cases) {
        store_.ResetStore();
        for (int b = 0; b < c.blocks; ++b)
            AppendMarked(store_, 100 + b);
        player_.SetContent(PlayerContent::Recording);
        store_.RewindPlayback();
        player_.StartPlayer();
        // More than the longest case can play, so the loop ends because the device has nothing
        // left, not because the count ran out.
        Play(10);

        std::vector<int> heard;
        const auto samples = Played();
        // The first sample of each block carries its marker; taking off 100 gives back the block's
        // number.
        for (std::size_t at = 0; at < samples.size(); at += 8192)
            heard.push_back(samples[at] - 100);
        EXPECT_EQ(heard, c.heard) << c.blocks << " blocks";
        EXPECT_FALSE(player_.IsOpen()) << c.blocks << " blocks";
        EXPECT_EQ(devices_.LastOutput()->QueuedBuffers(), 0u);
    }
}

TEST_F(RecordingPlayerTest, IntakeSeesTheBlockFilledLast) {
    for (int b = 0; b < 4; ++b)
        AppendMarked(store_, 100 + b);
    player_.SetContent(PlayerContent::Recording);
    player_.StartPlayer();
    EXPECT_TRUE(player_.IsPlayingRecording());
    // Starting fills both buffers, 0 with marker 100 and 1 with 101, so the last one filled is 1.
    EXPECT_EQ(player_.LastFilledBlock(), 1);
    EXPECT_EQ(player_.PlaybackBlock(1)[0], 101);
    Play(1);
    // The finished buffer 0 is filled again with the third stored block, marker 102, and becomes
    // the newest.
    EXPECT_EQ(player_.LastFilledBlock(), 0);
    EXPECT_EQ(player_.PlaybackBlock(0)[0], 102);
}

TEST_F(RecordingPlayerTest, StartingWhileOpenDoesNothingAndNoticesAfterAStopAreIgnored) {
    StartTone(PlayerContent::InnerStringTone);
    Play(1);
    const double envelope = player_.Envelope();
    player_.SetContent(PlayerContent::OuterStringTone);
    player_.StartPlayer();
    EXPECT_EQ(devices_.Outputs().size(), 1u);
    // Exact equality is meant: a second start that refilled a block or reset the envelope would
    // change the value.
    EXPECT_EQ(player_.Envelope(), envelope);

    player_.StopPlayer();
    EXPECT_FALSE(player_.IsOpen());
    EXPECT_FALSE(devices_.LastOutput()->IsOpen());
    // The notices of the reset arrive after the stop and change nothing.
    notices_.RunPending();
    EXPECT_EQ(devices_.LastOutput()->QueuedBuffers(), 0u);
    EXPECT_EQ(player_.Envelope(), envelope);
}

TEST_F(RecordingPlayerTest, ARefusedOpenShowsTheDeviceErrorAndStaysClosed) {
    // Only the next open fails, so the second StartTone below succeeds on the same player.
    devices_.FailNextOpen(DeviceDirection::kOutput, DeviceError::NoDevice);
    StartTone(PlayerContent::InnerStringTone);
    EXPECT_FALSE(player_.IsOpen());
    ASSERT_EQ(messages_.errors.size(), 1u);
    EXPECT_EQ(messages_.errors[0], FormatDeviceError(AudioStatus::Error(DeviceError::NoDevice)));
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
    // rest of the text free.
    EXPECT_EQ(messages_.errors[0].rfind("Error = 0x00000002, : ", 0), 0u);

    StartTone(PlayerContent::InnerStringTone);
    EXPECT_TRUE(player_.IsOpen());
}

}  // namespace
}  // namespace tonvara
