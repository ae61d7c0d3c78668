#include "music/drone_note.h"

#include "music/degree_reference.h"
#include "music/drone_choice.h"
#include "music/note_table.h"

namespace tonvara {

double DroneFrequency(const NoteTable& table, const IntonationProfile& profile, int key,
                      int openStringOffset, const DroneChoice& choice) {
    const int note = DroneNote(choice.source, key, choice.octave, openStringOffset);
    if (choice.source == DroneSource::Tonic || choice.source == DroneSource::Fifth) {
        return DroneFrequencyOfNote(table, profile, key, note);
    }
    return EqualTemperedFrequency(table.FreqOfA4(), note);
}

double DroneFrequencyOfNote(const NoteTable& table, const IntonationProfile& profile, int key,
                            int note) {
    const int fromTonic = (PitchClass(note) - key + 12) % 12;
    if (fromTonic == 0 || fromTonic == 7) {
        return DegreeReference(table, key, profile).NoteReferenceHz(note);
    }
    return EqualTemperedFrequency(table.FreqOfA4(), note);
}

}  // namespace tonvara
