#pragma once
// Takes the program's own drone out of a block before the pitch is read, so that a note played
// against it is read rather than the drone. The drone's frequency is known exactly (the program
// makes it, on the same clock as capture), so each of its partials is fitted to the block by
// least squares, weighted by a Hann window, and subtracted; what stays is the player's note.
// When nothing of note stays (the drone alone), the block is left whole: the drone is a real
// tone and is read as one.
//
// Runs on the analysis worker; allocates only when built.

#include <span>
#include <vector>

#include "analysis/analysis_sizes.h"

namespace tonvara {

// Partials of the drone taken out: its tone has three, and a loudspeaker adds a fourth at most
// worth the trouble.
inline constexpr int kDronePartials = 4;
// What stays must hold at least this share of the block's weighted energy (the played note no
// more than 20 dB below the drone) …
inline constexpr double kPlayedEnergyShare = 0.01;
// … and a weighted RMS of at least this many sample units (about -60 dBFS), above the noise
// of a quiet room.
inline constexpr double kPlayedRms = 33.0;

class DroneFilter {
  public:
    DroneFilter();

    // Removes the drone with fundamental droneHz (above 0) from `block` in place when what
    // stays holds a played note, and returns true; otherwise leaves the block as it was and
    // returns false.
    bool Remove(double droneHz, std::span<double, kBlockSamples> block);

  private:
    std::vector<double> window_;    // Hann
    std::vector<double> residual_;  // the block less the drone, per call
    double windowSum_ = 0.0;
};

}  // namespace tonvara
