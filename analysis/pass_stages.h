#pragma once
// The two exchangeable stages of an analysis pass: the transform that turns the block into a
// spectrum, and the estimator that turns spectrum and block into a fundamental. The analyser
// holds each through these interfaces only. Both run on the analysis worker; neither may
// allocate per call.

#include <span>

#include "analysis/analysis_sizes.h"
#include "analysis/note_table.h"
#include "analysis/pitch_reading.h"

namespace tonvara {

class SpectrumTransform {
  public:
    virtual ~SpectrumTransform() = default;
    // Real and imaginary parts of bins 0..16383 of the 32768-point forward DFT of the 8192
    // samples zero-padded: X[k] = sum_n x[n] e^(-2 pi i k n / 32768).
    virtual void Forward(std::span<const double, kBlockSamples> input,
                         std::span<double, kSpectrumBins> re,
                         std::span<double, kSpectrumBins> im) = 0;
};

class FundamentalEstimator {
  public:
    using Spectrum = std::span<const double, kSpectrumBins>;
    using Samples = std::span<const double, kBlockSamples>;

    virtual ~FundamentalEstimator() = default;
    // Fundamental in Hz of the note in one pass (noise-floor-free magnitudes and the samples
    // they came from); stores the deviation in cents in reading.deviationCents. Every note
    // frequency comes from `notes`.
    virtual double EstimateFundamental(const NoteTable& notes, Spectrum magnitude, Samples samples,
                                       PitchReading& reading) = 0;
};

}  // namespace tonvara
