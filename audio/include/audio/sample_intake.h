#pragma once
// Sample intake: for every fragment the microphone hands back, slides the microphone's window
// on, feeds each completed raw block to the recording store, and hands the analysis worker the
// window of what it hears (SourceSelection: the file being played, else the recording being
// played back, else the microphone), converted to doubles.
// The microphone comes in fragments of an eighth of a block. The classic analysis reads once per
// block; the precision analysis, whichever the display shows, reads the newest 8192 samples of
// the microphone or the file being played after every fragment (43 times a second), so a new
// note is read soon and the needle moves often, and the recording being played back, which
// changes block by block, once per block. While the file is analysed alongside the player
// ("both"), its window goes, as often as it would as the one heard, to the recording's analysis.
// A paused file's window stands still: the classic analysis reads it on, and the precision
// analysis shows the reading it made there once a block (AnalysisHandoff's heldStill). Runs on
// the UI thread; blocks only for one copy under a mutex.

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "analysis/analysis_handoff.h"
#include "analysis/analysis_sizes.h"
#include "audio/capture_recorder.h"
#include "audio/capture_window.h"
#include "audio/source_selection.h"

namespace tonvara {

// How long after the program's tone stops the microphone may still hear it: the sound on its
// way to the loudspeaker, the room's echo and what capture has not handed on yet.
inline constexpr std::uint64_t kOwnSoundTailSamples = 13230;  // 0.3 s

class SampleIntake {
  public:
    // handoff and selection must outlive intake.
    SampleIntake(AnalysisHandoff& handoff, const SourceSelection& selection);

    // The store that takes each block of the microphone; nullptr (the default) for none.
    void SetRecorder(CaptureRecorder* recorder) { recorder_ = recorder; }
    // Whether the program sounds a tone of its own now, asked at every fragment: a microphone
    // window that may hear it (from when it sounds until kOwnSoundTailSamples after) is
    // handed on as holding the program's own sound. None (the default): no tone.
    void SetOwnSound(std::function<bool()> sounding) { ownSound_ = std::move(sounding); }
    // Where the file's windows go while it is analysed alongside; nullptr (the default) for
    // nowhere.
    void SetAlongside(AnalysisHandoff* alongside) { alongside_ = alongside; }

    // UI thread: the microphone has just handed back this fragment, which stays untouched
    // until this returns; `followsGap` if sound was lost just before it.
    void IntakeFragment(std::span<const std::int16_t, kFragmentSamples> microphone,
                        bool followsGap = false);
    // A whole block from the microphone: its fragments in order.
    void IntakeBlock(std::span<const std::int16_t, kBlockSamples> microphone);
    // The microphone's samples taken in so far: where its newest lies in the positions the
    // passes carry.
    std::uint64_t MicrophoneSamples() const { return microphone_.Heard(); }

    // The microphone's highest sample over its last fragments (about a quarter of a second),
    // as a share of full scale: 0 for silence, 1 for a clipped input.
    double RecentPeak() const;

  private:
    AnalysisHandoff& handoff_;
    const SourceSelection& selection_;
    CaptureRecorder* recorder_ = nullptr;
    std::function<bool()> ownSound_;
    // Microphone windows starting before this position may hear the program's own tone.
    std::uint64_t ownSoundUntil_ = 0;
    AnalysisHandoff* alongside_ = nullptr;
    CaptureWindow microphone_;
    static constexpr std::size_t kPeakFragments = 10;
    std::array<int, kPeakFragments> peaks_{};  // of each of the last fragments, in sample units
    std::size_t peakAt_ = 0;
    std::array<double, kBlockSamples> staging_{};
};

}  // namespace tonvara
