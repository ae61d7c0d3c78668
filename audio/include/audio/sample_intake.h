#pragma once
// Sample intake: for every fragment the microphone hands back, slides the microphone's window
// on, feeds each completed raw block to the recording store, and hands the analysis worker the
// window of what it hears (SourceSelection: the file being played, else the recording being
// played back, else the microphone), converted to doubles.
// The microphone comes in fragments of half a block; the classic analysis reads once per block.
// While the precision analysis reads the microphone or the file being played, the newest 8192
// samples go to the analysis after every fragment, so a new note is read twice as soon and twice
// as often; the recording being played back changes block by block and is read once per block.
// Runs on the UI thread; blocks only for one copy under a mutex.

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "analysis/analysis_handoff.h"
#include "analysis/analysis_mode.h"
#include "analysis/analysis_sizes.h"
#include "audio/capture_recorder.h"
#include "audio/capture_window.h"
#include "audio/source_selection.h"

namespace tonvara {

class SampleIntake {
  public:
    // `mode` tells which analysis reads the passes (classic without it); any thread may change
    // what it answers. handoff and selection must outlive intake.
    SampleIntake(AnalysisHandoff& handoff, const SourceSelection& selection,
                 std::function<AnalysisMode()> mode = {});

    // The store that takes each block of the microphone; nullptr (the default) for none.
    void SetRecorder(CaptureRecorder* recorder) { recorder_ = recorder; }

    // UI thread: the microphone has just handed back this fragment, which stays untouched
    // until this returns; `followsGap` if sound was lost just before it.
    void IntakeFragment(std::span<const std::int16_t, kFragmentSamples> microphone,
                        bool followsGap = false);
    // A whole block from the microphone: its two fragments in order.
    void IntakeBlock(std::span<const std::int16_t, kBlockSamples> microphone);

  private:
    AnalysisHandoff& handoff_;
    const SourceSelection& selection_;
    CaptureRecorder* recorder_ = nullptr;
    std::function<AnalysisMode()> mode_;
    CaptureWindow microphone_;
    std::array<double, kBlockSamples> staging_{};
};

}  // namespace tonvara
