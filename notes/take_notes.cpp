/*
 * Turns a recorded sound into pitch readings, and those into notes with their contour. Sound is
 * pulled into a buffer, cut into stretches of windows that are analysed on parallel threads, and
 * the readings are then handed on in time order from the calling thread. FindNotes feeds them to a
 * NoteTracker and gathers its results once the sound ends or the progress callback stops the work.
 * Sound from a callback and sound in memory take the same path and differ in how many stretches
 * run at once.
 */
#include "notes/take_notes.h"

#include <algorithm>
#include <thread>

#include "analysis/block_analysis.h"

namespace tonvara {
namespace {

constexpr std::size_t kStretchWindows =
    static_cast<std::size_t>(kTakeStretchSeconds * kSampleRate) / kTakeHop;
constexpr std::size_t kLeadWindows =
    static_cast<std::size_t>(kTakeLeadSeconds * kSampleRate) / kTakeHop;
// Stretches analysed side by side: what a piece-by-piece sound holds at once, as many as there
// are cores up to this; a take already in memory takes every core.
constexpr std::size_t kMostAtOnce = 8;

std::size_t Cores() {
    // hardware_concurrency may return 0 when the count is unknown, and at least one stretch must
    // run.
    return std::max(1u, std::thread::hardware_concurrency());
}

// The readings of windows [first, first + count) of the sound held from sample `heldFrom`,
// after those of its lead.
std::vector<PitchReading> AnalyseStretch(std::span<const std::int16_t> held, std::uint64_t heldFrom,
                                         double freqOfA4, double droneHz, std::size_t first,
                                         std::size_t count) {
    // Each stretch gets a fresh BlockAnalysis, so it first runs over up to kLeadWindows earlier
    // windows, whose readings are dropped below. Near the start there are fewer: with first at 0
    // there is no lead.
    const std::size_t lead = std::min(first, kLeadWindows);
    const std::uint64_t from = (first - lead) * kTakeHop;
    // The last window starts count - 1 hops after the first and needs a whole block, so count must
    // be at least 1 and `held` must reach this far.
    const std::uint64_t to = (first + count - 1) * kTakeHop + kBlockSamples;
    std::vector<PitchReading> readings =
        BlockAnalysis({.freqOfA4 = freqOfA4, .mode = AnalysisMode::Precision, .droneHz = droneHz})
            .AnalyseHops(held.subspan(from - heldFrom, to - from), kTakeHop);
    readings.erase(readings.begin(), readings.begin() + static_cast<std::ptrdiff_t>(lead));
    return readings;
}

// AnalyseTake with `atOnce` stretches side by side.
std::size_t AnalyseInBatches(const PullTakeSamples& pull, double freqOfA4,
                             const TakeReadingListener& each, double droneHz,
                             const std::function<bool()>& afterStretches, std::size_t atOnce) {
    std::vector<std::int16_t> held;  // the sound from sample heldFrom on
    std::uint64_t heldFrom = 0;
    bool ended = false;
    std::size_t windows = 0;
    for (std::size_t first = 0; !ended || held.size() >= kBlockSamples;) {
        // Enough sound for the next stretches, their lead included.
        const std::uint64_t leadFrom = (first - std::min(first, kLeadWindows)) * kTakeHop;
        // Sound before the next lead is no longer needed. Erasing it keeps the buffer bounded
        // however long the sound is, and heldFrom moves along so that it still names the sample at
        // held[0].
        held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(
                                                    leadFrom - heldFrom, held.size())));
        heldFrom = std::max(heldFrom, leadFrom);
        const std::uint64_t wanted =
            (first + atOnce * kStretchWindows - 1) * kTakeHop + kBlockSamples - heldFrom;
        while (!ended && held.size() < wanted) {
            const std::size_t had = held.size();
            held.resize(wanted);
            const std::size_t got = pull(std::span(held).subspan(had));
            held.resize(had + got);
            // A pull that returns less than asked for marks the end of the sound, so a source must
            // fill the whole span until it has no more.
            ended = got < wanted - had;
        }
        const std::uint64_t end = heldFrom + held.size();
        // Counts the windows that fit whole from `first` on. If the sound ends exactly with that
        // window the result is 1, and two hops more make it 3. A tail too short for a window gets
        // no reading.
        const std::size_t available = end >= first * kTakeHop + kBlockSamples
                                          ? (end - kBlockSamples) / kTakeHop + 1 - first
                                          : 0;
        if (available == 0)
            break;
        // Rounded up, so a last partial stretch is analysed too: 250 windows in stretches of 100
        // make 3, the last with 50.
        const std::size_t stretches =
            std::min(atOnce, (available + kStretchWindows - 1) / kStretchWindows);
        std::vector<std::vector<PitchReading>> readings(stretches);
        std::vector<std::thread> helpers;
        auto analyse = [&](std::size_t s) {
            // Threads share `held` for reading, and each writes its own slot of `readings`, which
            // already has its full size. Neither vector may be resized before the joins.
            const std::size_t from = first + s * kStretchWindows;
            const std::size_t count = std::min(kStretchWindows, first + available - from);
            readings[s] = AnalyseStretch(held, heldFrom, freqOfA4, droneHz, from, count);
        };
        for (std::size_t s = 1; s < stretches; ++s)
            helpers.emplace_back(analyse, s);
        // The calling thread takes the first stretch itself, so one helper fewer is started.
        analyse(0);
        for (std::thread& helper : helpers)
            helper.join();
        // Delivered after the joins and in stretch order, so `each` sees rising sample positions
        // and needs no lock.
        for (const std::vector<PitchReading>& stretch : readings) {
            for (const PitchReading& reading : stretch)
                each(static_cast<std::uint64_t>(windows++) * kTakeHop, reading);
        }
        first = windows;
        // Once the sound has ended and its windows are delivered, the loop leaves without asking
        // afterStretches.
        if (ended && stretches * kStretchWindows >= available)
            break;
        if (afterStretches && !afterStretches())
            break;
    }
    return windows;
}

// The returned function carries its own read position, so a copy goes on separately from where it
// was copied. The samples are not copied and must outlive it. At the end it returns less than
// asked for, then 0, which stops the loop in AnalyseInBatches.
PullTakeSamples PullFromMemory(std::span<const std::int16_t> samples) {
    return [samples, at = std::size_t{0}](std::span<std::int16_t> out) mutable {
        const std::size_t n = std::min(out.size(), samples.size() - at);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin());
        at += n;
        return n;
    };
}

// FindTakeNotes with `atOnce` stretches side by side.
TakeNotes FindNotes(const PullTakeSamples& pull, const NoteSetup& setup, double droneHz,
                    const TakeProgress& progress, std::size_t atOnce) {
    NoteSetup kept = setup;
    // The whole contour is wanted at the end, whatever the caller's setup says.
    kept.keepContour = true;
    NoteTracker tracker(kept);
    TakeNotes take;
    take.reference = setup.reference;
    tracker.SetListeners({}, [&](const PlayedNote& note, std::span<const double> measuredHz) {
        // Indexed by note number, so the list grows to fit, and a repeated report for a note
        // replaces the earlier one.
        if (take.measuredHz.size() <= note.number)
            take.measuredHz.resize(note.number + 1);
        take.measuredHz[note.number].assign(measuredHz.begin(), measuredHz.end());
    });
    std::uint64_t samples = 0;
    // Counts samples as they are pulled, so the length also covers a tail too short for a window.
    const PullTakeSamples counted = [&](std::span<std::int16_t> out) {
        const std::size_t n = pull(out);
        samples += n;
        return n;
    };
    double heard = 0.0;
    AnalyseInBatches(
        counted, setup.reference.FreqOfA4(),
        [&](std::uint64_t firstSample, const PitchReading& reading) {
            tracker.Hear(static_cast<double>(firstSample) / kSampleRate, reading);
            // One hop past the start of the latest window, which is the time passed to `progress`.
            heard = static_cast<double>(firstSample + kTakeHop) / kSampleRate;
        },
        droneHz,
        progress ? std::function<bool()>([&] { return progress(tracker, heard); })
                 : std::function<bool()>(),
        atOnce);
    // Also reached when `progress` returned false, so a stopped run still returns what was found
    // so far. The results are read after this call.
    tracker.Finish();
    take.seconds = static_cast<double>(samples) / kSampleRate;
    take.notes = tracker.Notes();
    // Gives measuredHz one entry per note, empty where nothing was reported, so both lists share
    // an index.
    take.measuredHz.resize(take.notes.size());
    const PitchContour& contour = tracker.Contour();
    const std::span<const float> points = contour.Points(contour.FirstKept(), contour.End());
    // Copied because the span points into the tracker, which ends with this function.
    take.contourHz.assign(points.begin(), points.end());
    take.contourFirst = contour.FirstKept();
    return take;
}

}  // namespace

std::size_t AnalyseTake(const PullTakeSamples& pull, double freqOfA4,
                        const TakeReadingListener& each, double droneHz,
                        const std::function<bool()>& afterStretches) {
    return AnalyseInBatches(pull, freqOfA4, each, droneHz, afterStretches,
                            std::min(Cores(), kMostAtOnce));
}

// Collects the readings in window order. A sound shorter than one block gives an empty list.
std::vector<PitchReading> AnalyseTake(std::span<const std::int16_t> samples, double freqOfA4,
                                      double droneHz) {
    std::vector<PitchReading> readings;
    AnalyseInBatches(
        PullFromMemory(samples), freqOfA4,
        [&](std::uint64_t, const PitchReading& reading) { readings.push_back(reading); }, droneHz,
        {}, Cores());
    return readings;
}

TakeNotes FindTakeNotes(const PullTakeSamples& pull, const NoteSetup& setup, double droneHz,
                        const TakeProgress& progress) {
    return FindNotes(pull, setup, droneHz, progress, std::min(Cores(), kMostAtOnce));
}

TakeNotes FindTakeNotes(std::span<const std::int16_t> samples, const NoteSetup& setup,
                        double droneHz, const TakeProgress& progress) {
    return FindNotes(PullFromMemory(samples), setup, droneHz, progress, Cores());
}

}  // namespace tonvara
