#include "music/degree_reference.h"

#include "music/degree.h"

namespace tonvara {

int DegreeReference::Note(int degree, int octave) const {
    return NoteOfDegree(key_, degree, octave);
}

double DegreeReference::ReferenceHz(int degree, int octave) const {
    return EqualTemperedFrequency(table_.FreqOfA4(), Note(degree, octave));
}

double DegreeReference::CentsFromReference(double hz, int degree, int octave) const {
    return CentsBetween(hz, ReferenceHz(degree, octave));
}

}  // namespace tonvara
