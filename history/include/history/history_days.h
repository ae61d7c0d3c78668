#pragma once
// The history by day, for its view: per day, each degree's mean deviation (over its octaves,
// weighed by how much of it was heard), the mean absolute deviation of everything played that
// day, and the average of the day's scale-training runs. The deviations are from the references
// of the view's intonation profile, whichever each session was played under; the view takes the
// sessions of one key, or of every key, a degree counting by its place in its own key.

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

// What a view of the history shows.
struct HistoryView {
    IntonationProfile profile;    // the references the figures are read from
    std::optional<MusicKey> key;  // "1 =" of the sessions (and training runs) shown; none: all
};

// dayOf: the day a time (ms) falls on, in the player's calendar. Days in order, only those with
// something in them.
std::vector<DayFigures> FiguresByDay(const std::vector<StoredSession>& sessions,
                                     const std::vector<StoredDegree>& degrees,
                                     const std::vector<StoredTrainingRun>& runs,
                                     const std::function<std::int64_t(std::int64_t)>& dayOf,
                                     const HistoryView& view = {});

}  // namespace tonvara
