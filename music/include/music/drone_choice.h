#pragma once
// The player's drone settings: which note, in which octave, how loud.

#include "music/drone_note.h"

namespace tonvara {

inline constexpr int kDefaultDroneVolumePercent = 50;

struct DroneChoice {
    DroneSource source = DroneSource::Tonic;
    int octave = kDefaultDroneOctave;                // kLowestDroneOctave..kHighestDroneOctave
    int volumePercent = kDefaultDroneVolumePercent;  // 0..100

    bool operator==(const DroneChoice&) const = default;
};

}  // namespace tonvara
