#pragma once
// How the metronome's click table was made. The table is checked in, so the sound never depends
// on floating-point libraries; click_sound_test holds it to this generator and prints a fresh
// table when the two disagree.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "metronome/click_sound.h"

namespace tonvara::test {

inline std::array<std::int16_t, kClickSamples> GenerateClick() {
    constexpr double kRate = 44100.0;
    constexpr double kFullScale = 32767.0;
    constexpr int kAttackStart = 48;
    constexpr int kClipStart = 96;
    constexpr int kClipEnd = 620;
    // A knock of wood: a body tone with an inharmonic overtone.
    const auto tone = [&](int n) {
        const double t = n / kRate;
        return std::sin(2 * std::numbers::pi * 1470.0 * t) +
               0.35 * std::sin(2 * std::numbers::pi * 3310.0 * t + 0.7);
    };
    // Peak amplitude before clipping: a fast swell to full scale, an overdrive of eight times
    // full scale that eases off to full scale by the end of the clipped stretch, then a
    // ring-down.
    const auto amplitude = [&](int n) {
        if (n < kClipStart) {
            const double x = double(n - kAttackStart) / (kClipStart - kAttackStart);
            return 130.0 * std::pow(kFullScale / 130.0, x);
        }
        if (n < kClipEnd) {
            const double x = double(n - kClipStart) / (kClipEnd - kClipStart);
            return kFullScale * (1.0 + 7.0 * std::sqrt(1.0 - x));
        }
        return kFullScale * std::exp(-0.009 * (n - kClipEnd));
    };

    std::array<std::int16_t, kClickSamples> click{};
    // The lead-in is a faint hiss from a fixed linear congruential sequence.
    std::uint32_t seed = 20240613;
    for (int n = 0; n < kAttackStart; ++n) {
        seed = seed * 1664525u + 1013904223u;
        const double hiss = (double(seed >> 8) / double(1u << 24)) * 2.0 - 1.0;
        click[n] = static_cast<std::int16_t>(std::lround(hiss * (30.0 + 60.0 * n / kAttackStart)));
    }
    for (int n = kAttackStart; n < kClickSamples; ++n) {
        const double value = amplitude(n) * tone(n) / 1.35;
        click[n] = static_cast<std::int16_t>(std::clamp(std::lround(value), -32768L, 32767L));
    }
    return click;
}

}  // namespace tonvara::test
