/*
 * Synthesizes a steady drone block by block and fades it in and out without clicks. Start, Stop
 * and SetVolume only set a target gain and a step; Refill moves the gain towards that target
 * sample by sample. After Stop the stream therefore runs on until the fade has played out, whereas
 * StopNow cuts it at once.
 */
#include "audio/drone_player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "analysis/analysis_sizes.h"
#include "audio/tone_synth.h"

namespace tonvara {

void SynthesizeDrone(DroneOscillator& oscillator, double frequencyHz, std::span<std::int16_t> out) {
    const double twoPi = 8.0 * std::atan(1.0);
    const double step = twoPi * frequencyHz / kSampleRate;
    double phase = oscillator.phase;
    double gain = oscillator.gain;
    for (std::int16_t& sample : out) {
        if (gain < oscillator.target) {
            gain = std::min(gain + oscillator.step, oscillator.target);
        } else if (gain > oscillator.target) {
            gain = std::max(gain - oscillator.step, oscillator.target);
        }
        // The weights add up to 1.0, so the mix never exceeds kTonePeak at full gain.
        const double mix =
            0.5 * std::sin(2.0 * phase) + 0.4 * std::sin(phase) + 0.1 * std::sin(3.0 * phase);
        sample = static_cast<std::int16_t>(std::lround(mix * kTonePeak * gain));
        phase += step;
        // Dropping a whole turn leaves all three sines continuous, as they run at whole multiples
        // of the phase.
        if (phase > twoPi) {
            phase -= twoPi;
        }
    }
    oscillator.phase = phase;
    oscillator.gain = gain;
}

DronePlayer::DronePlayer(AudioDeviceFactory& devices, MessageSink& messages, NoticeExecutor post)
    : player_(devices, messages, std::move(post),
              [this](int, TwoBlockPlayer::Samples block) { return Refill(block); }) {}

bool DronePlayer::Refill(TwoBlockPlayer::Samples block) {
    SynthesizeDrone(oscillator_, frequencyHz_, block);
    // While on, the stream stays open even at volume 0, where the gain is 0 too.
    if (on_ || oscillator_.gain > 0.0) {
        silentBlocks_ = 0;
        return true;
    }
    // The block that ends the fade is queued, and a silent one behind it; the stream closes at
    // the next refill, when the fade has been played to its end and only silence is dropped.
    return ++silentBlocks_ <= 2;
}

void DronePlayer::SetVolume(double volume) {
    // NaN would pass through clamp unchanged, so a non-finite volume becomes the default first.
    volume_ = std::clamp(std::isfinite(volume) ? volume : kDefaultDroneVolume, 0.0, 1.0);
    if (on_) {
        oscillator_.target = volume_;
        // A change from 0 to 1 takes kDroneVolumeRampSamples samples; one from 0.8 to 0.5 takes
        // 0.3 of that.
        oscillator_.step = 1.0 / kDroneVolumeRampSamples;
    }
}

void DronePlayer::Start() {
    if (on_) {
        return;
    }
    on_ = true;
    oscillator_.target = volume_;
    // Scaled by the volume, so a fade from silence lasts kDroneFadeSamples at any volume; the
    // floor keeps the step above zero.
    oscillator_.step = std::max(volume_, 1e-6) / kDroneFadeSamples;
    // If the last fade-out is still playing, phase and gain carry on from where they are, so the
    // sound swells again without a jump.
    if (!player_.IsPlaying()) {
        oscillator_.phase = 0.0;
        oscillator_.gain = 0.0;
        silentBlocks_ = 0;
        player_.Play();
        if (!player_.IsPlaying()) {
            // Cleared so that a later Start tries again instead of returning early.
            on_ = false;
        }
    }
}

void DronePlayer::Stop() {
    if (!on_) {
        return;
    }
    on_ = false;
    oscillator_.target = 0.0;
    oscillator_.step = std::max(oscillator_.gain, 1e-6) / kDroneFadeSamples;
}

void DronePlayer::StopNow() {
    on_ = false;
    player_.Stop();
    oscillator_ = {};
}

}  // namespace tonvara
