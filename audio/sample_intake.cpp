#include "audio/sample_intake.h"

#include <algorithm>
#include <cstdlib>

namespace tonvara {

SampleIntake::SampleIntake(AnalysisHandoff& handoff, const SourceSelection& selection)
    : handoff_(handoff), selection_(selection) {}

void SampleIntake::IntakeFragment(std::span<const std::int16_t, kFragmentSamples> microphone,
                                  bool followsGap) {
    const bool blockDone = microphone_.Add(microphone, followsGap);
    int peak = 0;
    for (const std::int16_t sample : microphone)
        peak = std::max(peak, std::abs(static_cast<int>(sample)));
    peaks_[peakAt_] = peak;
    peakAt_ = (peakAt_ + 1) % kPeakFragments;
    if (ownSound_ && ownSound_())
        ownSoundUntil_ = microphone_.Heard() + kOwnSoundTailSamples;
    // The store always receives the microphone, whatever the analysis follows.
    if (blockDone && recorder_ && recorder_->RecordingOn())
        recorder_->AppendCaptureBlock(microphone_.Samples());

    const HeardSource source = selection_.Current();
    WindowReaders readers{.classic = blockDone, .precision = blockDone};
    // A microphone window across lost sound would read a note nobody played.
    if (SourceSelection::ChangesWithinABlock(source))
        readers.precision =
            source == HeardSource::File ? microphone_.Full() : microphone_.Unbroken();
    // A paused file's window stays where the file stands: the precision reading made there
    // while it played is shown on, once a block.
    const bool stillFile = selection_.FileHeldStill();
    if (source == HeardSource::File && stillFile)
        readers = {.classic = blockDone, .precision = false, .heldStill = blockDone};
    if (readers.classic || readers.precision || readers.heldStill) {
        // A file or a recording is heard as it was made; only the microphone hears the room.
        const bool own = source == HeardSource::Microphone && microphone_.Start() < ownSoundUntil_;
        selection_.CopyWindow(source, microphone_.Samples(), staging_);
        handoff_.Publish(staging_, microphone_.Start(), readers, source, own);
    }
    if (alongside_ && selection_.Alongside()) {
        WindowReaders file{.classic = blockDone, .precision = microphone_.Full()};
        if (stillFile)
            file = {.classic = blockDone, .precision = false, .heldStill = blockDone};
        if (file.classic || file.precision || file.heldStill) {
            selection_.CopyWindow(HeardSource::File, microphone_.Samples(), staging_);
            alongside_->Publish(staging_, microphone_.Start(), file, HeardSource::File);
        }
    }
}

double SampleIntake::RecentPeak() const {
    return *std::ranges::max_element(peaks_) / 32768.0;
}

void SampleIntake::IntakeBlock(std::span<const std::int16_t, kBlockSamples> microphone) {
    for (std::size_t at = 0; at < kBlockSamples; at += kFragmentSamples)
        IntakeFragment(microphone.subspan(at).first<kFragmentSamples>());
}

}  // namespace tonvara
