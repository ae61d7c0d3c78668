#include "analysis/block_transform.h"

#include <fftw3.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace tonvara {
namespace {

constexpr std::size_t kOutputBins = kTransformSize / 2 + 1;  // r2c keeps bins 0..N/2

// FFTW's planner keeps global state; every plan is made and destroyed under this lock.
std::mutex plannerMutex;

}  // namespace

struct BlockTransform::Plan {
    double* input = fftw_alloc_real(kTransformSize);         // block, then zero padding
    fftw_complex* output = fftw_alloc_complex(kOutputBins);  // bins 0..16384
    fftw_plan plan = nullptr;

    Plan() {
        if (input && output) {
            // Out of place, so FFTW preserves the input: the padding stays zero once cleared.
            plan =
                fftw_plan_dft_r2c_1d(static_cast<int>(kTransformSize), input, output, FFTW_MEASURE);
        }
        if (!plan) {
            Release();
            throw std::bad_alloc();
        }
        // Measuring has scribbled over both buffers.
        std::fill_n(input, kTransformSize, 0.0);
    }
    ~Plan() { Release(); }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;

    void Release() {
        if (plan)
            fftw_destroy_plan(plan);
        fftw_free(input);
        fftw_free(output);
        plan = nullptr;
        input = nullptr;
        output = nullptr;
    }
};

BlockTransform::BlockTransform() {
    std::lock_guard lock(plannerMutex);
    plan_ = std::make_unique<Plan>();
}

BlockTransform::~BlockTransform() {
    std::lock_guard lock(plannerMutex);
    plan_.reset();
}

TransformBins BlockTransform::Forward(std::span<const double, kBlockSamples> block) {
    std::ranges::copy(block, plan_->input);
    fftw_execute(plan_->plan);
    // FFTW documents fftw_complex as laid out like std::complex<double>.
    return TransformBins(reinterpret_cast<const std::complex<double>*>(plan_->output),
                         kSpectrumBins);
}

}  // namespace tonvara
