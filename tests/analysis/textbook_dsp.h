#pragma once
// Direct, slow forms of the transform and the fine search, as reference for the fast ones.

#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "analysis/analysis_sizes.h"

namespace tonvara::test {

// In-place radix-2 decimation-in-frequency transform of 32768 points with the angle
// recomputed per twiddle, then the bit-reversal reordering.
inline void TextbookTransform(std::vector<double>& re, std::vector<double>& im) {
    const int n = static_cast<int>(kTransformSize);
    double theta = -8.0 * std::atan(1.0) / n;
    for (int span = n, half = n / 2; half >= 1; span = half, half /= 2, theta *= 2) {
        for (int j = 0; j < half; ++j) {
            const double c = std::cos(j * theta), s = std::sin(j * theta);
            for (int k = j; k < n; k += span) {
                const int p = k + half;
                const double ar = re[k] - re[p], ai = im[k] - im[p];
                re[k] += re[p];
                im[k] += im[p];
                re[p] = ar * c - ai * s;
                im[p] = ar * s + ai * c;
            }
        }
    }
    for (int i = 1, r = 0; i < n - 1; ++i) {
        int m = n / 2;
        r ^= m;
        while (r < m) {
            m /= 2;
            r ^= m;
        }
        if (i < r) {
            std::swap(re[i], re[r]);
            std::swap(im[i], im[r]);
        }
    }
}

// Sine-windowed power at fc + 0.1 k Hz, k = -40..40, with a sine and a cosine per term.
inline std::vector<double> TextbookFinePowers(std::span<const double> x, double fc) {
    const double pi = 4.0 * std::atan(1.0), twoPi = 8.0 * std::atan(1.0);
    std::vector<double> powers;
    for (int k = -40; k <= 40; ++k) {
        const double omega = twoPi * (fc + 0.1 * k) / kSampleRate;
        double re = 0.0, im = 0.0;
        for (std::size_t j = 0; j < kBlockSamples; ++j) {
            const double w = std::sin(pi * j / 8192.0);
            re += std::cos(omega * j) * x[j] * w;
            im += std::sin(omega * j) * x[j] * w;
        }
        powers.push_back(re * re + im * im);
    }
    return powers;
}

}  // namespace tonvara::test
