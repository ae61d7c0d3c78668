/*
 * Subtracts a steady tone and its harmonics from a block and tells whether enough sound is left to
 * count as played. Remove fits the partials one after another on residual_, and overwrites the
 * block only when it returns true.
 */
#include "analysis/drone_filter.h"

#include <algorithm>
#include <cmath>

namespace tonvara {
namespace {

double WeightedEnergy(const std::vector<double>& window, std::span<const double> x) {
    double sum = 0.0;
    for (std::size_t n = 0; n < x.size(); ++n) {
        sum += window[n] * x[n] * x[n];
    }
    return sum;
}

}  // namespace

DroneFilter::DroneFilter() : window_(kBlockSamples), residual_(kBlockSamples) {
    const double twoPi = 8.0 * std::atan(1.0);
    for (std::size_t n = 0; n < kBlockSamples; ++n) {
        // The half-sample offset makes the window symmetric with no zero weight; its sum is 4096,
        // half the block.
        window_[n] = 0.5 - 0.5 * std::cos(twoPi * (n + 0.5) / kBlockSamples);
        windowSum_ += window_[n];
    }
}

bool DroneFilter::Remove(double droneHz, std::span<double, kBlockSamples> block) {
    const double twoPi = 8.0 * std::atan(1.0);
    std::ranges::copy(block, residual_.begin());
    // The partials lie a fundamental apart, dozens of bins at the shortest: under the Hann
    // window each can be fitted on its own.
    for (int h = 1; h <= kDronePartials; ++h) {
        const double omega = twoPi * h * droneHz / kSampleRate;
        // Partials from 22050 Hz up cannot be represented at this sample rate, and later ones lie
        // higher still.
        if (omega >= twoPi / 2.0) {
            break;
        }
        // cos and sin of omega * n by rotation, exact enough over one block.
        const double stepCos = std::cos(omega), stepSin = std::sin(omega);
        double c = 1.0, s = 0.0;
        double cc = 0.0, ss = 0.0, cs = 0.0, xc = 0.0, xs = 0.0;
        for (std::size_t n = 0; n < kBlockSamples; ++n) {
            const double w = window_[n];
            cc += w * c * c;
            ss += w * s * s;
            cs += w * c * s;
            xc += w * residual_[n] * c;
            xs += w * residual_[n] * s;
            const double next = c * stepCos - s * stepSin;
            s = s * stepCos + c * stepSin;
            c = next;
        }
        const double det = cc * ss - cs * cs;
        // Skips a fit with no unique answer, as at 0 Hz, where every sine term is 0; the negated
        // test also catches NaN.
        if (!(det > 0.0)) {
            continue;
        }
        // Cramer's rule on the two normal equations: a and b minimise the windowed squared error
        // of the residual less a * cos + b * sin.
        const double a = (xc * ss - xs * cs) / det;
        const double b = (xs * cc - xc * cs) / det;
        c = 1.0;
        s = 0.0;
        for (std::size_t n = 0; n < kBlockSamples; ++n) {
            // The window weights only the fit; the partial is subtracted at full size across the
            // whole block.
            residual_[n] -= a * c + b * s;
            const double next = c * stepCos - s * stepSin;
            s = s * stepCos + c * stepSin;
            c = next;
        }
    }
    const double total = WeightedEnergy(window_, block);
    const double played = WeightedEnergy(window_, residual_);
    // The first test is relative to the block's energy before subtraction, the second absolute:
    // played / windowSum_ is the residual's weighted mean square, compared with kPlayedRms
    // squared.
    if (played < kPlayedEnergyShare * total || played < kPlayedRms * kPlayedRms * windowSum_) {
        return false;
    }
    std::ranges::copy(residual_, block.begin());
    return true;
}

}  // namespace tonvara
