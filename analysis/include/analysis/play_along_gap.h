#pragma once
// How far the player is from the recording played along with: the cents from the recording's
// pitch to the player's, brought into the nearest octave (a player an octave below a recording
// in tune with it is 0 cents off), and the recording's note. Plain C++.

#include <optional>

#include "analysis/pitch_reading.h"

namespace tonvara {

struct PlayAlongGap {
    int recordingNote = kNoNote;  // the recording's nearest note (48 = A4)
    double cents = 0.0;           // the player above (positive) or below it, -600 ... 600
};

// Nothing unless both readings heard a note.
std::optional<PlayAlongGap> GapToRecording(const PitchReading& player,
                                           const PitchReading& recording);

}  // namespace tonvara
