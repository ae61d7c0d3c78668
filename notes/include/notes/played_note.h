#pragma once
// A note as a player played it, found in the precision analysis's passes: when it began and
// ended, which degree of the key it was and how far from that degree's reference its centre
// lay, how steady it was, its vibrato, and the slides (滑音) into and out of it.
//
// A note is told to its listeners twice: once it is known to have started (its core of steady
// pitch has settled, some 0.1 s in), with the figures heard so far, and once it has ended, with
// its figures final. Only a note of kind Note is a note in the practice's sense; glides and
// short notes are kept as what they are.

#include <cstddef>
#include <string_view>

#include "music/degree_slot.h"

namespace tonvara {

enum class NoteKind {
    Note,   // held steady long enough to be measured (see notes/note_rules.h)
    Glide,  // a pitch on the move that never settled, or drifted as it was held
    Short,  // too short to be measured as a held note: a grace note, a quick passing note
};

// "note", "glide", "short": how the terminal's and the exports' tables name a kind.
std::string_view NoteKindName(NoteKind kind);

// How the note began.
enum class NoteStart {
    Sound,           // out of silence (or of noise, or after a pause in the readings)
    PitchChange,     // from the note before without a break: a finger change, or a slide
    Rearticulation,  // a new bow (or pluck) on the note before's sound: a dip in the level, or
                     // an onset in the spectrum
};

// A slide into or out of a note: where its pitch started and ended and how long it took.
// None (0 seconds) where the note was simply begun or left.
struct NoteSlide {
    double fromHz = 0.0;
    double toHz = 0.0;
    double seconds = 0.0;

    bool Exists() const { return seconds > 0.0; }
};

// The note's vibrato: its rate, its width either side of the centre, and how regular it was
// (1 when every half-cycle lasted as long and swung as wide as the others, falling toward 0 as
// they differ). All 0 for a note without vibrato.
struct NoteVibrato {
    double rateHz = 0.0;
    double widthCents = 0.0;
    double regularity = 0.0;

    bool Exists() const { return rateHz > 0.0; }
};

struct PlayedNote {
    std::size_t number = 0;           // 0, 1, 2, ... in the order the notes started
    NoteKind kind = NoteKind::Short;  // final once the note has ended
    NoteStart start = NoteStart::Sound;
    bool ended = false;
    // Seconds of the sound: where the note began (its slide in included) and where it ended (so
    // far, while it sounds).
    double onsetSeconds = 0.0;
    double endSeconds = 0.0;
    // How long its pitch was held steady, its slides left aside: what the practice counts.
    double heldSeconds = 0.0;
    // The note index nearest its centre (48 = A4), and that note's place under "1 =".
    int note = 0;
    DegreeSlot slot;
    // The centre of its pitch (a vibrato's centre over its whole cycles where it has one), and
    // its deviation in cents from the degree's reference in the key's intonation profile.
    double centreHz = 0.0;
    double cents = 0.0;
    // The spread (one standard deviation) of the readings it was measured by, in cents.
    double sdCents = 0.0;
    NoteVibrato vibrato;
    NoteSlide slideIn;
    NoteSlide slideOut;
};

}  // namespace tonvara
