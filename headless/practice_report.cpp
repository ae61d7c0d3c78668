/*
 * Condenses a sound file's notes into statistics per degree and octave and prints them as a
 * tab-separated table. RunReportMode finds the notes, feeds them one by one to a PracticeSession,
 * then hands the session to WritePracticeReport, which shifts its means into the profile asked
 * for. Nothing is printed on the output until the whole sound has been read without failure.
 */
#include "headless/practice_report.h"

#include <cstdio>
#include <iostream>
#include <string>

#include "headless/analyze_mode.h"
#include "music/pitch_class.h"
#include "notes/take_notes.h"
#include "platform/terminal_text.h"
#include "practice/profile_view.h"

namespace tonvara {

void WritePracticeReport(std::ostream& out, const PracticeSession& session) {
    out << "degree\toctave\tcount\tseconds\tmean_cents\tsd_cents\n";
    // Kept from equal temperament; told from the references of the profile asked for.
    const DegreeReference& reference = session.Setup().reference;
    for (const auto& [slot, stats] : session.Degrees()) {
        // A slot is relative to the key, so it is turned back into a note to get the octave the
        // note itself lies in.
        const int note = NoteOfSlot(session.Setup().reference.Key(), slot);
        char line[128];
        // Only the mean goes through InView: a change of reference moves all deviations of one
        // slot alike and leaves their spread as it was.
        std::snprintf(line, sizeof line, "%s\t%d\t%d\t%.3f\t%.2f\t%.2f\n",
                      std::string(JianpuName(slot.step)).c_str(), OctaveNumber(note), stats.Count(),
                      stats.Seconds(), InView(reference, stats.MeanCents(), slot), stats.SdCents());
        out << line;
    }
}

int RunReportMode(const std::string& path, MusicKey key, double a4, std::ostream& out,
                  std::ostream& err, const std::string& profileName, std::optional<int> droneNote) {
    const std::optional<AnalyzeInput> input = PrepareAnalyzeInput(path, a4, profileName, err);
    if (!input) {
        return 1;
    }
    // The notes --notes prints, counted.
    const TakeNotes take =
        FindTakeNotes(PullFrom(*input->sound), {.reference = {a4, key, input->profile}},
                      HeardDroneHz(droneNote, a4, input->profile, key));
    if (!TellHowTheSoundEnded(path, *input->sound, err))
        return 1;
    if (take.seconds < kBlockSeconds)
        err << "tonvara: " << ForTerminal(path) << ": shorter than one analysis block (0.186 s)\n";
    // The session takes the reference the notes were found under, so their slots and its key
    // agree.
    PracticeSession session({.reference = take.reference, .source = PracticeSource::File});
    // The two lists run in parallel: measuredHz[i] belongs to notes[i].
    for (std::size_t i = 0; i < take.notes.size(); ++i)
        session.Count(take.notes[i], take.measuredHz[i]);
    WritePracticeReport(out, session);
    out.flush();
    return out ? 0 : 1;
}

int RunReportMode(const std::string& path, MusicKey key, double a4, const std::string& profile,
                  std::optional<int> droneNote) {
    return RunReportMode(path, key, a4, std::cout, std::cerr, profile, droneNote);
}

}  // namespace tonvara
