#pragma once
// One published analysis pass, whole: which pass it is, which audio it analysed, its spectrum
// and its reading, all of the same block.

#include <cstdint>
#include <span>

#include "analysis/analysis_sizes.h"
#include "analysis/pitch_reading.h"

namespace tonvara {

struct AnalysisPass {
    // 1 for the first pass published, one more for each after it: a listener that sees a gap
    // knows how many passes it missed.
    std::uint64_t number;
    // Where the analysed block starts in the audio intake took in, in samples at kSampleRate
    // (one block per capture notice, counted from the engine's start). A pass that cleared the
    // reading carries the position where the last analysed block ended.
    std::uint64_t firstSample;
    // Magnitudes in sample units, noise floor removed, never negative; bin k stands for
    // k * 44100 / 32768 Hz. Valid only during the call that hands the pass over.
    std::span<const double, kSpectrumBins> spectrum;
    PitchReading reading;
};

}  // namespace tonvara
