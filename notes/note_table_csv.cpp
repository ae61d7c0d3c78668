/*
 * Writes a header and then one CSV row per note, in the order given; an empty list leaves the
 * header alone.
 */
#include "notes/note_table_csv.h"

#include <cstdio>
#include <ostream>
#include <string>

#include "music/note_table.h"
#include "music/pitch_class.h"

namespace tonvara {

void WriteNoteTableCsv(std::ostream& out, const std::vector<PlayedNote>& notes) {
    // Columns stand in the order of the format's fields below, so the two change together.
    out << "number,onset,end,degree,octave,note,cents,sd_cents,vibrato_hz,vibrato_cents,"
           "vibrato_regularity,slide_in_from_hz,slide_in_seconds,slide_out_to_hz,"
           "slide_out_seconds,kind\n";
    for (const PlayedNote& n : notes) {
        // A name such as "#C/bD4" holds no comma, so no field needs quoting.
        char row[320];
        // Number 0 prints as 1. %s needs a terminated string, which NoteKindName's string_view
        // does not promise; the temporary copies do, and last until the call returns.
        std::snprintf(row, sizeof row,
                      "%zu,%.3f,%.3f,%s,%d,%s,%.2f,%.2f,%.2f,%.2f,%.2f,%.2f,%.3f,%.2f,%.3f,%s\n",
                      n.number + 1, n.onsetSeconds, n.endSeconds,
                      std::string(JianpuName(n.slot.step)).c_str(), OctaveNumber(n.note),
                      std::string(NoteDisplayName(n.note)).c_str(), n.cents, n.sdCents,
                      n.vibrato.rateHz, n.vibrato.widthCents, n.vibrato.regularity,
                      n.slideIn.fromHz, n.slideIn.seconds, n.slideOut.toHz, n.slideOut.seconds,
                      std::string(NoteKindName(n.kind)).c_str());
        out << row;
    }
}

}  // namespace tonvara
