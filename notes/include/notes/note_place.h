#pragma once
// Where a note lies under a setup: the note nearest its centre under A4, that note's degree and
// octave under "1 =", and how many cents its centre lies from the degree's reference in the
// intonation profile. Everything else about a note (its times, kind, spread, vibrato, slides) is
// the same under any setup, so a take's notes measured again under another one are placed anew.

#include <span>

#include "music/degree_reference.h"
#include "music/note_table.h"
#include "notes/played_note.h"

namespace tonvara {

// `table` is the note table of the reference's A4.
void PlaceNote(PlayedNote& note, const NoteTable& table, const DegreeReference& reference);
void PlaceNotes(std::span<PlayedNote> notes, const DegreeReference& reference);

}  // namespace tonvara
