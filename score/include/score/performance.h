#pragma once
// A score as it is played: repeats taken (a passage between |: and :| twice; a :| with no |:
// before it repeats from the start; first and second endings each in their pass through the
// repeat), tied notes sounding as one, rests as silence, and every
// note's onset and length in seconds at the score's tempo (its changes included) times the
// player's tempo scale. Bars A–B can be taken alone, once, for looping them. Plain C++.

#include <vector>

#include "score/score.h"

namespace tonvara {

// The player's tempo as a share of the score's: 0.4 to 2.0.
inline constexpr double kSlowestTempoScale = 0.4;
inline constexpr double kFastestTempoScale = 2.0;

struct PerformedNote {
    int performedBar = 0;  // index into Performance::bars
    int bar = 0;           // index into Score::bars of its first written note
    int barNumber = 1;     // that bar's number
    int written = 0;       // index into that bar's notes
    int writtenCount = 1;  // written notes it sounds through (a tie makes more than one)
    int degree = 1;
    int alteration = 0;
    int octave = kMiddleScoreOctave;  // of the tonic, as written
    MusicKey key;
    int note = 0;              // note index (A4 = 48)
    double onset = 0.0;        // seconds from the first bar's start
    double seconds = 0.0;      // how long it sounds
    double beatSeconds = 0.0;  // a beat of its bar at its tempo
};

// A bar as played: where it starts, and how long.
struct PerformedBar {
    int bar = 0;  // index into Score::bars
    double start = 0.0;
    double seconds = 0.0;
};

struct Performance {
    std::vector<PerformedNote> notes;
    std::vector<PerformedBar> bars;
    double seconds = 0.0;
};

// The whole score, repeats taken. `tempoScale` is brought into 0.4..2.0.
Performance Perform(const Score& score, double tempoScale = 1.0);

// Bars first..last (indices into Score::bars, written order) once each, without their repeats;
// a note tied into the range from before it sounds from the range's start.
Performance PerformBars(const Score& score, int first, int last, double tempoScale = 1.0);

}  // namespace tonvara
