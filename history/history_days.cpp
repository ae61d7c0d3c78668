/*
 * Gathers sessions, degrees and training runs into one set of figures per day. Degrees find their
 * day through their session's start, so a session running past midnight counts wholly for the day
 * it began. Weighted sums are built up per day first and divided only at the end, then practice
 * and training are merged in day order.
 */
#include "history/history_days.h"

#include <cmath>

namespace tonvara {
namespace {

struct Weighed {
    double sum = 0.0;
    double weight = 0.0;
    void Add(double value, double w) {
        sum += value * w;
        weight += w;
    }
};

}  // namespace

std::vector<DayFigures> FiguresByDay(const std::vector<StoredSession>& sessions,
                                     const std::vector<StoredDegree>& degrees,
                                     const std::vector<StoredTrainingRun>& runs,
                                     const std::function<std::int64_t(std::int64_t)>& dayOf) {
    std::map<std::int64_t, std::int64_t> dayOfSession;
    for (const StoredSession& s : sessions)
        dayOfSession[s.id] = dayOf(s.record.startedMs);
    std::map<std::int64_t, std::map<int, Weighed>> steps;
    std::map<std::int64_t, Weighed> absolute;
    for (const StoredDegree& d : degrees) {
        const auto found = dayOfSession.find(d.session);
        // Without readings a degree has no weight; skipping it keeps every divisor below above
        // zero.
        if (found == dayOfSession.end() || d.readings <= 0)
            continue;
        const double w = static_cast<double>(d.readings);
        steps[found->second][d.slot.step].Add(d.meanCents, w);
        // The absolute value is of each stored mean, so sharp and flat degrees do not cancel: 100
        // readings at +10 and 300 at -2 give 1600 / 400 = 4 cents, where the signed mean would be
        // 1.
        absolute[found->second].Add(std::abs(d.meanCents), w);
    }
    std::map<std::int64_t, Weighed> training;
    for (const StoredTrainingRun& r : runs) {
        // Each averaged run weighs the same, whatever its number of notes.
        if (r.record.averageCents)
            training[dayOf(r.record.startedMs)].Add(*r.record.averageCents, 1.0);
    }
    std::map<std::int64_t, DayFigures> days;
    for (const auto& [day, bySteps] : steps) {
        DayFigures& figures = days[day];
        figures.day = day;
        for (const auto& [step, w] : bySteps)
            figures.meanByStep[step] = w.sum / w.weight;
        // `absolute` is filled along with `steps`, so the day is there.
        figures.meanAbsCents = absolute[day].sum / absolute[day].weight;
    }
    for (const auto& [day, w] : training) {
        // May create a day with training only; its practice figures then stay empty.
        days[day].day = day;
        days[day].trainingCents = w.sum / w.weight;
    }
    std::vector<DayFigures> ordered;
    for (auto& [day, figures] : days)
        ordered.push_back(std::move(figures));
    return ordered;
}

}  // namespace tonvara
