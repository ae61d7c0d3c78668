#pragma once
// Turns one analysis pass (noise-floor-free magnitude spectrum and the 8192 samples it came
// from) into the fundamental of the played note: the strongest peak between A2 and C8, a
// harmonic comb that decides whether the peak is the 1st to 4th harmonic, a fine sine-windowed
// Fourier search for the peak's exact frequency, and the deviation moved to the fundamental.
// Runs on the analysis worker, against the one whole note table it is given for the pass.

#include <array>
#include <span>
#include <vector>

#include "analysis/analysis_sizes.h"
#include "analysis/pass_stages.h"
#include "analysis/pitch_reading.h"

namespace tonvara {

struct SpectrumPeak {
    int bin;
    double magnitude;
};

struct CombChoice {
    int divisor;   // 1..4: the peak is harmonic `divisor` of the note
    int coarseHz;  // ((bin / divisor) * 44100) / 32768 in integer arithmetic
};

class PitchEstimator final : public FundamentalEstimator {
  public:
    using Spectrum = std::span<const double, kSpectrumBins>;
    using Samples = std::span<const double, kBlockSamples>;

    PitchEstimator();  // allocates the tables; nothing is allocated per pass

    // Fundamental in Hz; stores the deviation in cents in reading.deviationCents. The search
    // range (A2..C8) and every reference note come from `notes`.
    double EstimateFundamental(const NoteTable& notes, const PassSpectrum& pass,
                               PitchReading& reading) override;

    // Largest magnitude in bins first..last; ties keep the lowest bin; first when first > last.
    static SpectrumPeak PeakSearch(Spectrum magnitude, int first, int last);
    static constexpr int kFineTrials = 81;  // fc + 0.1 k Hz, k = -40..40
    // The sine-windowed power |sum_j x_j sin(pi j / 8192) e^(i 2 pi f j / 44100)|^2 at each
    // trial frequency f = fc + 0.1 k, k = -40..40, in sample units squared.
    void FinePowers(Samples samples, double fc, std::span<double, kFineTrials> powers);
    // The trial frequency with the most power; ties keep the lowest, no power at all gives fc.
    double FineSearch(Samples samples, double fc);
    // Which harmonic (1..4) of a note the peak at `bin` most likely is.
    static CombChoice HarmonicComb(Spectrum magnitude, int bin);

  private:
    std::vector<double> window_;    // sin(pi j / 8192)
    std::vector<double> weighted_;  // samples * window, per call
    std::vector<double> tPowers_;   // per-offset powers of the in-block position
    std::vector<double> carrierRe_, carrierIm_;
    std::vector<double> momentRe_, momentIm_;
    std::array<double, kFineTrials> powers_{};
};

}  // namespace tonvara
