#pragma once
// One published analysis pass, whole: which pass it is, which audio it analysed, its spectrum
// and its reading, all of the same block, and the precision analysis's readings since the pass
// before, which the practice model takes whichever analysis the display shows.

#include <cstdint>
#include <span>

#include "analysis/analysis_sizes.h"
#include "analysis/audio_source.h"
#include "analysis/pitch_reading.h"

namespace tonvara {

// A precision reading and where its window starts in the audio intake took in, in samples.
struct PrecisionReading {
    std::uint64_t firstSample = 0;
    PitchReading reading;
};

// The most precision readings one pass carries: those of every window of a block, and room for
// a block's passes published late. Older ones are dropped when passes have been lost.
inline constexpr std::size_t kHeldPrecisionReadings = 16;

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
    // The precision analysis's readings of the windows since the previous pass, oldest first:
    // in the precision analysis this pass's own reading; in the classic analysis those of the
    // precision analysis run beside it; for a cleared reading one without a pitch. Valid only
    // during the call that hands the pass over.
    std::span<const PrecisionReading> precisionReadings = {};
    // The audio the pass read.
    AudioSource source = AudioSource::Microphone;
};

}  // namespace tonvara
