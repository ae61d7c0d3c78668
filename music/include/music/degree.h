#pragma once
// Scale degrees under "1 = key" (keys as in music/key.h) and their names in the three notations
// the graph offers: numbers "1".."7", solfège "do".."si" and letters "c".."b". The letters are
// movable like the other two: degree 1 is "c" in every key.
//
// A degree's octave is the octave of its tonic: octave 4 runs from the key's tonic between C4
// and B4 up to the note below the next tonic, so in "1 = D" both D4 and C#5 lie in octave 4.

#include <array>
#include <string_view>

#include "music/key.h"
#include "music/pitch_class.h"

namespace tonvara {

enum class Notation : int { Numbered = 0, Solfege = 1, Letters = 2 };
inline constexpr int kNotationCount = 3;

// A notation by its index in the graph's notation box, brought into range.
Notation NotationAt(int index);

// The degree of a note that is not in the key's major scale.
inline constexpr int kNoDegree = 0;
inline constexpr int kDegreeCount = 7;

// Semitones from the tonic up to each degree of the major scale.
inline constexpr std::array<int, kDegreeCount> kMajorSteps = {0, 2, 4, 5, 7, 9, 11};

// Major-scale degree (1..7) of a pitch any whole number of semitones above the tonic;
// kNoDegree when the pitch is not in the scale.
constexpr int MajorDegree(int semitonesAboveTonic) {
    const int step = (semitonesAboveTonic % 12 + 12) % 12;
    for (int i = 0; i < kDegreeCount; ++i) {
        if (kMajorSteps[i] == step) {
            return i + 1;
        }
    }
    return kNoDegree;
}

struct DegreePlace {
    int degree = kNoDegree;  // 1..7, or kNoDegree
    int octave = 0;          // the octave of the tonic the degree counts from
};

// Where a note index lies under "1 = key".
constexpr DegreePlace PlaceInKey(MusicKey key, int note) {
    // Shifting the note down by the key puts every tonic on a C, whose octave number is the
    // tonic's octave.
    const int shifted = note - key.Tonic();
    return {MajorDegree(PitchClass(shifted)), OctaveNumber(shifted)};
}

// Note index of a degree (1..7) in an octave under "1 = key".
constexpr int NoteOfDegree(MusicKey key, int degree, int octave) {
    return NoteIndexOf(key.Tonic(), octave) + kMajorSteps[degree - 1];
}

// A degree's name in a notation; ":" for kNoDegree.
std::string_view DegreeName(int degree, Notation notation);

}  // namespace tonvara
