#pragma once
// Where a degree of a key is meant to sound, and how far a heard pitch lies from it. Everything
// that asks "how in tune is this degree" asks here: a degree's reference is its equal-tempered
// note under the table's A4, moved by the intonation profile's offset for its step above "1"
// ("1" itself stays where A4 puts it).

#include <utility>

#include "music/intonation_profile.h"
#include "music/note_table.h"

namespace tonvara {

class DegreeReference {
  public:
    // key 0..11, as in music/key.h. The table must outlive the reference.
    DegreeReference(const NoteTable& table, int key, IntonationProfile profile = {})
        : table_(table), key_(key), profile_(std::move(profile)) {}

    int Key() const { return key_; }
    const NoteTable& Table() const { return table_; }
    const IntonationProfile& Profile() const { return profile_; }
    // Note index of a degree (1..7) in an octave (see music/degree.h).
    int Note(int degree, int octave) const;
    // The frequency in Hz the degree is meant to sound at.
    double ReferenceHz(int degree, int octave) const;
    // Cents of hz above (positive) or below the degree's reference.
    double CentsFromReference(double hz, int degree, int octave) const;

    // The same for any note index, in the key's scale or not.
    double NoteOffsetCents(int note) const;
    double NoteReferenceHz(int note) const;
    double CentsFromNoteReference(double hz, int note) const;
    // A deviation measured from a note's equal-tempered pitch, measured from its reference.
    double FromEqualDeviation(double equalCents, int note) const {
        return equalCents - NoteOffsetCents(note);
    }

  private:
    const NoteTable& table_;
    int key_;
    IntonationProfile profile_;
};

}  // namespace tonvara
