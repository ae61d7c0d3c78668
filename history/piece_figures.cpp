/*
 * Boils the note results of played pieces down to figures: one run to its played and missed counts
 * and mean error, several runs to a list of bars, worst first. Both paths feed every note through
 * Sums, so they count by the same rule. Nothing is kept between calls.
 */
#include "history/piece_figures.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace tonvara {

namespace {

constexpr char kMissed[] = "missed";

struct Sums {
    int played = 0;
    int missed = 0;
    double absCents = 0.0;

    void Add(const PieceNoteResult& note) {
        // A note without cents counts as missed whatever its verdict, so Mean() divides only by
        // notes that have an error to add.
        if (note.verdict == kMissed || !note.cents) {
            ++missed;
        } else {
            ++played;
            absCents += std::abs(*note.cents);
        }
    }
    double Mean() const { return played > 0 ? absCents / played : 0.0; }
    double MissedShare() const {
        return static_cast<double>(missed) / std::max(1, played + missed);
    }
};

}  // namespace

RunFigures FiguresOfRun(const PieceRunRecord& run) {
    Sums sums;
    for (const PieceNoteResult& note : run.notes) {
        sums.Add(note);
    }
    return {sums.played, sums.missed, sums.Mean()};
}

std::vector<BarStanding> WeakestBars(std::span<const StoredPieceRun> runs, std::size_t most) {
    std::map<int, Sums> bars;
    for (const StoredPieceRun& run : runs) {
        for (const PieceNoteResult& note : run.record.notes) {
            bars[note.bar].Add(note);
        }
    }
    std::vector<std::pair<int, Sums>> ranked(bars.begin(), bars.end());
    // Missed share decides first: 1 of 4 (0.25) ranks ahead of 1 of 5 (0.2) whatever their cents.
    // Full ties keep ascending bar order, from the sorted map and the stable sort.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        if (a.second.MissedShare() != b.second.MissedShare()) {
            return a.second.MissedShare() > b.second.MissedShare();
        }
        return a.second.Mean() > b.second.Mean();
    });
    std::vector<BarStanding> weakest;
    for (std::size_t i = 0; i < ranked.size() && i < most; ++i) {
        const auto& [bar, sums] = ranked[i];
        weakest.push_back({bar, sums.played, sums.missed, sums.Mean()});
    }
    return weakest;
}

}  // namespace tonvara
