#pragma once
// Where a degree of a key is meant to sound, and how far a heard pitch lies from it. Everything
// that asks "how in tune is this degree" asks here: a degree's reference is its equal-tempered
// note under A4, moved by the intonation profile's offset for its step above "1" ("1" itself
// stays where A4 puts it).
//
// A reference is a value: built from an A4, a key and a profile, it never changes, so a reader
// may keep a copy for as long as that setup holds and measure with it on any thread.

#include <utility>

#include "music/intonation_profile.h"
#include "music/key.h"
#include "music/note_table.h"

namespace tonvara {

class DegreeReference {
  public:
    // Equal temperament under "1 = C" at the default A4.
    DegreeReference() = default;
    DegreeReference(double freqOfA4, MusicKey key, IntonationProfile profile = {});

    double FreqOfA4() const { return freqOfA4_; }
    MusicKey Key() const { return key_; }
    const IntonationProfile& Profile() const { return profile_; }
    // The same A4 and profile under another "1 =".
    DegreeReference InKey(MusicKey key) const { return {freqOfA4_, key, profile_}; }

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

    friend bool operator==(const DegreeReference&, const DegreeReference&) = default;

  private:
    double freqOfA4_ = kDefaultFreqOfA4;
    MusicKey key_;
    IntonationProfile profile_;
};

}  // namespace tonvara
