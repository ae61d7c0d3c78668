#pragma once
// The reference tone shared by the open-string tones and the note tone player: a fundamental
// at 0.4, its octave at 0.5 and its twelfth at 0.1 of a 28000 peak, rising from silence with a
// time constant of 5000 samples and held without release.

#include <cstdint>
#include <span>

namespace tonvara {

inline constexpr double kTonePeak = 28000.0;

// Oscillator state carried from one block to the next.
struct ToneOscillator {
    double phase = 0.0;     // radians, 0..2*pi
    double envelope = 0.0;  // 0..1, approaches 1
};

// Writes out.size() samples of the tone at frequencyHz (sample rate 44100 Hz), advancing
// the oscillator. Any thread; touches only its arguments.
void SynthesizeTone(ToneOscillator& oscillator, double frequencyHz, std::span<std::int16_t> out);

}  // namespace tonvara
