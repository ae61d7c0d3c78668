/*
 * Adds three sine partials under a rising envelope. Phase and envelope are carried in the
 * oscillator from call to call, so consecutive blocks join without a click.
 */
#include "audio/tone_synth.h"

#include <cmath>

#include "analysis/analysis_sizes.h"

namespace tonvara {

void SynthesizeTone(ToneOscillator& oscillator, double frequencyHz, std::span<std::int16_t> out) {
    const double twoPi = 8.0 * std::atan(1.0);
    const double step = twoPi * frequencyHz / kSampleRate;
    double phase = oscillator.phase;
    double envelope = oscillator.envelope;
    for (std::int16_t& sample : out) {
        // Closes 1/5000 of the gap to 1 per sample: from 0 it reaches about 0.63 after 5000
        // samples, roughly 0.11 s.
        envelope = (envelope * 4999.0 + 1.0) / 5000.0;
        const double mix =
            0.5 * std::sin(2.0 * phase) + 0.4 * std::sin(phase) + 0.1 * std::sin(3.0 * phase);
        // The conversion truncates toward zero; |mix| < 1 keeps it inside 16 bits.
        sample = static_cast<std::int16_t>(mix * kTonePeak * envelope);
        phase += step;
        // The partials are whole multiples of the phase, so taking off a full turn changes none of
        // them and keeps the phase small.
        if (phase > twoPi)
            phase -= twoPi;
    }
    oscillator.phase = phase;
    oscillator.envelope = envelope;
}

}  // namespace tonvara
