#pragma once
// Where a degree of a key is meant to sound, and how far a heard pitch lies from it. Everything
// that asks "how in tune is this degree" asks here, so that an intonation other than equal
// temperament (a degree's own offset in cents, say) changes one place. Today every degree sits
// on its equal-tempered note of the table's A4.

#include "music/note_table.h"

namespace tonvara {

class DegreeReference {
  public:
    // key 0..11, as in music/key.h. The table must outlive the reference.
    DegreeReference(const NoteTable& table, int key) : table_(table), key_(key) {}

    int Key() const { return key_; }
    // Note index of a degree (1..7) in an octave (see music/degree.h).
    int Note(int degree, int octave) const;
    // The frequency in Hz the degree is meant to sound at.
    double ReferenceHz(int degree, int octave) const;
    // Cents of hz above (positive) or below the degree's reference.
    double CentsFromReference(double hz, int degree, int octave) const;

  private:
    const NoteTable& table_;
    int key_;
};

}  // namespace tonvara
