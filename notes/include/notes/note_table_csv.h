#pragma once
// A take's notes as CSV, one row per note in the order played, under the header
// "number,onset,end,degree,octave,note,cents,sd_cents,vibrato_hz,vibrato_cents,
// vibrato_regularity,slide_in_from_hz,slide_in_seconds,slide_out_to_hz,slide_out_seconds,kind":
// the columns of --notes (the degree in jianpu, the note's own octave) and the note's name, its
// vibrato's regularity and its slides (0 where it has none).

#include <iosfwd>
#include <vector>

#include "notes/played_note.h"

namespace tonvara {

void WriteNoteTableCsv(std::ostream& out, const std::vector<PlayedNote>& notes);

}  // namespace tonvara
