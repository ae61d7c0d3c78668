/*
 * Synthesises test recordings and labels each block with the pitch it should read. Play sums the
 * partials sample by sample while tracking the moving fundamental, adds noise, rounds to 16 bits
 * and then averages the tracked pitch over each block. Background is the same path with a note of
 * no length. One seeded generator supplies the phases first and the noise after, so adding or
 * reordering a draw changes what a given seed produces.
 */
#include "played_notes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

namespace tonvara::test {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

void AddWhiteNoise(std::vector<double>& signal, std::size_t begin, std::size_t end, double rms,
                   std::mt19937& random) {
    // A normal distribution needs a positive deviation; returning here also draws nothing from the
    // generator.
    if (rms <= 0.0)
        return;
    std::normal_distribution<double> noise(0.0, rms);
    for (std::size_t i = begin; i < end; ++i)
        signal[i] += noise(random);
}

std::vector<std::int16_t> Quantise(const std::vector<double>& signal) {
    std::vector<std::int16_t> samples(signal.size());
    std::ranges::transform(signal, samples.begin(), [](double v) {
        // Clamped before the cast, since converting a double outside the 16-bit range is
        // undefined: 40000 becomes 32767.
        return static_cast<std::int16_t>(std::clamp(std::round(v), -32768.0, 32767.0));
    });
    return samples;
}

}  // namespace

Recording Play(const PlayedNote& note, double leadSeconds, double tailSeconds, double backgroundRms,
               unsigned seed) {
    std::mt19937 random(seed);
    const auto lead = static_cast<std::size_t>(leadSeconds * kSampleRate);
    const auto length = static_cast<std::size_t>(note.seconds * kSampleRate);
    const auto total = lead + length + static_cast<std::size_t>(tailSeconds * kSampleRate);
    std::vector<double> signal(total, 0.0);

    // `partials` must hold at least one value above zero: the maximum is dereferenced here and
    // divided by below.
    const double loudest = *std::ranges::max_element(note.partials);
    std::uniform_real_distribution<double> anyPhase(0.0, kTwoPi);
    std::vector<double> phases(note.partials.size());
    std::ranges::generate(phases, [&] { return anyPhase(random); });
    const double vibratoPhase = anyPhase(random);
    const double swellPhase = anyPhase(random);

    // Cents from note.hz at time t from the note's start.
    auto centsAt = [&](double t) {
        const double phase = kTwoPi * note.vibratoHz * t + vibratoPhase;
        return note.glideCentsPerSecond * t +
               (note.vibratoCents + note.vibratoGrowth * t) *
                   (std::sin(phase) + note.vibratoBend * std::sin(2.0 * phase + 1.0));
    };
    double cycles = 0.0;  // of the fundamental, integrated so the pitch may move freely
    double power = 0.0;
    std::vector<double> pitch(length);  // the fundamental at each sample
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f = note.hz * std::exp2(centsAt(t) / 1200.0);
        pitch[i] = f;
        const double loudness =
            1.0 + note.tremolo * std::sin(kTwoPi * note.vibratoHz * t + vibratoPhase) +
            note.swell * std::sin(kTwoPi * 0.7 * t + swellPhase);
        double v = 0.0;
        for (std::size_t h = 0; h < note.partials.size(); ++h) {
            // Partials at or above half the sample rate would alias. Harmonics rise with h, so the
            // rest can be skipped; the test is made per sample because f moves.
            if ((h + 1) * f >= kSampleRate / 2.0)
                break;
            // Scaled so that the largest partial has amplitude `strongest` at loudness 1: {0.5,
            // 1.0} with 120 gives 60 and 120.
            const double amplitude = loudness * note.strongest * note.partials[h] / loudest;
            v += amplitude * std::sin(kTwoPi * (h + 1) * cycles + phases[h]);
        }
        signal[lead + i] = v;
        power += v * v;
        cycles += f / kSampleRate;
    }
    // The max keeps a note of no length from dividing zero by zero.
    const double noteRms = std::sqrt(power / std::max<std::size_t>(length, 1));
    // An amplitude ratio, hence the 20: at 20 dB the noise rms is a tenth of the note's.
    AddWhiteNoise(signal, lead, lead + length, noteRms * std::pow(10.0, -note.snrDb / 20.0),
                  random);
    AddWhiteNoise(signal, 0, total, backgroundRms, random);

    Recording recording{Quantise(signal), {}};
    // A last stretch shorter than a block gets no label.
    for (std::size_t start = 0; start + kBlockSamples <= total; start += kBlockSamples) {
        const std::size_t end = start + kBlockSamples;
        if (end <= lead || start >= lead + length) {
            recording.blockHz.push_back(0.0);
        } else if (start < lead || end > lead + length) {
            recording.blockHz.push_back(-1.0);
        } else {
            // The time-weighted mean of the fundamental over the block.
            double sum = 0.0;
            // The block lies wholly inside the note here, so i - lead stays within `pitch`.
            for (std::size_t i = start; i < end; ++i)
                sum += pitch[i - lead];
            recording.blockHz.push_back(sum / kBlockSamples);
        }
    }
    return recording;
}

Recording Background(double seconds, double backgroundRms, unsigned seed) {
    return Play(PlayedNote{.partials = {1.0}, .seconds = 0.0}, seconds, 0.0, backgroundRms, seed);
}

}  // namespace tonvara::test
