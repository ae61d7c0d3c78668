#pragma once
// The beats a metronome clicks to a performance, each at its own bar's tempo and time, so a
// change of tempo or time in the score (and the player's tempo scale) is clicked where the
// performance puts it: the beats the player is judged against in "in time" mode. Plain C++.

#include <vector>

#include "score/performance.h"

namespace tonvara {

struct PerformedBeat {
    double seconds = 0.0;  // from the performance's start; negative in the count-in
    int index = 0;         // in its bar, 0 for the bar's first beat
    int beats = 4;         // its bar's beats (the time's upper number)
};

// With `countIn`, a bar of the first bar's time and tempo before the performance, and before a
// pickup the beats of the bar it completes that come before it ("1 2 | 3" for a pickup of one
// beat in 3/4); with `throughout`, then every beat of every bar played. A short first bar (a
// pickup) holds the last beats of its time, another short bar its first ones. In time order.
std::vector<PerformedBeat> PerformedBeats(const Score& score, const Performance& performance,
                                          bool countIn, bool throughout);

// How long the count-in of PerformedBeats lasts before the performance's start.
double CountInSeconds(const std::vector<PerformedBeat>& beats);

}  // namespace tonvara
