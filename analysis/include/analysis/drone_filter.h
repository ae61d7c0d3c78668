#pragma once
// Takes the program's own drone out of a window before the pitch is read, so that a note played
// against it is read rather than the drone, also in unison and at the octave or the fifth, where
// the note's partials lie within a fraction of a hertz of the drone's.
//
// The drone's frequency is known exactly (the program makes it, on the same clock as capture);
// what the microphone hears of each partial, its amplitude and phase after the loudspeaker and
// the room, is not, but it holds still while the drone sounds. So each partial is measured over
// the last seconds of sound and subtracted from every window:
//
//  - The sound is taken once, in chunks of 512 samples, each chunk's sum of x[n] e^(-i w n) at
//    every partial (n the sample's place in the sound, so all chunks share one phase).
//  - A chunk where the drone explains all but 1 % of the energy is the drone alone (a pause in
//    the playing); any other chunk holds a note, or a change of the drone's level. Chunks are
//    judged against the estimate each time a window holds them.
//  - A partial's amplitude and phase are the weighted mean of its chunk sums over the last
//    8 s: the drone-alone chunks count fully while young (the last 2 s), the others a
//    hundredth as much under a Hann taper. A note held a few cents from a partial leaks into the
//    estimate only through that hundredth; when no chunk is the drone alone (playing on without
//    a pause), the tapered fit over 8 s still tells apart a note 5 cents from the drone above
//    G3.
//
// What stays after the subtraction is the player's note. When nothing of note stays (the drone
// alone) the window is left whole: the drone is a real tone and is read as one.
//
// A drone heard through another sound card than the microphone's runs on another clock, up to a
// few hundred ppm off: its phase then moves steadily, by a few degrees a second. How fast is
// measured between chunks of the drone alone a third of a second apart, and the chunks are
// turned back by it before they are averaged.
//
// Runs on the analysis worker; allocates only when built.

#include <array>
#include <complex>
#include <cstdint>
#include <span>
#include <vector>

#include "analysis/analysis_sizes.h"

namespace tonvara {

// Partials of the drone taken out: its tone's three. A loudspeaker's distortion adds more, some
// 40 dB down; a partial fitted where the drone has none would only take away from a note on it.
inline constexpr int kDronePartials = 3;
// What stays must hold at least this share of the window's energy (the played note no more
// than 20 dB below the drone) …
inline constexpr double kPlayedEnergyShare = 0.01;
// … and an RMS of at least this many sample units (about -60 dBFS), above the noise of a
// quiet room.
inline constexpr double kPlayedRms = 33.0;

class DroneFilter {
  public:
    DroneFilter();

    // Removes the drone with fundamental droneHz (above 0) from `window`, the 8192 samples of
    // the sound from its sample `firstSample`, in place when what stays holds a played note,
    // and returns true; otherwise leaves the window as it was and returns false. Windows come
    // in the order of the sound, overlapping or not; one that starts before the last one, or a
    // drone of another frequency, starts the measurement afresh.
    bool Remove(double droneHz, std::uint64_t firstSample, std::span<double, kBlockSamples> window);

    // Forgets what was measured of the drone.
    void Forget();

  private:
    static constexpr int kChunk = 512;
    static constexpr int kKeptChunks = 689;  // 8 s
    static constexpr int kRing = 1024;       // more than the chunks kept
    enum class Heard : std::uint8_t { Nothing, Unjudged, Judged };
    struct Chunk {
        std::uint64_t number = 0;  // its first sample over kChunk
        std::array<std::complex<double>, kDronePartials> sums{};
        // Each partial's sum of e^(-2 i w n) over the chunk.
        std::array<std::complex<double>, kDronePartials> mirror{};
        double energy = 0.0;
        Heard heard = Heard::Nothing;  // nothing: too quiet to tell anything of the drone
        double unexplained = 1.0;      // share of the energy the drone left when last judged
    };

    // Takes the whole chunks of `window` not taken yet.
    void Take(std::uint64_t firstSample, std::span<const double, kBlockSamples> window);
    // Each partial's amplitude and phase from the chunks kept, as the complex A of
    // Re(A e^(i (w + drift) n)); from the window's own chunks (from windowChunk on) while the
    // drone settles.
    void Estimate(std::uint64_t windowChunk);
    // A chunk's sum at partial h less what the partial's mirror at -w adds to it, by the last
    // estimate; turnedBack: the drift's turn at the chunk's middle, undone.
    std::complex<double> OwnSum(const Chunk& chunk, int h, std::complex<double> turnedBack) const;
    // How fast the phase of the drone alone moves in the chunks from `oldest` on: the drift
    // of another clock.
    void MeasureDrift(std::uint64_t oldest);
    // The window less the estimate into residual_; judges the whole chunks it holds.
    void Subtract(std::uint64_t firstSample, std::span<const double, kBlockSamples> window);

    double droneHz_ = 0.0;
    int partials_ = 0;  // below half the sample rate
    std::array<double, kDronePartials> omega_{};
    std::array<std::complex<double>, kDronePartials> mirrorSum_{};  // of e^(-2 i w n) over a chunk
    std::vector<Chunk> ring_;
    std::uint64_t nextChunk_ = 0;   // the first chunk not taken
    std::uint64_t firstChunk_ = 0;  // the oldest chunk since starting afresh
    bool started_ = false;
    std::uint64_t lastStart_ = 0;  // of the last window
    std::array<std::complex<double>, kDronePartials> estimate_{};
    double drift_ = 0.0;  // radians per sample the fundamental runs off its nominal frequency
    bool driftKnown_ = false;
    std::vector<double> residual_;  // the window less the drone, per call
};

}  // namespace tonvara
