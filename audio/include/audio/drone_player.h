#pragma once
// The drone: a tone held for as long as the player wants, to play a scale against. A stream of
// its own, so the server mixes it under the metronome and the training's tones. It fades in and
// out over 0.3 s and follows a change of volume over 50 ms, so it never clicks; its tone is the
// reference tone's (fundamental 0.4, octave 0.5, twelfth 0.1 of a 28000 peak) times the volume.
//
// UI thread only; notices arrive through the executor it is built with.

#include <cstdint>
#include <span>

#include "audio/two_block_player.h"
#include "platform/audio_device.h"

namespace tonvara {

inline constexpr int kDroneFadeSamples = 13230;       // 0.3 s
inline constexpr int kDroneVolumeRampSamples = 2205;  // 50 ms
inline constexpr double kDefaultDroneVolume = 0.5;

// The drone's oscillator: its phase, its gain now and the gain it moves to.
struct DroneOscillator {
    double phase = 0.0;  // radians, 0..2*pi
    double gain = 0.0;   // 0..1, the volume times the fade
    double target = 0.0;
    double step = 0.0;  // gain change per sample while moving
};

// Writes out.size() samples of the drone at frequencyHz, moving the gain toward its target
// by `step` per sample. Any thread; touches only its arguments.
void SynthesizeDrone(DroneOscillator& oscillator, double frequencyHz, std::span<std::int16_t> out);

class DronePlayer {
  public:
    // Sounds on an output of `devices`, which must outlive the player, as must `messages`,
    // where a refused open is said; device notices run through `post`.
    DronePlayer(AudioDeviceFactory& devices, MessageSink& messages, NoticeExecutor post);
    DronePlayer(const DronePlayer&) = delete;
    DronePlayer& operator=(const DronePlayer&) = delete;

    // The drone's fundamental in Hz; a change takes effect at the next refilled block, the phase
    // going on.
    void SetFrequency(double hz) { frequencyHz_ = hz; }
    double Frequency() const { return frequencyHz_; }
    // 0..1 of the full tone; followed smoothly while sounding.
    void SetVolume(double volume);
    double Volume() const { return volume_; }

    // Fades in from silence, or back up if it was fading out; nothing if sounding. A refused
    // open is shown; the next call tries again.
    void Start();
    // Fades out and then closes the stream; nothing if silent.
    void Stop();
    // Stops at once, without a fade (the program's end).
    void StopNow();
    // Once a second: a stream the server lost is opened again as soon as the server is back.
    void KeepConnected() { player_.KeepConnected(); }

    // Whether the stream is open: from Start until the fade-out has been played.
    bool IsPlaying() const { return player_.IsPlaying(); }

  private:
    bool Refill(TwoBlockPlayer::Samples block);

    TwoBlockPlayer player_;
    DroneOscillator oscillator_;
    double frequencyHz_ = 293.6648;
    double volume_ = kDefaultDroneVolume;
    bool on_ = false;
    int silentBlocks_ = 0;  // whole silent blocks queued since the fade-out ended
};

}  // namespace tonvara
