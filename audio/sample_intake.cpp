#include "audio/sample_intake.h"

#include <utility>

namespace tonvara {

SampleIntake::SampleIntake(AnalysisHandoff& handoff, const SourceSelection& selection,
                           std::function<AnalysisMode()> mode)
    : handoff_(handoff), selection_(selection), mode_(std::move(mode)) {}

void SampleIntake::IntakeFragment(std::span<const std::int16_t, kFragmentSamples> microphone,
                                  bool followsGap) {
    const bool blockDone = microphone_.Add(microphone, followsGap);
    // The store always receives the microphone, whatever the analysis follows.
    if (blockDone && recorder_ && recorder_->RecordingOn())
        recorder_->AppendCaptureBlock(microphone_.Samples());

    const HeardSource source = selection_.Current();
    // A microphone window across lost sound would read a note nobody played.
    const bool precise = mode_ && mode_() == AnalysisMode::Precision;
    bool analyse = blockDone;
    if (precise && SourceSelection::ChangesWithinABlock(source))
        analyse = source == HeardSource::File ? microphone_.Full() : microphone_.Unbroken();
    if (!analyse)
        return;
    selection_.CopyWindow(source, microphone_.Samples(), staging_);
    handoff_.Publish(staging_, microphone_.Start());
}

void SampleIntake::IntakeBlock(std::span<const std::int16_t, kBlockSamples> microphone) {
    IntakeFragment(microphone.first<kFragmentSamples>());
    IntakeFragment(microphone.last<kFragmentSamples>());
}

}  // namespace tonvara
