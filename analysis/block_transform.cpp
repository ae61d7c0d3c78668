#include "analysis/block_transform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <new>
#include <numbers>

#include "analysis/fftw_planner.h"

namespace tonvara {
namespace {

constexpr std::size_t kOutputBins = kTransformSize / 2 + 1;  // r2c keeps bins 0..N/2

// A real forward transform of n points with aligned buffers of its own. Out of place, so FFTW
// preserves the input: padding stays zero once cleared. Made and freed under the planner lock.
struct RealForward {
    explicit RealForward(int n)
        : input(fftw_alloc_real(static_cast<std::size_t>(n))),
          output(fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1))) {
        if (input && output)
            plan = PlanRealForward(n, input, output);
        if (!plan) {
            Release();
            throw std::bad_alloc();
        }
        // Planning may have scribbled over both buffers.
        std::fill_n(input, n, 0.0);
    }
    ~RealForward() { Release(); }
    RealForward(const RealForward&) = delete;
    RealForward& operator=(const RealForward&) = delete;

    void Release() {
        if (plan)
            fftw_destroy_plan(plan);
        fftw_free(input);
        fftw_free(output);
        plan = nullptr;
        input = nullptr;
        output = nullptr;
    }

    double* input;
    fftw_complex* output;
    fftw_plan plan = nullptr;
};

}  // namespace

// The block, then zero padding; bins 0..16384.
struct BlockTransform::Plan : RealForward {
    Plan() : RealForward(static_cast<int>(kTransformSize)) {}
};

BlockTransform::BlockTransform() {
    std::lock_guard lock(FftwPlannerMutex());
    plan_ = std::make_unique<Plan>();
}

BlockTransform::~BlockTransform() {
    std::lock_guard lock(FftwPlannerMutex());
    plan_.reset();
}

TransformBins BlockTransform::Forward(std::span<const double, kBlockSamples> block) {
    std::ranges::copy(block, plan_->input);
    fftw_execute(plan_->plan);
    // FFTW documents fftw_complex as laid out like std::complex<double>.
    return TransformBins(reinterpret_cast<const std::complex<double>*>(plan_->output),
                         kSpectrumBins);
}

struct FrameTransform::Plan : RealForward {
    Plan() : RealForward(kShortTransform) {
        for (int n = 0; n < kShortFrame; ++n)
            window[n] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (n + 0.5) / kShortFrame);
    }

    std::array<double, kShortFrame> window{};
    std::array<double, kShortBins> power{};
};

FrameTransform::FrameTransform() {
    std::lock_guard lock(FftwPlannerMutex());
    plan_ = std::make_unique<Plan>();
}

FrameTransform::~FrameTransform() {
    std::lock_guard lock(FftwPlannerMutex());
    plan_.reset();
}

std::span<const double, kShortBins> FrameTransform::Power(const double* frame) {
    for (int n = 0; n < kShortFrame; ++n)
        plan_->input[n] = plan_->window[n] * frame[n];
    fftw_execute(plan_->plan);
    for (int k = 0; k < kShortBins; ++k)
        plan_->power[k] =
            plan_->output[k][0] * plan_->output[k][0] + plan_->output[k][1] * plan_->output[k][1];
    return plan_->power;
}

}  // namespace tonvara
