#pragma once
// The two exchangeable stages of an analysis pass: the transform that turns the block into a
// spectrum, and the estimator that turns spectrum and block into a fundamental. The analyser
// holds each through these interfaces only. Both run on the analysis worker; neither may
// allocate per call.

#include <complex>
#include <span>

#include "analysis/analysis_sizes.h"
#include "analysis/pitch_reading.h"
#include "music/note_table.h"

namespace tonvara {

// Bins 0..16383 of the 32768-point forward DFT of the 8192 samples zero-padded:
// X[k] = sum_n x[n] e^(-2 pi i k n / 32768).
using TransformBins = std::span<const std::complex<double>, kSpectrumBins>;

class SpectrumTransform {
  public:
    virtual ~SpectrumTransform() = default;
    // The block's transform; valid until the next call.
    virtual TransformBins Forward(std::span<const double, kBlockSamples> input) = 0;
};

// What one pass hands its estimator, all from the same block.
struct PassSpectrum {
    TransformBins bins;                                // the block's transform
    std::span<const double, kSpectrumBins> magnitude;  // in sample units, noise floor removed
    std::span<const double, kBlockSamples> samples;    // the block itself
    double startSeconds = 0.0;  // where the block starts in the sound analysed
};

class FundamentalEstimator {
  public:
    virtual ~FundamentalEstimator() = default;
    // Fundamental in Hz of the note in one pass; stores the deviation in cents in
    // reading.deviationCents. An estimator that hears no note clears reading.hasPitch and
    // returns 0; one that hears a vibrato stores its rate and width in the reading. Every note
    // frequency comes from `notes`.
    virtual double EstimateFundamental(const NoteTable& notes, const PassSpectrum& pass,
                                       PitchReading& reading) = 0;
};

}  // namespace tonvara
