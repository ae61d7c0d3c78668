#pragma once
// A note's vibrato measured on its pitch contour: its turning points, found where the pitch
// turns back by more than the frames' jitter, give the rate (half-cycles over twice their
// time), the width (half of each swing from a turning point to the next, on average) and the
// regularity (how alike the half-cycles' lengths and swings are); its centre is the
// time-weighted mean of the pitch, taken as frequency, over its whole cycles from one turning
// point to the furthest one of the same kind, so that no part of a cycle weighs more than
// another. Nothing is fitted: a bow's vibrato is neither a sine nor steady.

#include <cstdint>
#include <optional>
#include <span>

#include "notes/played_note.h"

namespace tonvara {

struct ContourVibrato {
    NoteVibrato vibrato;
    double centreCents = 0.0;  // from the reference the points were measured against
    // How fast the centre moved, cycle after cycle (least squares over the centres of its whole
    // cycles); 0 when they span less than 0.3 s.
    double driftCentsPerSecond = 0.0;
};

// Points one contour step apart (Hz, 0 where none), measured against `referenceHz` (a point more
// than 120 cents from it is another note's and left out); none when
// they hold no vibrato of a player's rate (2 to 12 Hz) and at least 5 cents' width, or less
// than a whole cycle of it.
std::optional<ContourVibrato> MeasureContourVibrato(std::span<const float> pointsHz,
                                                    double referenceHz);

}  // namespace tonvara
