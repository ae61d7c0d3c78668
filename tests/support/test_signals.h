#pragma once
// Generated signals for tests and benchmarks: 8192-sample blocks of sines in 16-bit sample units at
// 44100 Hz.

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>

#include "analysis/analysis_sizes.h"

namespace tonvara::test {

using Block = std::array<double, kBlockSamples>;

// Sum of harmonics of f0: amplitudes[h - 1] is the amplitude of harmonic h, sine phase,
// rounded to whole sample values as capture would deliver them.
inline Block HarmonicTone(double f0, std::initializer_list<double> amplitudes) {
    const double twoPi = 8.0 * std::atan(1.0);
    Block block{};
    for (std::size_t j = 0; j < kBlockSamples; ++j) {
        double v = 0.0;
        int h = 1;
        for (double a : amplitudes)
            v += a * std::sin(twoPi * h++ * f0 * j / kSampleRate);
        block[j] = std::round(v);
    }
    return block;
}

inline Block Sine(double f, double amplitude) {
    return HarmonicTone(f, {amplitude});
}

inline Block Constant(double value) {
    Block block;
    block.fill(value);
    return block;
}

}  // namespace tonvara::test
