#pragma once
// What a piece's runs say: each run's mean deviation and missed notes, and the bars that went
// worst over them all, for the Practice window.

#include <cstddef>
#include <span>
#include <vector>

#include "history/history_records.h"

namespace tonvara {

struct RunFigures {
    int played = 0;  // notes played (every verdict but "missed")
    int missed = 0;
    double meanAbsCents = 0.0;  // over the played notes; 0 when none was played
};

RunFigures FiguresOfRun(const PieceRunRecord& run);

struct BarStanding {
    int bar = 1;  // its number in the score
    int played = 0;
    int missed = 0;
    double meanAbsCents = 0.0;
};

// The bars of the runs, the weakest first (the largest share of missed notes, then the largest
// mean deviation), at most `most`.
std::vector<BarStanding> WeakestBars(std::span<const StoredPieceRun> runs, std::size_t most);

}  // namespace tonvara
