#include "analysis/sample_intake.h"

#include <algorithm>

#include "analysis/spectrum_analyzer.h"

namespace tonvara {
namespace {

// Exact conversion: the double holds the sample's integer value, unscaled.
void Convert(const std::int16_t* samples, std::span<double, kBlockSamples> out) {
    std::copy(samples, samples + kBlockSamples, out.begin());
}

}  // namespace

SampleIntake::SampleIntake(AnalysisHandoff& handoff, FilePlayerFeed& playerFeed)
    : handoff_(handoff), playerFeed_(playerFeed) {}

void SampleIntake::SetCaptureBlocks(const std::int16_t* block0, const std::int16_t* block1) {
    captureBlocks_ = {block0, block1};
}

void SampleIntake::IntakeCaptureBlock(int block) {
    const std::int16_t* microphone = captureBlocks_[block];
    if (playerFeed_.FilePlayerActive.load()) {
        std::lock_guard lock(playerFeed_.PlayerBlockMutex);
        Convert(playerFeed_.PlayerAnalysisBlock.data(), staging_);
    } else if (playback_ && playback_->IsOpen() && playback_->IsPlayingRecording()) {
        Convert(playback_->PlaybackBlock(playback_->LastFilledBlock()), staging_);
    } else {
        Convert(microphone, staging_);
    }
    // The store always receives the microphone, whatever the analysis follows.
    if (recorder_ && recorder_->RecordingOn())
        recorder_->AppendCaptureBlock(microphone);
    handoff_.Publish(staging_);
}

FilePlayerFeed& PlayerFeed() {
    static FilePlayerFeed feed;
    return feed;
}

SampleIntake& Intake() {
    static SampleIntake intake(Analyzer().Handoff(), PlayerFeed());
    return intake;
}

}  // namespace tonvara
