#include "analysis/sample_intake.h"

#include <algorithm>

namespace tonvara {
namespace {

// Exact conversion: the double holds the sample's integer value, unscaled.
void Convert(std::span<const std::int16_t, kBlockSamples> samples,
             std::span<double, kBlockSamples> out) {
    std::ranges::copy(samples, out.begin());
}

}  // namespace

SampleIntake::SampleIntake(AnalysisHandoff& handoff, FilePlayerFeed& playerFeed)
    : handoff_(handoff), playerFeed_(playerFeed) {}

void SampleIntake::IntakeBlock(std::span<const std::int16_t, kBlockSamples> microphone) {
    if (playerFeed_.FilePlayerActive.load()) {
        std::lock_guard lock(playerFeed_.PlayerBlockMutex);
        Convert(playerFeed_.PlayerAnalysisBlock, staging_);
    } else if (playback_ && playback_->IsOpen() && playback_->IsPlayingRecording()) {
        Convert(playback_->PlaybackBlock(playback_->LastFilledBlock()), staging_);
    } else {
        Convert(microphone, staging_);
    }
    // The store always receives the microphone, whatever the analysis follows.
    if (recorder_ && recorder_->RecordingOn())
        recorder_->AppendCaptureBlock(microphone);
    handoff_.Publish(staging_, nextSample_);
    nextSample_ += kBlockSamples;
}

}  // namespace tonvara
