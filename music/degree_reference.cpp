/*
 * Degree queries are turned into a note index and answered by the note queries, so both forms
 * agree; a reference is the equal-tempered frequency shifted by the profile's offset.
 */
#include "music/degree_reference.h"

#include "music/degree.h"
#include "music/pitch_class.h"

namespace tonvara {

int DegreeReference::Note(int degree, int octave) const {
    return NoteOfDegree(key_, degree, octave);
}

double DegreeReference::ReferenceHz(int degree, int octave) const {
    return NoteReferenceHz(Note(degree, octave));
}

double DegreeReference::CentsFromReference(double hz, int degree, int octave) const {
    return CentsFromNoteReference(hz, Note(degree, octave));
}

double DegreeReference::NoteOffsetCents(int note) const {
    // The difference may be negative: a C in key 11 gives 0 - 11 = -11, the same step as 1 an
    // octave up.
    return profile_.OffsetCents(PitchClass(note) - key_);
}

double DegreeReference::NoteReferenceHz(int note) const {
    return ShiftByCents(EqualTemperedFrequency(table_.FreqOfA4(), note), NoteOffsetCents(note));
}

double DegreeReference::CentsFromNoteReference(double hz, int note) const {
    return CentsBetween(hz, NoteReferenceHz(note));
}

}  // namespace tonvara
