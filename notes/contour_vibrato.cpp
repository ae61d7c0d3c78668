#include "notes/contour_vibrato.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "music/note_table.h"
#include "notes/pitch_contour.h"

namespace tonvara {
namespace {

constexpr double kTurnBackCents = 4.0;  // more than the frames' jitter
constexpr double kLeastWidthCents = 5.0;
constexpr double kLowestRateHz = 2.0, kHighestRateHz = 12.0;
constexpr int kLeastTurns = 3;  // a whole cycle
constexpr double kOffTheNoteCents = 120.0;
constexpr double kLeastDriftSpanSeconds = 0.3;

struct Turn {
    double at;  // in points, interpolated
    double cents;
};

// The extreme at point i refined by a parabola through its neighbours, where they are there.
Turn Refined(const std::vector<double>& cents, const std::vector<bool>& heard, std::size_t i) {
    if (i == 0 || i + 1 >= cents.size() || !heard[i - 1] || !heard[i + 1])
        return {static_cast<double>(i), cents[i]};
    const double a = cents[i - 1], b = cents[i], c = cents[i + 1];
    const double curvature = a - 2.0 * b + c;
    if (curvature == 0.0)
        return {static_cast<double>(i), b};
    const double offset = std::clamp(0.5 * (a - c) / curvature, -0.5, 0.5);
    return {static_cast<double>(i) + offset, b - 0.25 * (a - c) * offset};
}

double CoefficientOfVariation(const std::vector<double>& values) {
    double sum = 0.0, squares = 0.0;
    for (const double v : values) {
        sum += v;
        squares += v * v;
    }
    const double n = static_cast<double>(values.size());
    const double mean = sum / n;
    if (values.size() < 2 || mean <= 0.0)
        return 0.0;
    const double variance = std::max(0.0, (squares - sum * mean) / (n - 1.0));
    return std::sqrt(variance) / mean;
}

// Time-weighted mean ratio to the reference over points `from` to `to` (fractional), linear
// between the points heard.
std::optional<double> MeanCentsBetween(const std::vector<double>& cents,
                                       const std::vector<bool>& heard, double from, double to) {
    double area = 0.0, covered = 0.0;
    int previous = -1;
    for (int i = 0; i < static_cast<int>(cents.size()); ++i) {
        if (!heard[static_cast<std::size_t>(i)])
            continue;
        if (previous >= 0) {
            const double a = std::max<double>(previous, from), b = std::min<double>(i, to);
            if (b > a) {
                auto at = [&](double t) {
                    const double share = (t - previous) / (i - previous);
                    return cents[static_cast<std::size_t>(previous)] +
                           share * (cents[static_cast<std::size_t>(i)] -
                                    cents[static_cast<std::size_t>(previous)]);
                };
                area += 0.5 * (std::exp2(at(a) / 1200.0) + std::exp2(at(b) / 1200.0)) * (b - a);
                covered += b - a;
            }
        }
        previous = i;
    }
    if (covered < 0.9 * (to - from) || covered <= 0.0)
        return std::nullopt;
    return 1200.0 * std::log2(area / covered);
}

}  // namespace

std::optional<ContourVibrato> MeasureContourVibrato(std::span<const float> pointsHz,
                                                    double referenceHz) {
    std::vector<double> cents(pointsHz.size(), 0.0);
    std::vector<bool> heard(pointsHz.size(), false);
    for (std::size_t i = 0; i < pointsHz.size(); ++i) {
        // A point far off the note is another's (a window between two notes reading the next):
        // as if none were there.
        if (pointsHz[i] > 0.0f) {
            cents[i] = CentsBetween(pointsHz[i], referenceHz);
            heard[i] = std::abs(cents[i]) <= kOffTheNoteCents;
        }
    }
    // Turning points: where the pitch, having risen (fallen), falls (rises) back by more than
    // the frames' jitter from its highest (lowest) since the last turn.
    std::vector<Turn> turns;
    int direction = 0;  // +1 rising, -1 falling, 0 not yet known
    std::size_t extreme = 0, low = 0, high = 0;
    bool started = false;
    for (std::size_t i = 0; i < cents.size(); ++i) {
        if (!heard[i])
            continue;
        if (!started) {
            started = true;
            extreme = low = high = i;
            continue;
        }
        if (direction == 0) {
            if (cents[i] > cents[high])
                high = i;
            if (cents[i] < cents[low])
                low = i;
            if (cents[high] - cents[low] > kTurnBackCents) {
                direction = high > low ? 1 : -1;
                extreme = direction > 0 ? high : low;
            }
            continue;
        }
        if ((direction > 0 && cents[i] >= cents[extreme]) ||
            (direction < 0 && cents[i] <= cents[extreme])) {
            extreme = i;
        } else if (std::abs(cents[i] - cents[extreme]) > kTurnBackCents) {
            turns.push_back(Refined(cents, heard, extreme));
            direction = -direction;
            extreme = i;
        }
    }
    if (static_cast<int>(turns.size()) < kLeastTurns)
        return std::nullopt;
    std::vector<double> lengths, swings;
    for (std::size_t k = 0; k + 1 < turns.size(); ++k) {
        lengths.push_back(turns[k + 1].at - turns[k].at);
        swings.push_back(std::abs(turns[k + 1].cents - turns[k].cents));
    }
    const double seconds = (turns.back().at - turns.front().at) * kContourStepSeconds;
    const double rate = static_cast<double>(turns.size() - 1) / (2.0 * seconds);
    double swing = 0.0;
    for (const double s : swings)
        swing += s;
    const double width = swing / static_cast<double>(swings.size()) / 2.0;
    if (rate < kLowestRateHz || rate > kHighestRateHz || width < kLeastWidthCents)
        return std::nullopt;

    // Whole cycles: from the first turning point to the last of its kind, and from the second to
    // the last of its kind, which half a cycle apart halve the cost of either's placing (a note
    // of one cycle has only the first).
    const std::size_t n = turns.size();
    const std::size_t lastLikeFirst = (n - 1) % 2 == 0 ? n - 1 : n - 2;
    const std::size_t lastLikeSecond = (n - 1) % 2 == 1 ? n - 1 : n - 2;
    const auto first = MeanCentsBetween(cents, heard, turns[0].at, turns[lastLikeFirst].at);
    const auto second =
        n > 3 ? MeanCentsBetween(cents, heard, turns[1].at, turns[lastLikeSecond].at) : first;
    if (!first || !second)
        return std::nullopt;
    ContourVibrato measured;
    measured.vibrato.rateHz = rate;
    measured.vibrato.widthCents = width;
    measured.vibrato.regularity = std::clamp(
        1.0 - 0.5 * (CoefficientOfVariation(lengths) + CoefficientOfVariation(swings)), 0.0, 1.0);
    measured.centreCents = 0.5 * (*first + *second);
    // Each whole cycle's centre against its middle's time: how the centre moved.
    std::vector<double> middles, centres;
    for (std::size_t k = 0; k + 2 < n; ++k) {
        if (const auto c = MeanCentsBetween(cents, heard, turns[k].at, turns[k + 2].at)) {
            middles.push_back(0.5 * (turns[k].at + turns[k + 2].at) * kContourStepSeconds);
            centres.push_back(*c);
        }
    }
    // Centres a few tenths of a second apart at least: half a cycle apart, a turning point placed
    // a frame off would read as a drift.
    if (middles.size() >= 2 && middles.back() - middles.front() >= kLeastDriftSpanSeconds) {
        double mt = 0.0, mc = 0.0;
        for (std::size_t i = 0; i < middles.size(); ++i) {
            mt += middles[i];
            mc += centres[i];
        }
        mt /= static_cast<double>(middles.size());
        mc /= static_cast<double>(middles.size());
        double tt = 0.0, tc = 0.0;
        for (std::size_t i = 0; i < middles.size(); ++i) {
            tt += (middles[i] - mt) * (middles[i] - mt);
            tc += (middles[i] - mt) * (centres[i] - mc);
        }
        measured.driftCentsPerSecond = tt > 0.0 ? tc / tt : 0.0;
    }
    return measured;
}

}  // namespace tonvara
