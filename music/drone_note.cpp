/*
 * Gives the drone's frequency, with the intonation profile applied only to "1" and "5".
 */
#include "music/drone_note.h"

#include "music/degree_reference.h"
#include "music/drone_choice.h"
#include "music/note_table.h"

namespace tonvara {

double DroneFrequency(const DegreeReference& degrees, int openStringOffset,
                      const DroneChoice& choice) {
    const int note = DroneNote(choice.source, degrees.Key(), choice.octave, openStringOffset);
    // The source decides here, not the pitch: an open string that falls on the key's "5" stays
    // equal-tempered.
    if (choice.source == DroneSource::Tonic || choice.source == DroneSource::Fifth) {
        return DroneFrequencyOfNote(degrees, note);
    }
    return EqualTemperedFrequency(degrees.FreqOfA4(), note);
}

double DroneFrequencyOfNote(const DegreeReference& degrees, int note) {
    // Adding 12 keeps this non-negative: D under "1 = G" gives (2 - 7 + 12) % 12 = 7.
    const int fromTonic = (PitchClass(note) - degrees.Key().Tonic() + 12) % 12;
    if (fromTonic == 0 || fromTonic == 7) {
        return degrees.NoteReferenceHz(note);
    }
    return EqualTemperedFrequency(degrees.FreqOfA4(), note);
}

}  // namespace tonvara
