#pragma once
// Block-by-block analysis on the calling thread: the pass the live analysis runs
// (WindowAnalysis), over consecutive non-overlapping blocks of 8192 samples or windows at any
// hop, the noise floor learning from pass to pass as it does live. What the headless modes and
// the tests measure pitch with. Plain C++; no thread and no bus.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "analysis/analysis_mode.h"
#include "analysis/analysis_sizes.h"
#include "analysis/pitch_reading.h"
#include "analysis/window_analysis.h"
#include "music/note_table.h"

namespace tonvara {

struct AnalysisOptions {
    double freqOfA4 = kDefaultFreqOfA4;         // Hz, the reference the note table is built from
    AnalysisMode mode = AnalysisMode::Classic;  // how each pass reads the pitch
    double droneHz = 0.0;  // the fundamental of a drone sounding with the blocks, 0 for none
};

class BlockAnalysis {
  public:
    explicit BlockAnalysis(const AnalysisOptions& options = {});

    // One reading per whole block of samples (16-bit mono at 44100 Hz), in order. A trailing
    // partial block is not analysed, as capture never delivers one. A later call goes on from
    // the noise floor and history the earlier ones left, its samples following theirs.
    std::vector<PitchReading> AnalyseBlocks(std::span<const std::int16_t> samples);
    // One reading per window of 8192 samples starting every `hop` samples (1 or more) from
    // the first, overlapping where hop < 8192; the floor learns from pass to pass as above.
    std::vector<PitchReading> AnalyseHops(std::span<const std::int16_t> samples, std::size_t hop);
    // The reading of one window of 8192 samples whose first sample is `position` samples into
    // the sound; for callers that keep only a window of a long sound at a time. The floor
    // learns from window to window as above.
    PitchReading AnalyseWindow(std::span<const std::int16_t, kBlockSamples> window,
                               std::uint64_t position);

  private:
    NoteTable notes_;
    double droneHz_;
    std::unique_ptr<WindowAnalysis> pass_;
    std::unique_ptr<std::array<double, kBlockSamples>> window_;
    std::uint64_t consumed_ = 0;  // samples handed over by the earlier calls
};

// A fresh analysis of the samples, one reading per whole block.
std::vector<PitchReading> AnalyseBlocks(std::span<const std::int16_t> samples,
                                        const AnalysisOptions& options = {});

}  // namespace tonvara
