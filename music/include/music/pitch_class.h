#pragma once
// Where a note index (A0 = 0, C4 = 39, A4 = 48) sits in its octave, counted from C as octave
// numbers are, and the letter of the natural notes.

#include <string_view>

namespace tonvara {

inline constexpr int kSemitonesFromCToA = 9;  // note index 0 is an A

// Semitones of the note above the C below it, 0..11, for any note index.
constexpr int PitchClass(int note) {
    return ((note + kSemitonesFromCToA) % 12 + 12) % 12;
}

// Octave number of a note index, changing at C: A0 and B0 are in 0, C4..B4 in 4.
constexpr int OctaveNumber(int note) {
    return (note + kSemitonesFromCToA - PitchClass(note)) / 12;
}

// Note index of a pitch class (0..11, from C) in an octave.
constexpr int NoteIndexOf(int pitchClass, int octave) {
    return 12 * octave + pitchClass - kSemitonesFromCToA;
}

// "C", "D", … "B" for a natural pitch class (0..11, from C); "" for the black keys.
std::string_view NaturalLetter(int pitchClass);

}  // namespace tonvara
