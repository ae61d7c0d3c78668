#pragma once
// The lower half (bins 0..16383) of the 32768-point forward DFT
//   X[k] = sum_n x[n] e^(-2 pi i k n / 32768)
// of 8192 real samples zero-padded to 32768 points.
//
// Only the first quarter of the input is non-zero, so X[4m + r] is an 8192-point DFT of
// x[n] e^(-2 pi i r n / 32768): three of those (r = 0, 1, 2) give every bin we need, r = 3
// coming from r = 1 by the real-input symmetry X[32768 - k] = conj(X[k]). This does about a
// fifth of the work of the full transform and keeps its data in cache. Tables are built once;
// Forward() allocates nothing. One instance per thread.

#include <span>
#include <vector>

#include "analysis/analysis_sizes.h"

namespace tonvara {

class PaddedTransform {
  public:
    PaddedTransform();

    // Writes the real and imaginary parts of bins 0..16383.
    void Forward(std::span<const double, kBlockSamples> input, std::span<double, kSpectrumBins> re,
                 std::span<double, kSpectrumBins> im);

  private:
    // In-place 8192-point DFT of (re_, im_), whose input was stored in bit-reversed order.
    void RunButterflies();
    // Fills (re_, im_) with input * e^(-2 pi i r n / 32768), bit-reversed.
    void LoadShifted(std::span<const double, kBlockSamples> input, int r);

    std::vector<int> bitReversed_;
    std::vector<double> twiddleRe_, twiddleIm_;  // per stage, see the constructor
    std::vector<double> shiftRe_, shiftIm_;      // e^(-2 pi i n / 32768), n < 16384
    std::vector<double> re_, im_;
};

}  // namespace tonvara
