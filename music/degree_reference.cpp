/*
 * Measures pitches against one reference: the note's equal-tempered frequency under the stored A4,
 * shifted by the profile's cents. The degree methods only convert to a note index and go on
 * through the note methods, so both routes agree.
 */
#include "music/degree_reference.h"

#include "music/degree.h"
#include "music/key.h"
#include "music/pitch_class.h"

namespace tonvara {

DegreeReference::DegreeReference(double freqOfA4, MusicKey key, IntonationProfile profile)
    : freqOfA4_(freqOfA4), key_(key), profile_(std::move(profile)) {}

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
    // The difference can be negative, -2 for a C under "1 = D"; OffsetCents accepts that and keeps
    // offsets across octaves.
    return profile_.OffsetCents(PitchClass(note) - key_.Tonic());
}

double DegreeReference::NoteReferenceHz(int note) const {
    return ShiftByCents(EqualTemperedFrequency(freqOfA4_, note), NoteOffsetCents(note));
}

double DegreeReference::CentsFromNoteReference(double hz, int note) const {
    return CentsBetween(hz, NoteReferenceHz(note));
}

}  // namespace tonvara
