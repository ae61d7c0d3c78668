/*
 * Checks which samples reach the analysis when a microphone block is taken in, and whether the
 * store keeps that block. The fixture joins store, player, recorder and intake over virtual
 * devices; each test pushes microphone blocks through the intake, then looks at the first sample
 * handed to the analysis or at the store's count. Marked blocks reveal the source in a single
 * number: 100 to 103 come from the store, 7 from the microphone.
 */
#include "audio/intake_links.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "analysis/analysis_handoff.h"
#include "analysis/file_player_feed.h"
#include "analysis/sample_intake.h"
#include "audio/recording_player.h"
#include "audio_test_support.h"
#include "platform/notice_queue.h"
#include "platform/virtual_audio_device.h"

namespace tonvara {
namespace {

using test::AppendMarked;
using test::MarkedBlock;

class IntakeLinksTest : public ::testing::Test {
  protected:
    IntakeLinksTest()
        : player_(store_), recorder_(store_), playback_(player_), intake_(handoff_, feed_) {
        InstallAudioDevices(&devices_);
        player_.SetNoticeExecutor(notices_.Executor());
        AudioOpts().recRepeating = 1;
        store_.AllocateStore(16);
        for (int b = 0; b < 4; ++b)
            AppendMarked(store_, 100 + b);
        intake_.SetRecorder(&recorder_);
        intake_.SetRecordingPlayback(&playback_);
    }
    // The player stops first, so that notices left behind by the stop run while it still exists.
    // The installed device pointer is cleared last, because devices_ dies with the fixture.
    ~IntakeLinksTest() override {
        player_.StopPlayer();
        notices_.RunPending();
        InstallAudioDevices(nullptr);
    }

    // The first sample the analysis receives after intake takes microphone block 0.
    double AnalysedAfterIntake() {
        intake_.IntakeBlock(std::span<const std::int16_t, kBlockSamples>(microphone_[0]));
        std::array<double, kBlockSamples> window{};
        handoff_.Take(window);
        return window[0];
    }

    test::ScopedAudioOptions options_;
    VirtualAudioDevices devices_;
    NoticeQueue notices_;
    RecordingStore store_;
    RecordingPlayer player_;
    StoreRecorder recorder_;
    PlayerPlaybackState playback_;
    AnalysisHandoff handoff_;
    FilePlayerFeed feed_;
    SampleIntake intake_;
    std::array<std::vector<std::int16_t>, 2> microphone_{MarkedBlock(7), MarkedBlock(8)};
};

// The start fills two output buffers, with 100 and 101, and completing one refills it with 102.
// Both intakes also store the microphone block: 4 + 2 = 6.
TEST_F(IntakeLinksTest, PlaybackIsAnalysedWhileTheMicrophoneKeepsRecording) {
    player_.SetContent(kRecordingContent);
    player_.StartPlayer();
    EXPECT_EQ(AnalysedAfterIntake(), 101.0);  // block 1 was filled last
    devices_.LastOutput()->CompleteNext();
    notices_.RunPending();
    EXPECT_EQ(AnalysedAfterIntake(), 102.0);
    EXPECT_EQ(store_.Count(), 6);
}

TEST_F(IntakeLinksTest, ATonesOrAClosedPlayerLeavesTheAnalysisOnTheMicrophone) {
    EXPECT_EQ(AnalysedAfterIntake(), 7.0);
    player_.SetContent(kInnerStringTone);
    player_.StartPlayer();
    EXPECT_EQ(AnalysedAfterIntake(), 7.0);
}

TEST_F(IntakeLinksTest, NothingIsStoredWhileRecordingIsOff) {
    store_.SetRecordingOn(false);
    AnalysedAfterIntake();
    EXPECT_EQ(store_.Count(), 4);
    store_.SetRecordingOn(true);
    AnalysedAfterIntake();
    EXPECT_EQ(store_.Count(), 5);
}

}  // namespace
}  // namespace tonvara
