#pragma once
// Generated signals for tests and benchmarks, in 16-bit sample units at 44100 Hz unless a rate is
// given: 8192-sample blocks of sines, tones of any length with chosen harmonics, tones whose pitch
// moves (vibrato, glides, a change of note), and an oscillator for tones streamed chunk by chunk.
// Every test that needs a tone takes it from here.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

#include "format/audio_format.h"

namespace tonvara::test {

using Block = std::array<double, kBlockSamples>;

// A partial of a tone: harmonic `harmonic` of the fundamental, at `amplitude` in sample units,
// starting at `phase` radians (0: sine phase).
struct Partial {
    int harmonic = 1;
    double amplitude = 0.0;
    double phase = 0.0;
};

// The harmonics 1, 2, 3, ... at the given amplitudes, in sine phase.
inline std::vector<Partial> Harmonics(std::initializer_list<double> amplitudes) {
    std::vector<Partial> partials;
    int h = 1;
    for (double a : amplitudes)
        partials.push_back({h++, a, 0.0});
    return partials;
}

// One sample of the partials at a fundamental phase of `cycles` (in turns).
inline double PartialsAt(std::span<const Partial> partials, double cycles) {
    double v = 0.0;
    for (const Partial& p : partials)
        v += p.amplitude * std::sin(2.0 * std::numbers::pi * p.harmonic * cycles + p.phase);
    return v;
}

inline std::int16_t ToSample(double v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -32768.0, 32767.0)));
}

// `count` samples of a steady tone at `hz`, rounded to whole sample values as capture would
// deliver them.
inline std::vector<std::int16_t> Tone(double hz, std::size_t count,
                                      std::span<const Partial> partials,
                                      double rate = kSampleRate) {
    std::vector<std::int16_t> samples(count);
    for (std::size_t i = 0; i < count; ++i)
        samples[i] = ToSample(PartialsAt(partials, hz * static_cast<double>(i) / rate));
    return samples;
}

inline std::vector<std::int16_t> SineSamples(double hz, std::size_t count, double amplitude,
                                             double rate = kSampleRate) {
    const Partial sine{1, amplitude, 0.0};
    return Tone(hz, count, std::span(&sine, 1), rate);
}

// The same samples in each of `channels` channels, interleaved.
inline std::vector<std::int16_t> Interleaved(const std::vector<std::int16_t>& samples,
                                             std::size_t channels) {
    std::vector<std::int16_t> frames;
    frames.reserve(samples.size() * channels);
    for (std::int16_t v : samples)
        frames.insert(frames.end(), channels, v);
    return frames;
}

// The samples swelling and fading at `rateHz`: scaled by 1 - depth + depth * sin(2 pi rate t),
// a bow's pressure coming and going.
inline std::vector<std::int16_t> Swelling(std::vector<std::int16_t> samples, double rateHz,
                                          double depth, double rate = kSampleRate) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        samples[i] = ToSample(
            samples[i] * (1.0 - depth + depth * std::sin(2.0 * std::numbers::pi * rateHz * t)));
    }
    return samples;
}

// `count` samples of a tone whose pitch at `seconds` lies `centsAt(seconds)` above `hzAt(seconds)`
// (a vibrato, a glide, a change of note), its phase running on without a jump.
inline std::vector<std::int16_t> MovingTone(const std::function<double(double)>& hzAt,
                                            const std::function<double(double)>& centsAt,
                                            std::size_t count, std::span<const Partial> partials,
                                            double rate = kSampleRate) {
    std::vector<std::int16_t> samples(count);
    double cycles = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        samples[i] = ToSample(PartialsAt(partials, cycles));
        cycles += hzAt(t) * std::exp2(centsAt(t) / 1200.0) / rate;
    }
    return samples;
}

// The same tone streamed chunk by chunk, its pitch free to change between chunks (an answer
// played into a sink as the player changes it), its phase running on.
class ToneStream {
  public:
    explicit ToneStream(std::vector<Partial> partials) : partials_(std::move(partials)) {}
    // The next samples at `hz`; silence for hz <= 0 (the phase then waits).
    void Fill(std::span<std::int16_t> out, double hz, double rate = kSampleRate) {
        for (auto& sample : out) {
            if (hz <= 0.0) {
                sample = 0;
                continue;
            }
            sample = ToSample(PartialsAt(partials_, cycles_));
            cycles_ = std::fmod(cycles_ + hz / rate, 1.0);
        }
    }

  private:
    std::vector<Partial> partials_;
    double cycles_ = 0.0;
};

// Sum of harmonics of f0: amplitudes[h - 1] is the amplitude of harmonic h, sine phase,
// rounded to whole sample values as capture would deliver them.
inline Block HarmonicTone(double f0, std::initializer_list<double> amplitudes) {
    const std::vector<Partial> partials = Harmonics(amplitudes);
    Block block{};
    for (std::size_t j = 0; j < kBlockSamples; ++j)
        block[j] = std::round(PartialsAt(partials, f0 * static_cast<double>(j) / kSampleRate));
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
