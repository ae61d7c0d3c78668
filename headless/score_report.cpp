/*
 * Follows a recorded take through a score and prints a verdict for each performed note, then the
 * extra notes. RunScoreMode reads the score first, since its key sets the reference for finding
 * notes and placing the drone, then finds the take's notes, plays them in order into a
 * ScoreFollower and finishes it. WriteScoreReport reads the finished follower, pairing its results
 * with the performance by index.
 */
#include "headless/score_report.h"

#include <cstdio>
#include <iostream>
#include <optional>

#include "headless/analyze_mode.h"
#include "music/degree_slot.h"
#include "music/note_table.h"
#include "music/pitch_class.h"
#include "notes/take_notes.h"
#include "score/performance.h"
#include "score/score_file.h"

namespace tonvara {

namespace {

// Repeats the sign once per semitone of alteration: 1 on degree 4 gives "#4", -2 on degree 7 gives
// "bb7". With 0 the sign is empty, so the 'b' chosen for it never shows.
std::string WrittenDegree(const PerformedNote& note) {
    const std::string sign(static_cast<std::size_t>(std::abs(note.alteration)),
                           note.alteration > 0 ? '#' : 'b');
    return sign + std::to_string(note.degree);
}

// Onset and cents come as text rather than numbers so that a missed note can pass "-" in their
// place.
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
    const NoteTable table(reference.FreqOfA4());
    // Notes()[k] is the result for performance.notes[k], so the follower must hold one for each
    // performed note. The printed index is k + 1.
    for (std::size_t k = 0; k < performance.notes.size(); ++k) {
        const PerformedNote& note = performance.notes[k];
        const ScoredNote& scored = follower.Notes()[k];
        // A negative index means no heard note was matched; the figures are still formatted below,
        // but "-" is printed instead of them.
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
        // With no performed notes there is nothing to point at: the reference's own key and bar 1
        // stand in.
        const PerformedNote* near = performance.notes.empty()
                                        ? nullptr
                                        : &performance.notes[static_cast<std::size_t>(placed)];
        const MusicKey key = near ? near->key : reference.Key();
        // The key can differ from note to note, so the reference is moved to the neighbour's key
        // before the cents are measured; the degree below is named in that same key.
        const DegreeReference under = reference.InKey(key);
        const int nearest = table.FrequencyToNoteIndex(extra.hz);
        std::snprintf(onset, sizeof onset, "%.3f", extra.onset);
        std::snprintf(cents, sizeof cents, "%.2f", under.CentsFromNoteReference(extra.hz, nearest));
        Line(out, "-", near ? near->barNumber : 1,
             std::string(JianpuName(SlotOfNote(key, nearest).step)), OctaveNumber(nearest), onset,
             cents, "extra");
    }
}

// Keeps the take's order, which is the order the follower is played in. The pitch handed on is
// each note's centre frequency.
std::vector<HeardNote> HeardNotes(const TakeNotes& take) {
    std::vector<HeardNote> heard;
    for (const PlayedNote& note : take.notes) {
        heard.push_back({note.onsetSeconds, note.endSeconds, note.centreHz});
    }
    return heard;
}

std::vector<HeardNote> HeardNotesOfTake(std::span<const std::int16_t> samples,
                                        const DegreeReference& reference) {
    return HeardNotes(FindTakeNotes(samples, {.reference = reference}));
}

int RunScoreMode(const std::string& takePath, const std::string& scorePath, double a4,
                 const std::string& profileName, std::optional<int> droneNote, std::ostream& out,
                 std::ostream& err) {
    const ScoreReadResult read = ReadScoreFile(scorePath);
    if (!read.score) {
        err << "tonvara: " << scorePath << ": " << read.fault.Text() << "\n";
        return 1;
    }
    // These remarks do not stop the run: the score was read, and the table still follows.
    for (const std::string& note : read.notes) {
        err << "tonvara: " << scorePath << ": " << note << "\n";
    }
    const std::optional<AnalyzeInput> input = PrepareAnalyzeInput(takePath, a4, profileName, err);
    if (!input) {
        return 1;
    }
    const Score& score = *read.score;
    const DegreeReference reference(a4, score.Key(), input->profile);
    const TakeNotes take = FindTakeNotes(PullFrom(*input->sound), {.reference = reference},
                                         HeardDroneHz(droneNote, a4, input->profile, score.Key()));
    // The sound is pulled inside FindTakeNotes, so how it ended can only be asked once that has
    // returned.
    if (!TellHowTheSoundEnded(takePath, *input->sound, err)) {
        return 1;
    }
    const Performance performance = Perform(score);
    ScoreFollower follower(performance, reference, FollowMode::Free);
    for (const HeardNote& note : HeardNotes(take)) {
        follower.Play(note);
    }
    // Must come after the last Play and before the report, which expects a finished follower.
    follower.Finish();
    WriteScoreReport(out, follower, reference);
    out.flush();
    return out ? 0 : 1;
}

int RunScoreMode(const std::string& takePath, const std::string& scorePath, double a4,
                 const std::string& profile, std::optional<int> droneNote) {
    return RunScoreMode(takePath, scorePath, a4, profile, droneNote, std::cout, std::cerr);
}

}  // namespace tonvara
