#pragma once
// The lower half (bins 0..16383) of the 32768-point forward DFT
//   X[k] = sum_n x[n] e^(-2 pi i k n / 32768)
// of 8192 real samples zero-padded to 32768 points.
//
// Two savings over the textbook transform, neither changing the result beyond rounding:
// - Real input: the even and odd samples are packed as z[n] = x[2n] + i x[2n+1], whose
//   16384-point transform Z gives X[k] = E[k] + e^(-2 pi i k / 32768) O[k] with
//   E[k] = (Z[k] + conj Z[-k]) / 2 and O[k] = (Z[k] - conj Z[-k]) / 2i.
// - Zero padding: z is non-zero only in its first quarter (4096 points), so Z[4m + r] is the
//   4096-point transform of z[n] e^(-2 pi i r n / 16384), for r = 0..3.
// So a pass runs four 4096-point transforms whose data stays in cache. Tables are built
// once; Forward() allocates nothing. One instance per thread.

#include <span>
#include <vector>

#include "analysis/analysis_sizes.h"
#include "analysis/pass_stages.h"

namespace tonvara {

class PaddedTransform final : public SpectrumTransform {
  public:
    PaddedTransform();

    // Writes the real and imaginary parts of bins 0..16383.
    void Forward(std::span<const double, kBlockSamples> input, std::span<double, kSpectrumBins> re,
                 std::span<double, kSpectrumBins> im) override;

  private:
    // Loads z[n] e^(-2 pi i r n / 16384) in bit-reversed order into the work buffers.
    void LoadShifted(std::span<const double, kBlockSamples> input, int r);
    // In-place 4096-point DFT of the work buffers.
    void RunButterflies();

    std::vector<int> bitReversed_;
    std::vector<double> twiddleRe_, twiddleIm_;  // per stage, see the constructor
    std::vector<double> rootRe_, rootIm_;        // e^(-2 pi i s / 32768), s < 32768
    std::vector<double> workRe_, workIm_;        // one 4096-point transform
    std::vector<double> packedRe_, packedIm_;    // Z, all 16384 points
};

}  // namespace tonvara
