#pragma once
// Follows a player through a performance note by note and scores each note. Plain C++, run on
// the thread that gets the played notes (the UI thread in the window, the caller's in
// --analyze); it allocates only as the take grows (one row a played note).
//
// The follower aligns the notes played so far with the score's notes in order, as the cheapest
// of all alignments (an edit distance, computed a row per played note over a band of the score
// around where the player is):
//   - a played note within 50 cents of the score note's reference *matches* it (cost 0; in
//     "in time" mode plus a little for an onset away from the beat);
//   - a played note in a score note's place at another pitch is a *wrong* note (cost 1.5): the
//     score note counts as missed and the played note as extra, and the follower goes on after
//     it;
//   - a played note that fits nowhere is *extra* (cost 1), a score note passed over *missed*
//     (cost 1).
// So a wrong, a missed or an extra note costs the alignment a step and never throws it off: the
// notes after it match again. The player's tempo plays no part in "free" mode; in "in time"
// mode each matched note also gets its onset's lead or lag against the beat. Until the take
// ends, score notes after the player's place are pending, not missed.

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "music/degree_reference.h"
#include "score/performance.h"

namespace tonvara {

// A note the player played, as the note model gives it once it has ended.
struct HeardNote {
    double onset = 0.0;  // seconds in the take
    double end = 0.0;
    double hz = 0.0;  // its centre pitch (a vibrato's centre)
};

enum class FollowMode { Free, InTime };

// Within this many cents of its reference a note is "ok"; beyond it "sharp" or "flat".
inline constexpr double kScoreCentsTolerance = 10.0;

enum class NoteVerdict { Pending, Ok, Sharp, Flat, Missed };

struct ScoredNote {
    NoteVerdict verdict = NoteVerdict::Pending;
    int played = -1;          // index of the played note matched, -1 when none
    double cents = 0.0;       // from the note's reference under the profile, when matched
    double onset = 0.0;       // take seconds, when matched
    double lagSeconds = NAN;  // "in time": the onset after (positive) or before its beat
    bool wrongNote = false;   // missed because another pitch was played in its place
};

// A played note the score has no place for (or a wrong note), after score note `after`
// (-1 before the first).
struct ExtraNote {
    int played = 0;
    int after = -1;
    int replaced = -1;  // a wrong note: the score note it was played in the place of
    double onset = 0.0;
    double hz = 0.0;
};

// The figures of one performed bar.
struct BarFigures {
    int matched = 0;
    int missed = 0;
    double meanAbsCents = 0.0;  // over its matched notes
    int worst = -1;             // index of its matched note furthest from its reference
    double worstCents = 0.0;
};

class ScoreFollower {
  public:
    // `firstOnset` is where in the take the performance's time 0 lies ("in time" mode: the
    // first beat after the count-in). Each note is measured under the key it is written in,
    // with the reference's A4 and profile; the reference must outlive the follower.
    ScoreFollower(const Performance& performance, const DegreeReference& reference, FollowMode mode,
                  double firstOnset = 0.0);

    // Takes the next played note (in onset order). A note heard for no time at all is no note:
    // a note of its pitch right after it begins where it did, another pitch drops it.
    void Play(const HeardNote& heard);
    // The performance's time 0 is at `firstOnset` in the take after all (the clock that places
    // it has learnt better): in "in time" mode the notes played so far are aligned again.
    void SetFirstOnset(double firstOnset);
    double FirstOnset() const { return firstOnset_; }
    // The take has ended: the notes not reached are missed.
    void Finish();

    // The score note the player is expected to play next (notes().size() at the end).
    int Position() const { return position_; }
    const std::vector<ScoredNote>& Notes() const { return scored_; }
    const std::vector<ExtraNote>& Extras() const { return extras_; }
    // The figures of every performed bar, as the performance's bars.
    std::vector<BarFigures> Bars() const;
    const Performance& Performed() const { return performance_; }

  private:
    double MatchCost(const HeardNote& played, int scoreNote) const;
    void Align();

    struct Row {
        int first = 0;  // the score position of cost[0]
        std::vector<float> cost;
        std::vector<std::uint8_t> step;  // how each cell was reached
    };

    // The reference of the key a performed note is written in.
    const DegreeReference& ReferenceOf(int scoreNote) const;

    const Performance& performance_;
    std::vector<DegreeReference> keyReferences_;  // one a key the performance is written in
    std::vector<std::uint8_t> keyOf_;             // each performed note's, in keyReferences_
    FollowMode mode_;
    double firstOnset_;
    std::vector<HeardNote> played_;
    std::optional<HeardNote> fragment_;  // heard for no time, until the next note tells
    std::vector<Row> rows_;
    std::vector<ScoredNote> scored_;
    std::vector<ExtraNote> extras_;
    int position_ = 0;
    bool finished_ = false;
};

// "ok", "sharp", "flat", "missed" (and "-" while pending).
const char* VerdictName(NoteVerdict verdict);

}  // namespace tonvara
