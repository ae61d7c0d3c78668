#pragma once
// What a practice room adds to a player's note, for tests and the room evaluation: a room's
// reverberation, a drone heard through the loudspeakers, and other sounds mixed at a level
// relative to the note. Signals are in 16-bit sample units at 44100 Hz, as doubles until the
// last step.

#include <cstdint>
#include <span>
#include <vector>

namespace tonvara::test {

// A room's impulse response: the direct path at sample 0 (so the block grid of what it
// reverberates stays where it was), then white noise decaying by 60 dB over rt60Seconds, its
// energy `tailDb` against the direct path's, cut where it has fallen by 80 dB.
std::vector<double> RoomImpulse(double rt60Seconds, double tailDb, unsigned seed);

// The first x.size() samples of x convolved with h (the room's tail past the end is dropped).
std::vector<double> Convolve(std::span<const double> x, std::span<const double> h);

// The program's drone as its player makes it (fundamental 0.4, octave 0.5, twelfth 0.1 of
// `peak`, fading in over 0.3 s from sample 0), `samples` long.
std::vector<double> DroneSound(double hz, std::size_t samples, double peak);

// The root mean square of the samples.
double Rms(std::span<const double> samples);

// `sound`, of rms `soundRms` where it counts, added into `into` (from its sample `at`) at `db`
// against `referenceRms` (negative: quieter).
void MixAt(std::vector<double>& into, std::span<const double> sound, double soundRms, double db,
           double referenceRms, std::size_t at = 0);

std::vector<double> ToDoubles(std::span<const std::int16_t> samples);
// Rounded to whole sample values and clipped as capture would.
std::vector<std::int16_t> Quantise(std::span<const double> samples);

}  // namespace tonvara::test
