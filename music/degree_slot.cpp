/*
 * Converts between note indices and slots by shifting the key's tonic onto C, and looks up how
 * each step is written.
 */
#include "music/degree_slot.h"

#include <array>

#include "music/degree.h"
#include "music/pitch_class.h"

namespace tonvara {
namespace {

struct Written {
    int degree;
    int alteration;
    std::string_view name;
};

// Indexed by step, so the rows must stay in semitone order.
constexpr std::array<Written, 12> kWritten = {{
    {1, 0, "1"},
    {1, 1, "#1"},
    {2, 0, "2"},
    {3, -1, "b3"},
    {3, 0, "3"},
    {4, 0, "4"},
    {4, 1, "#4"},
    {5, 0, "5"},
    {5, 1, "#5"},
    {6, 0, "6"},
    {7, -1, "b7"},
    {7, 0, "7"},
}};

}  // namespace

DegreeSlot SlotOfNote(MusicKey key, int note) {
    // Under "1 = D", C#5 (note 52) shifts to 50, a B4: step 11 in octave 4.
    const int shifted = note - key.Tonic();
    return {PitchClass(shifted), OctaveNumber(shifted)};
}

int NoteOfSlot(MusicKey key, DegreeSlot slot) {
    return NoteIndexOf(key.Tonic(), slot.tonicOctave) + slot.step;
}

// The step indexes the table directly, so it must lie in 0..11.
int WrittenDegree(int step) {
    return kWritten[step].degree;
}

int Alteration(int step) {
    return kWritten[step].alteration;
}

std::string_view JianpuName(int step) {
    return kWritten[step].name;
}

double CentsFromSlot(const DegreeReference& reference, double hz, DegreeSlot slot) {
    return reference.CentsFromNoteReference(hz, NoteOfSlot(reference.Key(), slot));
}

}  // namespace tonvara
