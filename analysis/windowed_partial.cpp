#include "analysis/windowed_partial.h"

#include <cmath>
#include <numbers>

namespace tonvara {
namespace {

constexpr int kLowestBin = 3;  // the climb looks one bin beyond where it stands
constexpr int kHighestBin = static_cast<int>(kSpectrumBins) - 4;
// A sine of amplitude A gives A / 2 times the window's sum, 8192 / pi.
constexpr double kWindowScale = std::numbers::pi / kBlockSamples;

}  // namespace

double WindowedMagnitude(TransformBins bins, int k) {
    // |X[k-2] - X[k+2]| / 2 is the windowed magnitude.
    return std::sqrt(std::norm(bins[k - 2] - bins[k + 2])) * 0.5 * kWindowScale;
}

void WindowedMagnitudes(TransformBins bins, int first, std::span<double> out) {
    const double* x = reinterpret_cast<const double*>(bins.data());
    const int count = static_cast<int>(out.size());
#pragma omp simd
    for (int i = 0; i < count; ++i) {
        const int k = first + i;
        const double re = x[2 * (k - 2)] - x[2 * (k + 2)];
        const double im = x[2 * (k - 2) + 1] - x[2 * (k + 2) + 1];
        out[i] = std::sqrt(re * re + im * im) * 0.5 * kWindowScale;
    }
}

std::optional<PartialMeasure> MeasurePartial(TransformBins bins, int start, int reach) {
    if (start < kLowestBin || start > kHighestBin)
        return std::nullopt;
    int top = start;
    double here = WindowedMagnitude(bins, top);
    const int step = WindowedMagnitude(bins, top + 1) > here ? 1 : -1;
    while (true) {
        const int next = top + step;
        if (next < kLowestBin || next > kHighestBin)
            return std::nullopt;
        const double there = WindowedMagnitude(bins, next);
        if (there <= here)
            break;
        if (std::abs(next - start) > reach)
            return std::nullopt;
        top = next;
        here = there;
    }
    // The log of the main lobe is close to a parabola near its top.
    const double left = WindowedMagnitude(bins, top - 1);
    const double right = WindowedMagnitude(bins, top + 1);
    if (left <= 0.0 || here <= 0.0 || right <= 0.0)
        return PartialMeasure{static_cast<double>(top), here};
    const double a = std::log(left), b = std::log(here), c = std::log(right);
    const double curvature = a - 2.0 * b + c;
    if (curvature >= 0.0)
        return PartialMeasure{static_cast<double>(top), here};
    const double offset = 0.5 * (a - c) / curvature;
    return PartialMeasure{top + offset, std::exp(b - 0.25 * (a - c) * offset)};
}

}  // namespace tonvara
