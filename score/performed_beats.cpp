/*
 * Turns the bars of a performance into beat times in seconds, where 0 is the performance's start
 * and count-in beats are negative. BeatsOf gives each bar its beat length and the place of its
 * beat 0, and PerformedBeats steps through that grid. The count-in goes in before the bars, so the
 * earliest beat stands at the front, which is the one beat CountInSeconds reads.
 */
#include "score/performed_beats.h"

#include <cmath>

namespace tonvara {

namespace {

// Beats closer than this to a bar's end belong to the next bar.
constexpr double kSameInstant = 1e-9;

struct BarBeats {
    double beatSeconds = 0.0;
    double origin = 0.0;  // where its beat 0 lies (before the bar's start for a pickup)
    int beats = 4;
};

BarBeats BeatsOf(const Score& score, const PerformedBar& performed, bool first) {
    const Bar& bar = score.bars[performed.bar];
    const int filled = bar.FilledTicks();
    BarBeats beats;
    beats.beats = bar.time.beats;
    // Taken from the performed length, so the tempo scale is already in it. A bar without ticks
    // gets 0, which PerformedBeats takes as having no beats.
    beats.beatSeconds = filled > 0 ? performed.seconds * bar.time.BeatTicks() / filled : 0.0;
    const bool pickup = first && filled < bar.time.BarTicks();
    // A pickup holds the last beats of a full bar: one quarter of 0.5 s in 4/4 puts beat 0 at 0.5
    // - 4 * 0.5 = -1.5, so the note falls on beat 3.
    beats.origin = pickup ? performed.start + performed.seconds - beats.beats * beats.beatSeconds
                          : performed.start;
    return beats;
}

}  // namespace

std::vector<PerformedBeat> PerformedBeats(const Score& score, const Performance& performance,
                                          bool countIn, bool throughout) {
    std::vector<PerformedBeat> beats;
    if (performance.bars.empty()) {
        return beats;
    }
    const BarBeats opening = BeatsOf(score, performance.bars.front(), true);
    if (opening.beatSeconds <= 0.0) {
        return beats;
    }
    if (countIn) {
        // A whole bar before the one the performance opens in, then that bar's beats before it.
        for (int i = 0; i < 2 * opening.beats; ++i) {
            // With that pickup, i = 0 lies at -3.5 and i = 7 at 0, which is left out: seven beats
            // are counted.
            const double at = opening.origin + (i - opening.beats) * opening.beatSeconds;
            if (at < -kSameInstant) {
                beats.push_back({at, i % opening.beats, opening.beats});
            }
        }
    }
    if (!throughout) {
        return beats;
    }
    for (std::size_t b = 0; b < performance.bars.size(); ++b) {
        const PerformedBar& performed = performance.bars[b];
        const BarBeats bar = b == 0 ? opening : BeatsOf(score, performed, false);
        const double end = performed.start + performed.seconds;
        for (int i = 0; i < bar.beats && bar.beatSeconds > 0.0; ++i) {
            const double at = bar.origin + i * bar.beatSeconds;
            // The same tolerance at both ends gives a beat on the bar line to one bar only.
            if (at >= performed.start - kSameInstant && at < end - kSameInstant) {
                beats.push_back({at, i, bar.beats});
            }
        }
    }
    return beats;
}

double CountInSeconds(const std::vector<PerformedBeat>& beats) {
    return !beats.empty() && beats.front().seconds < 0.0 ? -beats.front().seconds : 0.0;
}

}  // namespace tonvara
