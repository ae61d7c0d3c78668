/*
 * Checks a player of single notes on a virtual output device. A test sets the note, starts the
 * tone and completes blocks by hand; the notices run after each block make the player refill, so a
 * change of note is heard only once the blocks already queued have played. Pitch is measured per
 * block from the samples the device played, and loudness from their peaks. Failed opens are
 * checked for their messages and for recovery on a later try.
 */
#include "audio/tone_player.h"

#include <gtest/gtest.h>

#include <algorithm>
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

using test::RecordedMessages;

class TonePlayerTest : public ::testing::Test {
  protected:
    TonePlayerTest() : tones_(devices_, messages_, reference_, notices_.Executor()) {}
    // The tone is stopped before the queue is emptied, so the last notices find the player alive
    // but no longer playing.
    ~TonePlayerTest() override {
        tones_.StopTone();
        notices_.RunPending();
    }

    // Completes up to `blocks` blocks, running the notices after each so that the refill is queued
    // before the next completion. Stops early when the device has nothing to complete.
    void Play(int blocks) {
        for (int b = 0; b < blocks && devices_.LastOutput()->CompleteNext(); ++b) {
            notices_.RunPending();
        }
    }

    // One value per whole block of the newest output only; what earlier outputs played is not
    // included.
    std::vector<double> Fundamentals() {
        return test::BlockFundamentals(devices_.LastOutput()->PlayedSamples());
    }

    const PitchReference reference_;
    RecordedMessages messages_;
    VirtualAudioDevices devices_;
    NoticeQueue notices_;
    TonePlayer tones_;
};

TEST_F(TonePlayerTest, SoundsTheToneNoteAsAsked) {
    const struct {
        int note;
        // Notes count semitones with 48 at 440 Hz: 41 is seven lower, 440 * 2^(-7/12) = 293.665
        // Hz, and 60 is an octave higher.
        double hz;
    } cases[] = {{48, 440.0}, {41, 293.665}, {60, 880.0}};
    for (const auto& c : cases) {
        tones_.SetToneNote(c.note);
        tones_.PlayTone();
        Play(4);
        const auto f0 = Fundamentals();
        // Stopped before the assertions, so the next case opens an output of its own and its
        // samples start at block 0.
        tones_.StopTone();
        ASSERT_EQ(f0.size(), 4u);
        EXPECT_NEAR(CentsBetween(f0[3], c.hz), 0.0, 1.0) << "note " << c.note;
    }
}

TEST_F(TonePlayerTest, ANewNoteTakesOverAtTheNextBlockWithoutRestartingTheEnvelope) {
    tones_.SetToneNote(48);
    tones_.PlayTone();
    Play(2);
    // Blocks 0 to 3 are filled by now; block 4 is the first refill that sees the change.
    tones_.SetToneNote(41);
    const double envelope = tones_.Envelope();
    tones_.PlayTone();  // already playing: the tone goes on undisturbed
    EXPECT_EQ(tones_.Envelope(), envelope);
    EXPECT_EQ(devices_.Outputs().size(), 1u);
    Play(4);

    const auto f0 = Fundamentals();
    // The 2 blocks played before the change and the 4 after it. Block 3 was filled with the old
    // note, block 4 with the new one.
    ASSERT_EQ(f0.size(), 6u);
    EXPECT_NEAR(CentsBetween(f0[3], 440.0), 0.0, 1.0);
    EXPECT_NEAR(CentsBetween(f0[4], 293.665), 0.0, 1.0);
    // No new rise: the new note starts at the level the old one had reached.
    const auto samples = devices_.LastOutput()->PlayedSamples();
    int peak = 0;
    // A period of 293.665 Hz is about 150 samples at 44100 Hz, so 160 samples contain a peak
    // whatever the phase at the change.
    for (int i = 4 * 8192; i < 4 * 8192 + 160; ++i)
        peak = std::max(peak, std::abs(int{samples[i]}));
    EXPECT_GT(peak, 20000);
}

TEST_F(TonePlayerTest, EachToneRisesFromSilenceAgain) {
    tones_.PlayTone();
    Play(3);
    tones_.StopTone();
    EXPECT_FALSE(tones_.IsPlaying());
    notices_.RunPending();  // the notices of the stop change nothing
    EXPECT_EQ(devices_.LastOutput()->QueuedBuffers(), 0u);

    tones_.PlayTone();
    Play(1);
    // The second PlayTone opened a new output, so sample 0 here is the first of the new tone, not
    // of the one stopped above.
    const auto samples = devices_.LastOutput()->PlayedSamples();
    int peak = 0;
    for (int i = 0; i < 50; ++i)
        peak = std::max(peak, std::abs(int{samples[i]}));
    EXPECT_LT(peak, 280);
}

TEST_F(TonePlayerTest, ARefusedOpenShowsTheErrorAndTheNextPlayTriesAgain) {
    devices_.FailNextOpen(DeviceDirection::kOutput, DeviceError::NoServer);
    tones_.PlayTone();
    EXPECT_FALSE(tones_.IsPlaying());
    EXPECT_EQ(messages_.errors, std::vector<std::string>{
                                    FormatDeviceError(AudioStatus::Error(DeviceError::NoServer))});

    tones_.PlayTone();
    EXPECT_TRUE(tones_.IsPlaying());
    // A start queues two blocks at once, so one is still playing while the other is refilled.
    EXPECT_EQ(devices_.LastOutput()->QueuedBuffers(), 2u);
}

// A failure is shown once per outage: the five tries give one message, and a successful play in
// between makes the next failure count as new.
TEST_F(TonePlayerTest, AServerThatStaysAwayIsSaidOnceHoweverOftenTheToneIsAskedFor) {
    devices_.SetServerAway(true);
    for (int i = 0; i < 5; ++i) {
        EXPECT_FALSE(tones_.PlayTone());
    }
    EXPECT_EQ(messages_.errors.size(), 1u);
    devices_.SetServerAway(false);
    EXPECT_TRUE(tones_.PlayTone());
    // Without this stop the next PlayTone would find the tone already playing and never try to
    // open the device.
    tones_.StopTone();

    devices_.SetServerAway(true);  // a new outage is said again
    EXPECT_FALSE(tones_.PlayTone());
    EXPECT_EQ(messages_.errors.size(), 2u);
}

}  // namespace
}  // namespace tonvara
