#pragma once
// The click every beat of the metronome opens with: 864 samples (19.6 ms) of a hard, overdriven
// knock at 44100 Hz. Almost silent for its first 48 samples, clipped at full scale from about
// sample 96 to about 620, then ringing down from about 25000 to a few thousand, still sounding
// at its last sample.

#include <array>
#include <cstdint>

namespace tonvara {

inline constexpr int kClickSamples = 864;

extern const std::array<std::int16_t, kClickSamples> kClickSound;

}  // namespace tonvara
