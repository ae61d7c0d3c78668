/*
 * Follows a player through a score and reports the outcome in terms of the written notes and bars.
 * The setup is turned into a performance, with repeats unrolled and tied notes joined, and the
 * follower aligns each heard note with it. The follower's results are indexed by performed note
 * and bar, so WrittenResults and WrittenBars translate them back through the performance. Summary
 * stays with performed bars.
 */
#include "score/play_along.h"

#include <algorithm>
#include <cmath>

namespace tonvara {

namespace {

constexpr double kLeftOffSeconds = 3.0;
constexpr double kLeftOffBeats = 2.0;

Performance PerformSetup(const Score& score, const PlayAlongSetup& setup) {
    // A negative firstBar means the whole score with its repeats. A range plays each of its bars
    // once, and a lastBar before firstBar gives the single bar firstBar.
    if (setup.firstBar >= 0) {
        return PerformBars(score, setup.firstBar, std::max(setup.firstBar, setup.lastBar),
                           setup.tempoScale);
    }
    return Perform(score, setup.tempoScale);
}

}  // namespace

// The follower's constructor reads performance_, so the class must declare performance_ before
// follower_: members are initialised in the order of declaration.
PlayAlong::PlayAlong(const Score& score, const DegreeReference& reference,
                     const PlayAlongSetup& setup, double firstOnset)
    : score_(score),
      setup_(setup),
      performance_(PerformSetup(score, setup)),
      follower_(performance_, reference, setup.mode, firstOnset) {}

void PlayAlong::Hear(const HeardNote& note) {
    follower_.Play(note);
    lastHeardEnd_ = std::max(lastHeardEnd_, note.end);
}

// In the in-time mode a changed onset makes the follower align everything heard so far again, so
// verdicts and the position can change.
void PlayAlong::SetFirstOnset(double firstOnset) {
    follower_.SetFirstOnset(firstOnset);
}

// Notes beyond the position become missed, but the position stays, so this alone does not make
// Done() true.
void PlayAlong::Finish() {
    follower_.Finish();
}

bool PlayAlong::Done() const {
    return follower_.Position() >= static_cast<int>(performance_.notes.size());
}

// Whether a free-mode player has stopped with just the last note unplayed. A negative
// lastHeardEnd_ counts as nothing heard yet.
bool PlayAlong::LeftOff(double now, bool sounding) const {
    const int count = static_cast<int>(performance_.notes.size());
    if (setup_.mode != FollowMode::Free || sounding || lastHeardEnd_ < 0.0 || count == 0 ||
        follower_.Position() != count - 1) {
        return false;
    }
    // The longer of the two limits holds: a beat of 0.5 s gives 3 s, a beat of 2 s gives 4 s.
    const double quiet =
        std::max(kLeftOffSeconds, kLeftOffBeats * performance_.notes.back().beatSeconds);
    return now - lastHeardEnd_ > quiet;
}

std::vector<std::vector<WrittenResult>> PlayAlong::WrittenResults() const {
    std::vector<std::vector<WrittenResult>> results(score_.bars.size());
    for (std::size_t b = 0; b < score_.bars.size(); ++b) {
        results[b].resize(score_.bars[b].notes.size());
    }
    const std::vector<ScoredNote>& scored = follower_.Notes();
    std::vector<int> extrasAfter(performance_.notes.size());
    for (const ExtraNote& extra : follower_.Extras()) {
        // Extra notes before the first performed note have no note to hang on and are not counted
        // here.
        if (extra.after >= 0) {
            ++extrasAfter[static_cast<std::size_t>(extra.after)];
        }
    }
    for (std::size_t k = 0; k < performance_.notes.size(); ++k) {
        // A bar played again overwrites its earlier result only once the new pass has a verdict.
        if (scored[k].verdict == NoteVerdict::Pending) {
            continue;
        }
        const PerformedNote& performed = performance_.notes[k];
        std::size_t bar = static_cast<std::size_t>(performed.bar);
        std::size_t written = static_cast<std::size_t>(performed.written);
        // Every written note of a tie gets the verdict: with writtenCount 2, a tie from the last
        // note of one bar also marks the first note of the next. The extras go to the last one
        // only, so they are not counted twice.
        for (int w = 0; w < performed.writtenCount && bar < results.size(); ++w) {
            if (written < results[bar].size()) {
                const bool last = w + 1 == performed.writtenCount;
                results[bar][written] = {scored[k].verdict, scored[k].cents, scored[k].lagSeconds,
                                         last ? extrasAfter[k] : 0};
            }
            if (++written >= results[bar].size()) {
                ++bar;
                written = 0;
            }
        }
    }
    return results;
}

std::vector<WrittenBarFigures> PlayAlong::WrittenBars() const {
    std::vector<WrittenBarFigures> bars(score_.bars.size());
    const std::vector<BarFigures> performed = follower_.Bars();
    for (std::size_t b = 0; b < performed.size(); ++b) {
        const BarFigures& figures = performed[b];
        // Without a match there is no worst note to look up, and the figures of an earlier pass
        // through the same written bar stay.
        if (figures.matched == 0) {
            continue;
        }
        const PerformedNote& worst = performance_.notes[figures.worst];
        bars[performance_.bars[b].bar] = {figures.matched, figures.meanAbsCents, worst.written};
    }
    return bars;
}

std::optional<PerformedNote> PlayAlong::Current() const {
    const int position = follower_.Position();
    if (position >= static_cast<int>(performance_.notes.size())) {
        return std::nullopt;
    }
    return performance_.notes[position];
}

RunSummary PlayAlong::Summary() const {
    RunSummary summary;
    double sum = 0.0;
    for (const ScoredNote& note : follower_.Notes()) {
        // A wrong note counts both here and among the extras, since the follower records it as a
        // missed note plus an extra one.
        if (note.verdict == NoteVerdict::Missed) {
            ++summary.missed;
        } else if (note.verdict != NoteVerdict::Pending) {
            ++summary.played;
            sum += std::abs(note.cents);
        }
    }
    summary.extra = static_cast<int>(follower_.Extras().size());
    summary.meanAbsCents = summary.played > 0 ? sum / summary.played : 0.0;
    const std::vector<BarFigures> bars = follower_.Bars();
    for (int b = 0; b < static_cast<int>(bars.size()); ++b) {
        const BarFigures& figures = bars[b];
        // The strict comparison keeps the earliest of equally bad bars. worstBar is a performed
        // index, so a repeated bar has one for each pass.
        if (figures.matched > 0 &&
            (summary.worstBar < 0 || figures.meanAbsCents > summary.worstBarCents)) {
            summary.worstBar = b;
            summary.worstBarCents = figures.meanAbsCents;
        }
    }
    return summary;
}

}  // namespace tonvara
