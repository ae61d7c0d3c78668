#pragma once
// The history by day, for its view: per day, each degree's mean deviation (over its octaves,
// weighed by how much of it was heard), the mean absolute deviation of everything played that
// day, and the average of the day's scale-training runs.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "history/history_records.h"

namespace tonvara {

struct DayFigures {
    std::int64_t day = 0;                 // as dayOf numbers it
    std::map<int, double> meanByStep;     // step above the tonic -> mean cents
    std::optional<double> meanAbsCents;   // none: no steady notes that day
    std::optional<double> trainingCents;  // none: no scored training run that day
};

// dayOf: the day a time (ms) falls on, in the player's calendar. Days in order, only those with
// something in them.
std::vector<DayFigures> FiguresByDay(const std::vector<StoredSession>& sessions,
                                     const std::vector<StoredDegree>& degrees,
                                     const std::vector<StoredTrainingRun>& runs,
                                     const std::function<std::int64_t(std::int64_t)>& dayOf);

}  // namespace tonvara
