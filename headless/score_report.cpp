#include "headless/score_report.h"

#include <cstdio>
#include <ostream>

#include "music/pitch_class.h"
#include "music/degree_slot.h"

namespace tonvara {

namespace {

std::string WrittenDegree(const PerformedNote& note) {
    const std::string sign(static_cast<std::size_t>(std::abs(note.alteration)),
                           note.alteration > 0 ? '#' : 'b');
    return sign + std::to_string(note.degree);
}

void Line(std::ostream& out, const std::string& index, int bar, const std::string& degree,
          int octave, const char* onset, const char* cents, const char* verdict) {
    out << index << '\t' << bar << '\t' << degree << '\t' << octave << '\t' << onset << '\t'
        << cents << '\t' << verdict << '\n';
}

}  // namespace

void WriteScoreReport(std::ostream& out, const ScoreFollower& follower,
                      const DegreeReference& reference) {
    out << "index\tbar\tdegree\toctave\tonset\tcents\tverdict\n";
    const Performance& performance = follower.Performed();
    char onset[32];
    char cents[32];
    for (std::size_t k = 0; k < performance.notes.size(); ++k) {
        const PerformedNote& note = performance.notes[k];
        const ScoredNote& scored = follower.Notes()[k];
        const bool played = scored.played >= 0;
        std::snprintf(onset, sizeof onset, "%.3f", scored.onset);
        std::snprintf(cents, sizeof cents, "%.2f", scored.cents);
        Line(out, std::to_string(k + 1), note.barNumber, WrittenDegree(note),
             OctaveNumber(note.note), played ? onset : "-", played ? cents : "-",
             VerdictName(scored.verdict));
    }
    for (const ExtraNote& extra : follower.Extras()) {
        // Named under the key of the score note it follows (the first note's before it), a
        // wrong note under the one it was played for.
        const int placed = extra.replaced >= 0 ? extra.replaced : std::max(0, extra.after);
        const PerformedNote* near = performance.notes.empty()
                                        ? nullptr
                                        : &performance.notes[static_cast<std::size_t>(placed)];
        const int key = near ? near->key : reference.Key();
        const DegreeReference under(reference.Table(), key, reference.Profile());
        const int nearest = reference.Table().FrequencyToNoteIndex(extra.hz);
        std::snprintf(onset, sizeof onset, "%.3f", extra.onset);
        std::snprintf(cents, sizeof cents, "%.2f", under.CentsFromNoteReference(extra.hz, nearest));
        Line(out, "-", near ? near->barNumber : 1,
             std::string(JianpuName(SlotOfNote(key, nearest).step)), OctaveNumber(nearest), onset,
             cents, "extra");
    }
}

}  // namespace tonvara
