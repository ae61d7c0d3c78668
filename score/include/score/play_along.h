#pragma once
// One run of playing along with a score: the performance at the player's tempo (the whole
// piece, or bars A–B once), the follower scoring the notes heard against it, and what the run
// says as it goes and once it ends: each written note's latest result, the note due next (for
// the guide tone), and the run's figures. Plain C++; the thread that hears the notes.

#include <cmath>
#include <optional>
#include <vector>

#include "music/degree_reference.h"
#include "score/performance.h"
#include "score/score_follower.h"

namespace tonvara {

struct PlayAlongSetup {
    double tempoScale = 1.0;  // 0.4..2.0
    FollowMode mode = FollowMode::Free;
    int firstBar = -1;  // bars A–B (indices), -1 for the whole piece
    int lastBar = -1;
};

// A written note's result in the run.
struct WrittenResult {
    NoteVerdict verdict = NoteVerdict::Pending;
    double cents = 0.0;
    double lagSeconds = NAN;  // "in time": after (positive) or before its beat
    int extrasAfter = 0;      // notes the score does not have, played after it
};

// A written bar's figures in the run, its latest performance's: the mean deviation of its
// played notes and the one furthest off.
struct WrittenBarFigures {
    int played = 0;
    double meanAbsCents = 0.0;
    int worstNote = -1;  // index into the bar's notes, -1 when nothing was played
};

struct RunSummary {
    int played = 0;
    int missed = 0;
    int extra = 0;
    double meanAbsCents = 0.0;  // over the played notes
    int worstBar = -1;          // the performed bar with the largest mean deviation
    double worstBarCents = 0.0;
};

class PlayAlong {
  public:
    // `firstOnset`: where in the take the performance's time 0 lies (after the count-in). The
    // score and the reference must outlive the run.
    PlayAlong(const Score& score, const DegreeReference& reference, const PlayAlongSetup& setup,
              double firstOnset);
    PlayAlong(const PlayAlong&) = delete;
    PlayAlong& operator=(const PlayAlong&) = delete;

    void Hear(const HeardNote& note);
    void Finish();
    // The performance's time 0 lies at `firstOnset` in the take after all (ScoreFollower).
    void SetFirstOnset(double firstOnset);
    bool Done() const;  // every note reached, or finished
    // Free: the player has left off with only the last note unplayed (a repeated last note
    // heard as one with the note before it, or left out), nothing sounding and nothing heard
    // for 3 seconds (at least two of the last note's beats) up to `now`: the run is over.
    bool LeftOff(double now, bool sounding) const;

    const Score& Played() const { return score_; }
    const PlayAlongSetup& Setup() const { return setup_; }
    const Performance& Performed() const { return performance_; }
    const ScoreFollower& Follower() const { return follower_; }
    double FirstOnset() const { return follower_.FirstOnset(); }

    // Every written note's result ([bar][note], indices), its latest performance's; a note of
    // a tie has its first note's, and the extra notes after the tie are its last note's.
    std::vector<std::vector<WrittenResult>> WrittenResults() const;
    // Every written bar's figures, [bar] as Score::bars.
    std::vector<WrittenBarFigures> WrittenBars() const;
    // The performed note the player is at, none at the end.
    std::optional<PerformedNote> Current() const;
    RunSummary Summary() const;

  private:
    const Score& score_;
    PlayAlongSetup setup_;
    Performance performance_;
    ScoreFollower follower_;
    double lastHeardEnd_ = -1.0;  // the end of the latest note heard, -1 before the first
};

}  // namespace tonvara
