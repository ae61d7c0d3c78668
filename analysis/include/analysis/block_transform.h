#pragma once
// The lower half (bins 0..16383) of the 32768-point forward DFT
//   X[k] = sum_n x[n] e^(-2 pi i k n / 32768)
// of one block of 8192 real samples zero-padded to 32768 points, computed by FFTW.
//
// The plan is made once, in the constructor, from FFTW's wisdom when it has measured this
// transform before (see fftw_wisdom.h), else estimated at once: no construction waits for
// measuring. Forward() only executes it and allocates nothing. FFTW's planner is not
// thread-safe, so construction and destruction are serialised under its one lock. One
// instance per thread for Forward().

#include <memory>
#include <span>

#include "analysis/analysis_sizes.h"
#include "analysis/pass_stages.h"

namespace tonvara {

class BlockTransform final : public SpectrumTransform {
  public:
    BlockTransform();  // throws std::bad_alloc when FFTW cannot allocate or plan
    ~BlockTransform() override;
    BlockTransform(const BlockTransform&) = delete;
    BlockTransform& operator=(const BlockTransform&) = delete;

    // Bins 0..16383 of the block's transform; valid until the next call.
    TransformBins Forward(std::span<const double, kBlockSamples> block) override;

  private:
    struct Plan;
    std::unique_ptr<Plan> plan_;
};

// The power spectrum of one short frame: 2048 samples under a Hann window, zero-padded to
// 4096 points, bins 0..2048 (bin k stands for k * 44100 / 4096 Hz). Planned like BlockTransform.
inline constexpr int kShortFrame = 2048;
inline constexpr int kShortTransform = 4096;
inline constexpr int kShortBins = kShortTransform / 2 + 1;

class FrameTransform {
  public:
    FrameTransform();  // throws std::bad_alloc when FFTW cannot allocate or plan
    ~FrameTransform();
    FrameTransform(const FrameTransform&) = delete;
    FrameTransform& operator=(const FrameTransform&) = delete;

    // Power at each bin of the windowed frame that starts at `frame`; valid until the next call.
    std::span<const double, kShortBins> Power(const double* frame);

  private:
    struct Plan;
    std::unique_ptr<Plan> plan_;
};

}  // namespace tonvara
