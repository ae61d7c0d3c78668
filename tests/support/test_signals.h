#pragma once
// Generated signals for tests and benchmarks, in 16-bit sample units at 44100 Hz unless a rate is
// given: 8192-sample blocks of sines, tones of any length with chosen harmonics, tones whose pitch
// moves (vibrato, glides, a change of note), an oscillator for tones streamed chunk by chunk, and
// melodies of such tones with the notes they are known to hold.
// Every test that needs a tone takes it from here.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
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

// ---- Melodies: notes one after the other, with the notes they are known to hold ----

namespace tonvara::test {

struct MelodyNote {
    double hz = 440.0;       // the held pitch (the vibrato's centre)
    double seconds = 0.6;    // from its onset (its slide's start) to its end
    double slideFromHz = 0;  // a slide into the note from this pitch; 0 for none
    double slideSeconds = 0;
    double vibratoHz = 0;
    double vibratoCents = 0;  // either side of the centre
    // Before the note: 0 for legato (a finger change, the sound going on), or a gap of this many
    // seconds in which the level falls by dipDb (a bow change; 200 or more: silence).
    double gapSeconds = 0;
    double dipDb = 200;
    double level = 1.0;  // of the note's partials, relative
    // A burst of noise as the note begins (a bow's scratch), 30 ms at this many dB against the
    // note's loudest partial; below -100: none.
    double scratchDb = -200;
};

struct KnownNote {
    double onsetSeconds;
    double endSeconds;
    double hz;  // held pitch as the program measures a vibrato: frequency over whole cycles
    double slideSeconds;
    double vibratoHz;
    double vibratoCents;
    bool repeat;  // the same pitch as the note before, after a bow change
    bool legato;  // begun from the note before without a gap (a finger change or a slide)
    // Its held pitch drifts faster than a steady note's may (a sampled instrument's own): by the
    // rules a glide, whatever was asked for.
    bool drifting = false;
};

struct MelodyTake {
    std::vector<std::int16_t> samples;
    std::vector<KnownNote> notes;
};

// The held pitch of a sinusoidal vibrato of `cents` either side of `hz`, taken as the mean of
// its frequency over a whole cycle.
inline double VibratoCentreHz(double hz, double cents) {
    constexpr int kSteps = 4096;
    double sum = 0.0;
    for (int k = 0; k < kSteps; ++k)
        sum += std::exp2(cents * std::sin(8.0 * std::atan(1.0) * k / kSteps) / 1200.0);
    return hz * sum / kSteps;
}

// The notes played in turn after `leadSeconds` of background, with `tailSeconds` after the last;
// each a harmonic tone with `partials` (relative amplitudes from the fundamental up) at
// `amplitude` for the strongest, 10 ms attacks and releases; white noise of `noiseRms` under it
// all (0: none).
inline MelodyTake PlayMelody(const std::vector<MelodyNote>& melody,
                             std::initializer_list<double> partials, double amplitude,
                             double leadSeconds = 0.3, double tailSeconds = 0.3,
                             double noiseRms = 0.0, unsigned seed = 1) {
    const double twoPi = 8.0 * std::atan(1.0);
    constexpr double kEdge = 0.01;
    double loudest = 0.0;
    for (const double p : partials)
        loudest = std::max(loudest, p);
    // The pitch (cents from 440 Hz) and level at every sample, then the tone integrated over it.
    double total = leadSeconds + tailSeconds;
    for (const MelodyNote& note : melody)
        total += note.gapSeconds + note.seconds;
    const auto length = static_cast<std::size_t>(total * kSampleRate);
    std::vector<double> cents(length, 0.0), level(length, 0.0), scratch(length, 0.0);
    MelodyTake take;
    double t = leadSeconds;
    double previousHz = 0.0;
    for (std::size_t n = 0; n < melody.size(); ++n) {
        const MelodyNote& note = melody[n];
        const bool legato = note.gapSeconds <= 0.0 && n > 0;
        const double dip = std::pow(10.0, -note.dipDb / 20.0);
        const auto gapFrom = static_cast<std::size_t>(t * kSampleRate);
        t += note.gapSeconds;
        const auto from = static_cast<std::size_t>(t * kSampleRate);
        const auto to =
            std::min(length, static_cast<std::size_t>((t + note.seconds) * kSampleRate));
        const double previousLevel = n > 0 ? melody[n - 1].level : 0.0;
        for (std::size_t i = gapFrom; i < from; ++i) {
            // The note before's release into the gap, its pitch held.
            const double s = static_cast<double>(i - gapFrom) / kSampleRate;
            const double fall = std::min(1.0, s / kEdge);
            level[i] = previousLevel * ((1.0 - fall) + fall * dip);
            cents[i] = i > 0 ? cents[i - 1] : 1200.0 * std::log2(note.hz / 440.0);
        }
        for (std::size_t i = from; i < to; ++i) {
            const double s = static_cast<double>(i - from) / kSampleRate;
            double c = 1200.0 * std::log2(note.hz / 440.0);
            if (note.slideSeconds > 0.0 && s < note.slideSeconds) {
                const double start = 1200.0 * std::log2(note.slideFromHz / 440.0);
                c = start + (c - start) * s / note.slideSeconds;
            } else if (note.vibratoHz > 0.0) {
                c += note.vibratoCents * std::sin(twoPi * note.vibratoHz * (s - note.slideSeconds));
            }
            cents[i] = c;
            if (note.scratchDb > -100.0 && s < 0.03)
                scratch[i] = amplitude * note.level * std::pow(10.0, note.scratchDb / 20.0);
            const double rise = legato ? 1.0 : std::min(1.0, s / kEdge);
            const double start = n > 0 && note.gapSeconds > 0.0 ? previousLevel * dip : 0.0;
            level[i] = legato ? note.level : start + (note.level - start) * rise;
        }
        const bool repeat = n > 0 && note.gapSeconds > 0.0 && note.dipDb < 200.0 &&
                            std::abs(note.hz - previousHz) < 1e-9;
        take.notes.push_back(
            {t, t + note.seconds,
             note.vibratoHz > 0.0 ? VibratoCentreHz(note.hz, note.vibratoCents) : note.hz,
             note.slideSeconds, note.vibratoHz, note.vibratoCents, repeat, legato});
        previousHz = note.hz;
        t += note.seconds;
    }
    // The last note's release.
    const auto lastEnd = static_cast<std::size_t>(t * kSampleRate);
    for (std::size_t i = lastEnd; i < length && !melody.empty(); ++i) {
        const double s = static_cast<double>(i - lastEnd) / kSampleRate;
        level[i] = melody.back().level * std::max(0.0, 1.0 - s / kEdge);
        cents[i] = cents[i - 1];
    }
    std::uint32_t noise = seed * 2654435761u + 1u;
    auto gaussian = [&noise] {
        // Sum of uniform values: near enough to white Gaussian noise for a background.
        double sum = 0.0;
        for (int k = 0; k < 4; ++k) {
            noise = noise * 1664525u + 1013904223u;
            sum += static_cast<double>(noise) / 4294967296.0 - 0.5;
        }
        return sum * std::sqrt(3.0);
    };
    take.samples.resize(length);
    double cycles = 0.0;
    for (std::size_t i = 0; i < length; ++i) {
        const double f = 440.0 * std::exp2(cents[i] / 1200.0);
        double v = 0.0;
        int h = 1;
        for (const double p : partials) {
            if (h * f < kSampleRate / 2.0)
                v += amplitude * level[i] * p / loudest * std::sin(twoPi * h * cycles);
            ++h;
        }
        cycles += f / kSampleRate;
        if (noiseRms > 0.0)
            v += noiseRms * gaussian();
        if (scratch[i] > 0.0)
            v += scratch[i] * gaussian();
        take.samples[i] = static_cast<std::int16_t>(std::clamp(std::round(v), -32768.0, 32767.0));
    }
    return take;
}

}  // namespace tonvara::test
