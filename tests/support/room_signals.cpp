/*
 * Generates, reverberates, measures and mixes sounds held as plain sample buffers. Convolve keeps
 * the length of its first input, so a sound reverberated with RoomImpulse stays aligned with the
 * dry one. Rms supplies the levels MixAt needs, and Quantise comes last, since rounding and
 * clipping lose detail. Nothing is kept between calls, and MixAt alone changes a buffer it is
 * given.
 */
#include "tests/support/room_signals.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <random>

#include "analysis/analysis_sizes.h"
#include "tests/support/test_signals.h"

namespace tonvara::test {

std::vector<double> RoomImpulse(double rt60Seconds, double tailDb, unsigned seed) {
    // Amplitude falls by 60 dB over rt60: exp(-rate t), rate = 3 ln 10 / rt60.
    const double rate = 3.0 * std::log(10.0) / (rt60Seconds * kSampleRate);
    // 80 dB is a factor of 10^4 in amplitude, so the cut falls where rate * n = 4 ln 10, at 4/3 of
    // rt60: about 0.4 s for 0.3 s.
    const auto length = static_cast<std::size_t>(4.0 * std::log(10.0) / rate);
    std::vector<double> impulse(length, 0.0);
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 1.0);
    double energy = 0.0;
    // Sample 0 is left out, so `energy` is the tail's alone. The tail needs at least one sample,
    // or the scale would divide by zero.
    for (std::size_t n = 1; n < length; ++n) {
        impulse[n] = noise(random) * std::exp(-rate * static_cast<double>(n));
        energy += impulse[n] * impulse[n];
    }
    // The direct path's energy is 1, so the tail's must become 10^(tailDb/10): 0.1 for -10 dB. The
    // square root turns that energy ratio into an amplitude factor.
    const double scale = std::sqrt(std::pow(10.0, tailDb / 10.0) / energy);
    for (double& v : impulse)
        v *= scale;
    impulse[0] = 1.0;
    return impulse;
}

std::vector<double> Convolve(std::span<const double> x, std::span<const double> h) {
    // The full convolution has x + h - 1 samples. A transform at least that long keeps the tail
    // from wrapping round onto the start: 1000 and 500 samples take 2048.
    std::size_t size = 1;
    while (size < x.size() + h.size())
        size *= 2;
    const std::size_t bins = size / 2 + 1;
    double* a = fftw_alloc_real(size);
    double* b = fftw_alloc_real(size);
    fftw_complex* fa = fftw_alloc_complex(bins);
    fftw_complex* fb = fftw_alloc_complex(bins);
    // Planned before the buffers are filled, because FFTW's measuring flags overwrite them.
    // FFTW_ESTIMATE does not, but this order suits either.
    const fftw_plan forwardA = fftw_plan_dft_r2c_1d(static_cast<int>(size), a, fa, FFTW_ESTIMATE);
    const fftw_plan forwardB = fftw_plan_dft_r2c_1d(static_cast<int>(size), b, fb, FFTW_ESTIMATE);
    const fftw_plan backward = fftw_plan_dft_c2r_1d(static_cast<int>(size), fa, a, FFTW_ESTIMATE);
    std::fill(a, a + size, 0.0);
    std::fill(b, b + size, 0.0);
    std::ranges::copy(x, a);
    std::ranges::copy(h, b);
    fftw_execute(forwardA);
    fftw_execute(forwardB);
    // Multiplying spectra convolves the signals. FFTW leaves its transforms unscaled, so a forward
    // and backward pair multiplies by `size`, which is divided out here.
    for (std::size_t k = 0; k < bins; ++k) {
        const std::complex<double> product =
            std::complex<double>(fa[k][0], fa[k][1]) * std::complex<double>(fb[k][0], fb[k][1]);
        fa[k][0] = product.real() / static_cast<double>(size);
        fa[k][1] = product.imag() / static_cast<double>(size);
    }
    fftw_execute(backward);
    std::vector<double> out(a, a + x.size());
    fftw_destroy_plan(forwardA);
    fftw_destroy_plan(forwardB);
    fftw_destroy_plan(backward);
    fftw_free(a);
    fftw_free(b);
    fftw_free(fa);
    fftw_free(fb);
    return out;
}

std::vector<double> DroneSound(double hz, std::size_t samples, double peak) {
    constexpr double kFadeSamples = 0.3 * kSampleRate;
    const std::vector<Partial> partials = Harmonics({0.4 * peak, 0.5 * peak, 0.1 * peak});
    std::vector<double> out(samples);
    for (std::size_t n = 0; n < samples; ++n) {
        // Rises in a straight line from 0 and reaches 1 after 13230 samples. A shorter sound ends
        // before full level.
        const double gain = std::min(1.0, static_cast<double>(n) / kFadeSamples);
        // The position is counted in periods of the fundamental: at 441 Hz, sample 100 is 1.0.
        out[n] = gain * PartialsAt(partials, hz * static_cast<double>(n) / kSampleRate);
    }
    return out;
}

double Rms(std::span<const double> samples) {
    double sum = 0.0;
    for (double v : samples)
        sum += v * v;
    // Empty input gives 0, which MixAt takes as silence and leaves out.
    return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

void MixAt(std::vector<double>& into, std::span<const double> sound, double soundRms, double db,
           double referenceRms, std::size_t at) {
    if (soundRms <= 0.0)
        return;
    // With a reference of 1000, a sound of 500 and -20 dB, the gain is 1000 * 0.1 / 500 = 0.2.
    const double gain = referenceRms * std::pow(10.0, db / 20.0) / soundRms;
    // Whatever runs past the end of `into` is dropped, and an `at` beyond it adds nothing.
    for (std::size_t n = 0; n < sound.size() && at + n < into.size(); ++n)
        into[at + n] += gain * sound[n];
}

std::vector<double> ToDoubles(std::span<const std::int16_t> samples) {
    return {samples.begin(), samples.end()};
}

std::vector<std::int16_t> Quantise(std::span<const double> samples) {
    std::vector<std::int16_t> out(samples.size());
    std::ranges::transform(samples, out.begin(), [](double v) {
        // Clamped before the cast, as converting a double outside the 16-bit range is undefined:
        // 40000 becomes 32767. Halves round away from zero, so 2.5 gives 3.
        return static_cast<std::int16_t>(std::clamp(std::round(v), -32768.0, 32767.0));
    });
    return out;
}

}  // namespace tonvara::test
