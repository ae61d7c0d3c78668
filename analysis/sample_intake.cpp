#include "analysis/sample_intake.h"

#include <algorithm>
#include <utility>

namespace tonvara {
namespace {

// Exact conversion: the double holds the sample's integer value, unscaled.
void Convert(std::span<const std::int16_t, kBlockSamples> samples,
             std::span<double, kBlockSamples> out) {
    std::ranges::copy(samples, out.begin());
}

}  // namespace

SampleIntake::SampleIntake(AnalysisHandoff& handoff, FilePlayerFeed& playerFeed,
                           std::function<AnalysisMode()> mode)
    : handoff_(handoff), playerFeed_(playerFeed), mode_(std::move(mode)) {}

void SampleIntake::IntakeFragment(std::span<const std::int16_t, kFragmentSamples> microphone,
                                  bool followsGap) {
    const bool blockDone = microphone_.Add(microphone, followsGap);
    // The store always receives the microphone, whatever the analysis follows.
    if (blockDone && recorder_ && recorder_->RecordingOn())
        recorder_->AppendCaptureBlock(microphone_.Samples());

    const bool fileSounds = playerFeed_.FilePlayerActive.load();
    const bool recordingSounds =
        !fileSounds && playback_ && playback_->IsOpen() && playback_->IsPlayingRecording();
    // The recording played back changes block by block; the microphone and the file (whose
    // snippet follows the playing position ten times a second) are worth a look in between.
    // A microphone window across lost sound would read a note nobody played.
    const bool precise = mode_ && mode_() == AnalysisMode::Precision;
    bool analyse = blockDone;
    if (precise && !recordingSounds)
        analyse = fileSounds ? microphone_.Full() : microphone_.Unbroken();
    if (!analyse)
        return;
    if (fileSounds) {
        std::lock_guard lock(playerFeed_.PlayerBlockMutex);
        Convert(playerFeed_.PlayerAnalysisBlock, staging_);
    } else if (recordingSounds) {
        Convert(playback_->PlaybackBlock(playback_->LastFilledBlock()), staging_);
    } else {
        Convert(microphone_.Samples(), staging_);
    }
    handoff_.Publish(staging_, microphone_.Start());
}

void SampleIntake::IntakeBlock(std::span<const std::int16_t, kBlockSamples> microphone) {
    IntakeFragment(microphone.first<kFragmentSamples>());
    IntakeFragment(microphone.last<kFragmentSamples>());
}

}  // namespace tonvara
