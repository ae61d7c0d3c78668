#include "notes/take_notes.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "analysis/block_analysis.h"

namespace tonvara {
namespace {

constexpr std::size_t kStretchWindows =
    static_cast<std::size_t>(kTakeStretchSeconds * kSampleRate) / kTakeHop;
constexpr std::size_t kLeadWindows =
    static_cast<std::size_t>(kTakeLeadSeconds * kSampleRate) / kTakeHop;

// The readings of windows [first, first + count) of the take, after those of its lead.
void AnalyseStretch(std::span<const std::int16_t> samples, double freqOfA4, std::size_t first,
                    std::size_t count, std::span<PitchReading> into) {
    const std::size_t lead = std::min(first, kLeadWindows);
    const std::size_t from = (first - lead) * kTakeHop;
    const std::size_t to = std::min(samples.size(), (first + count - 1) * kTakeHop + kBlockSamples);
    const std::vector<PitchReading> readings =
        BlockAnalysis({.freqOfA4 = freqOfA4, .mode = AnalysisMode::Precision})
            .AnalyseHops(samples.subspan(from, to - from), kTakeHop);
    std::copy_n(readings.begin() + static_cast<std::ptrdiff_t>(lead), count, into.begin());
}

}  // namespace

std::vector<PitchReading> AnalyseTake(std::span<const std::int16_t> samples, double freqOfA4) {
    if (samples.size() < kBlockSamples)
        return {};
    const std::size_t windows = (samples.size() - kBlockSamples) / kTakeHop + 1;
    std::vector<PitchReading> readings(windows);
    const std::size_t stretches = (windows + kStretchWindows - 1) / kStretchWindows;
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t s = next++; s < stretches; s = next++) {
            const std::size_t first = s * kStretchWindows;
            const std::size_t count = std::min(kStretchWindows, windows - first);
            AnalyseStretch(samples, freqOfA4, first, count,
                           std::span(readings).subspan(first, count));
        }
    };
    const std::size_t threads =
        std::min<std::size_t>(stretches, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
    for (std::thread& helper : helpers)
        helper.join();
    return readings;
}

TakeNotes FindTakeNotes(std::span<const std::int16_t> samples, const NoteSetup& setup) {
    NoteSetup kept = setup;
    kept.keepContour = true;
    NoteTracker tracker(kept);
    TakeNotes take;
    take.reference = setup.reference;
    take.seconds = static_cast<double>(samples.size()) / kSampleRate;
    tracker.SetListeners({}, [&](const PlayedNote& note, std::span<const double> measuredHz) {
        if (take.measuredHz.size() <= note.number)
            take.measuredHz.resize(note.number + 1);
        take.measuredHz[note.number].assign(measuredHz.begin(), measuredHz.end());
    });
    const std::vector<PitchReading> readings = AnalyseTake(samples, setup.reference.FreqOfA4());
    for (std::size_t i = 0; i < readings.size(); ++i)
        tracker.Hear(static_cast<double>(i * kTakeHop) / kSampleRate, readings[i]);
    tracker.Finish();
    take.notes = tracker.Notes();
    take.measuredHz.resize(take.notes.size());
    const PitchContour& contour = tracker.Contour();
    const std::span<const float> points = contour.Points(contour.FirstKept(), contour.End());
    take.contourHz.assign(points.begin(), points.end());
    take.contourFirst = contour.FirstKept();
    return take;
}

}  // namespace tonvara
