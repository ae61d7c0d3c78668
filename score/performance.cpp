#include "score/performance.h"

#include <algorithm>

namespace tonvara {

namespace {

// The bars in the order they are played. A passage runs from its |: (or the start, or the bar
// after the passage before) to its :|, and is played again from there: a plain :| once, a :| in a
// first or second ending every pass that ending is played in. An ending is played only in its
// passes, so the first time round takes the first ending and the second time the second; the
// bar after the last ending starts what follows afresh.
std::vector<int> PlayingOrder(const Score& score) {
    std::vector<int> order;
    const int count = static_cast<int>(score.bars.size());
    int passageStart = 0;
    int pass = 1;
    bool cameBack = false;     // the bar is the passage's first, played again
    bool afterEnding = false;  // the bar before it was in an ending
    for (int i = 0; i < count;) {
        const Bar& bar = score.bars[i];
        const std::vector<int>& passes = bar.endingPasses;
        const bool inEnding = !passes.empty();
        if (!cameBack && (bar.repeatStart || (afterEnding && !inEnding))) {
            passageStart = i;
            pass = 1;
        }
        cameBack = false;
        afterEnding = inEnding;
        const bool played =
            !inEnding || std::find(passes.begin(), passes.end(), pass) != passes.end();
        if (played) {
            order.push_back(i);
        }
        if (played && bar.repeatEnd && (inEnding || pass == 1)) {
            ++pass;
            cameBack = true;
            i = passageStart;
            continue;
        }
        if (played && bar.repeatEnd) {
            passageStart = i + 1;
            pass = 1;
        }
        ++i;
    }
    return order;
}

Performance PerformOrder(const Score& score, const std::vector<int>& order, double tempoScale) {
    const double scale = std::clamp(tempoScale, kSlowestTempoScale, kFastestTempoScale);
    Performance performance;
    double barStart = 0.0;
    bool tieOpen = false;
    for (const int index : order) {
        const Bar& bar = score.bars[index];
        const double tickSeconds = 60.0 / (bar.quarterBpm * scale) / kTicksPerQuarter;
        for (int k = 0; k < static_cast<int>(bar.notes.size()); ++k) {
            const ScoreNote& written = bar.notes[k];
            const double onset = barStart + written.startTick * tickSeconds;
            const double seconds = written.ticks * tickSeconds;
            if (tieOpen && !performance.notes.empty()) {
                PerformedNote& held = performance.notes.back();
                held.seconds = onset + seconds - held.onset;
                ++held.writtenCount;
            } else if (!written.rest) {
                PerformedNote note;
                note.performedBar = static_cast<int>(performance.bars.size());
                note.bar = index;
                note.barNumber = bar.number;
                note.written = k;
                note.degree = written.degree;
                note.alteration = written.alteration;
                note.octave = written.octave;
                note.key = written.key;
                note.note = written.Note();
                note.onset = onset;
                note.seconds = seconds;
                note.beatSeconds = bar.time.BeatTicks() * tickSeconds;
                performance.notes.push_back(note);
            }
            tieOpen = written.tiedToNext && !written.rest;
        }
        // A short bar (a pickup) lasts what it holds.
        const double played = bar.FilledTicks() * tickSeconds;
        performance.bars.push_back({index, barStart, played});
        barStart += played;
    }
    performance.seconds = barStart;
    return performance;
}

}  // namespace

Performance Perform(const Score& score, double tempoScale) {
    return PerformOrder(score, PlayingOrder(score), tempoScale);
}

Performance PerformBars(const Score& score, int first, int last, double tempoScale) {
    const int count = static_cast<int>(score.bars.size());
    first = std::clamp(first, 0, std::max(0, count - 1));
    last = std::clamp(last, first, std::max(0, count - 1));
    std::vector<int> order;
    for (int i = first; i <= last && i < count; ++i) {
        order.push_back(i);
    }
    return PerformOrder(score, order, tempoScale);
}

}  // namespace tonvara
