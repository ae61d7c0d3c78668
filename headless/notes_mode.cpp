/*
 * Turns a sound file into a tab-separated table of its notes and an exit status. The longer
 * RunNotesMode opens the input, pulls its sound through the note finder, checks how the reading
 * ended and only then prints, so a failed read leaves no partial table on the output. The shorter
 * one runs it on standard output and standard error.
 */
#include "headless/notes_mode.h"

#include <cstdio>
#include <iostream>

#include "headless/analyze_mode.h"
#include "music/pitch_class.h"
#include "notes/take_notes.h"
#include "platform/terminal_text.h"

namespace tonvara {

void WriteNoteTable(std::ostream& out, const std::vector<PlayedNote>& notes) {
    out << "onset\tend\tdegree\toctave\tcents\tsd_cents\tvibrato_hz\tvibrato_cents\tkind\n";
    for (const PlayedNote& n : notes) {
        char line[160];
        // The names are copied into std::string because %s needs terminated text; the temporaries
        // live until the call returns.
        std::snprintf(line, sizeof line, "%.3f\t%.3f\t%s\t%d\t%.2f\t%.2f\t%.2f\t%.2f\t%s\n",
                      n.onsetSeconds, n.endSeconds, std::string(JianpuName(n.slot.step)).c_str(),
                      OctaveNumber(n.note), n.cents, n.sdCents, n.vibrato.rateHz,
                      n.vibrato.widthCents, std::string(NoteKindName(n.kind)).c_str());
        out << line;
    }
}

int RunNotesMode(const std::string& path, MusicKey key, double a4, std::ostream& out,
                 std::ostream& err, const std::string& profileName, std::optional<int> droneNote) {
    const std::optional<AnalyzeInput> input = PrepareAnalyzeInput(path, a4, profileName, err);
    if (!input) {
        return 1;
    }
    const TakeNotes take =
        FindTakeNotes(PullFrom(*input->sound), {.reference = {a4, key, input->profile}},
                      HeardDroneHz(droneNote, a4, input->profile, key));
    if (!TellHowTheSoundEnded(path, *input->sound, err))
        return 1;
    // Only a warning: the table is still written and the status can still be 0.
    if (take.seconds < kBlockSeconds)
        err << "tonvara: " << ForTerminal(path) << ": shorter than one analysis block (0.186 s)\n";
    WriteNoteTable(out, take.notes);
    out.flush();
    // The flush comes first so that a write error still held back in the buffer shows in the
    // stream's state and gives 1.
    return out ? 0 : 1;
}

int RunNotesMode(const std::string& path, MusicKey key, double a4, const std::string& profile,
                 std::optional<int> droneNote) {
    return RunNotesMode(path, key, a4, std::cout, std::cerr, profile, droneNote);
}

}  // namespace tonvara
