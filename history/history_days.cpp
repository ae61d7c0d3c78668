/*
 * Joins each degree to its session by id, restates its mean in the view's profile and gathers the
 * results in weighted sums keyed by day. Degrees and training runs are summed apart and merged at
 * the end, so a day appears when either gave it something. Maps ordered by day number put the
 * result in order without a sort.
 */
#include "history/history_days.h"

#include <cmath>

#include "practice/profile_view.h"

namespace tonvara {
namespace {

// Adding 10 with weight 3 and -2 with weight 1 gives sum 28 and weight 4, a mean of 7.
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
                                     const std::function<std::int64_t(std::int64_t)>& dayOf,
                                     const HistoryView& view) {
    const auto shown = [&view](MusicKey key) { return !view.key || *view.key == key; };
    struct Shown {
        std::int64_t day;
        DegreeReference view;
    };
    std::map<std::int64_t, Shown> shownSessions;
    for (const StoredSession& s : sessions) {
        // A session left out here takes its degrees with it, as the next loop finds no entry for
        // them.
        if (shown(s.record.setup.reference.Key()))
            shownSessions.emplace(s.id,
                                  Shown{dayOf(s.record.startedMs),
                                        ViewReference(s.record.setup.reference, view.profile)});
    }
    std::map<std::int64_t, std::map<int, Weighed>> steps;
    std::map<std::int64_t, Weighed> absolute;
    for (const StoredDegree& d : degrees) {
        const auto found = shownSessions.find(d.session);
        // Requiring readings above zero before any map entry is made keeps the divisions below
        // from being 0 / 0.
        if (found == shownSessions.end() || d.readings <= 0)
            continue;
        const auto& [day, reference] = found->second;
        const double w = static_cast<double>(d.readings);
        const double cents = InView(reference, d.equalMeanCents, d.slot);
        steps[day][d.slot.step].Add(cents, w);
        // The sign is dropped before averaging, so equally weighted means of +10 and -10 give 10,
        // not 0.
        absolute[day].Add(std::abs(cents), w);
    }
    std::map<std::int64_t, Weighed> training;
    for (const StoredTrainingRun& r : runs) {
        if (r.record.averageCents && shown(r.record.key))
            training[dayOf(r.record.startedMs)].Add(*r.record.averageCents, 1.0);
    }
    std::map<std::int64_t, DayFigures> days;
    for (const auto& [day, bySteps] : steps) {
        DayFigures& figures = days[day];
        figures.day = day;
        for (const auto& [step, w] : bySteps)
            figures.meanByStep[step] = w.sum / w.weight;
        figures.meanAbsCents = absolute[day].sum / absolute[day].weight;
    }
    for (const auto& [day, w] : training) {
        // May create a day without degrees, whose meanAbsCents then stays unset.
        days[day].day = day;
        days[day].trainingCents = w.sum / w.weight;
    }
    std::vector<DayFigures> ordered;
    for (auto& [day, figures] : days)
        ordered.push_back(std::move(figures));
    return ordered;
}

}  // namespace tonvara
