#pragma once
// The notes of a recording on the terminal: the file analysed as the take review sees it
// (notes/take_notes.h) and one tab-separated line per note, short notes and glides included,
// under the header "onset\tend\tdegree\toctave\tcents\tsd_cents\tvibrato_hz\tvibrato_cents\tkind":
// onset and end in seconds (3 decimals), the degree in jianpu as --report writes it ("#4",
// "b7"), the note's own octave (4 for D4), its deviation from the degree's reference and its
// spread in cents, its vibrato's rate and width (0 without), and "note", "glide" or "short".

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "music/key.h"
#include "notes/played_note.h"

namespace tonvara {

// The header and one line per note.
void WriteNoteTable(std::ostream& out, const std::vector<PlayedNote>& notes);

// Analyses the file under "1 = key", a4 (kLowestFreqOfA4..kHighestFreqOfA4) and the
// profile as --profile names it (empty: equal temperament), and prints its note table on `out`;
// a file that cannot be read gets one line on `err`. Returns the process exit status (0 or 1).
// droneNote: the drone the file holds, as --drone names it (analyze_mode.h), taken out.
int RunNotesMode(const std::string& path, MusicKey key, double a4, std::ostream& out,
                 std::ostream& err, const std::string& profile = {},
                 std::optional<int> droneNote = std::nullopt);
int RunNotesMode(const std::string& path, MusicKey key, double a4, const std::string& profile = {},
                 std::optional<int> droneNote = std::nullopt);

}  // namespace tonvara
