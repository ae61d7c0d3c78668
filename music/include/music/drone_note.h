#pragma once
// Which note the drone holds: "1" or "5" of the key, or either open string, in an octave the
// player chooses. Plain arithmetic on note indices (music/note_table.h).

#include "music/degree.h"
#include "music/open_strings.h"
#include "music/pitch_class.h"

namespace tonvara {

enum class DroneSource : int { Tonic = 0, Fifth = 1, InnerString = 2, OuterString = 3 };
inline constexpr int kDroneSourceCount = 4;
// The octaves the drone may sound in, counted as octave numbers are (C4..B4 is 4).
inline constexpr int kLowestDroneOctave = 2;
inline constexpr int kHighestDroneOctave = 5;
inline constexpr int kDefaultDroneOctave = 3;

// The note of the drone. "1" and "5" are the degrees in the octave of the tonic (music/degree.h:
// the "5" of "1 = G" in octave 3 is D4); an open string is its pitch class in the chosen octave.
// openStringOffset in semitones (music/open_strings.h).
constexpr int DroneNote(DroneSource source, MusicKey key, int octave, int openStringOffset) {
    const OpenStrings strings = TunedStrings(openStringOffset);
    switch (source) {
        case DroneSource::Fifth:
            return NoteOfDegree(key, 5, octave);
        case DroneSource::InnerString:
            return NoteIndexOf(PitchClass(strings.inner), octave);
        case DroneSource::OuterString:
            return NoteIndexOf(PitchClass(strings.outer), octave);
        case DroneSource::Tonic:
            break;
    }
    return NoteOfDegree(key, 1, octave);
}

class DegreeReference;
struct DroneChoice;

// The drone's fundamental in Hz: "1" and "5" at their references (so a just or Pythagorean "5"
// is a pure fifth above "1"), an open string at its equal-tempered pitch, as the open-string
// tones sound it. All from the reference's A4 and key.
double DroneFrequency(const DegreeReference& degrees, int openStringOffset,
                      const DroneChoice& choice);

// The drone on a note named by its index: as the drone's "1" or "5" when it is one of them in
// the key, otherwise at its equal-tempered pitch, as an open string.
double DroneFrequencyOfNote(const DegreeReference& degrees, int note);

}  // namespace tonvara
