#pragma once
// Where a heard note sits under "1 = key": its step above the tonic (0..11) and the octave of
// its tonic, as music/degree.h counts degrees. The five steps outside the major scale are named
// the way jianpu writes them: #1, b3, #4, #5 and b7. Every step is measured from its reference
// in the degree reference's intonation profile, so that is asked in one place.

#include <string_view>

#include "music/degree_reference.h"

namespace tonvara {

struct DegreeSlot {
    int step = 0;         // semitones above the tonic, 0..11
    int tonicOctave = 4;  // octave of the tonic the step counts from

    friend bool operator==(const DegreeSlot&, const DegreeSlot&) = default;
    // Low to high in pitch.
    friend auto operator<=>(const DegreeSlot& a, const DegreeSlot& b) {
        return a.tonicOctave != b.tonicOctave ? a.tonicOctave <=> b.tonicOctave : a.step <=> b.step;
    }
};

// The slot of a note index under key.
DegreeSlot SlotOfNote(MusicKey key, int note);
// The note index of a slot under key.
int NoteOfSlot(MusicKey key, DegreeSlot slot);
// The scale degree a step is written with (1..7) and its alteration: -1 flat, 0, +1 sharp.
int WrittenDegree(int step);
int Alteration(int step);
// "1".."7", "#1", "b3", "#4", "#5", "b7".
std::string_view JianpuName(int step);
// Cents of hz above (positive) or below the slot's reference.
double CentsFromSlot(const DegreeReference& reference, double hz, DegreeSlot slot);

}  // namespace tonvara
