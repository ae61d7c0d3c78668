/*
 * Finds the notes of a take on a worker thread that starts with the object. The worker reads the
 * samples from a path unless it was given them, then publishes partial results and a final one
 * into a single snapshot, which the owner polls with TakeNews. One mutex guards the samples, the
 * snapshot and its news flag; the stop flag is read without relying on it.
 */
#include "ui/review/take_analysis_run.h"

#include "notes/take_notes.h"
#include "player/analysis_sample_stream.h"

namespace tonvara {

TakeAnalysisRun::TakeAnalysisRun(TakeSamples samples, const DegreeReference& reference)
    : reference_(reference), samples_(std::move(samples)) {
    Start({});
}

TakeAnalysisRun::TakeAnalysisRun(std::string path, const DegreeReference& reference)
    : reference_(reference), path_(path) {
    Start(std::move(path));
}

std::unique_ptr<TakeAnalysisRun> TakeAnalysisRun::Again(const DegreeReference& reference) const {
    // Null while the file is still being read or after a failed read; the new run then reads the
    // path itself.
    if (TakeSamples samples = Samples())
        return std::make_unique<TakeAnalysisRun>(std::move(samples), reference);
    return std::make_unique<TakeAnalysisRun>(path_, reference);
}

void TakeAnalysisRun::Start(std::string path) {
    thread_ = std::thread([this, path = std::move(path)]() mutable { Run(std::move(path)); });
}

TakeAnalysisRun::~TakeAnalysisRun() {
    // Must precede the join, or the destructor would wait without having asked the analysis to
    // stop.
    stop_ = true;
    Wait();
}

void TakeAnalysisRun::Wait() {
    // False after the first join, so the destructor can follow an earlier Wait.
    if (thread_.joinable())
        thread_.join();
}

TakeSamples TakeAnalysisRun::Samples() const {
    std::lock_guard hold(lock_);
    return samples_;
}

bool TakeAnalysisRun::TakeNews(TakeSnapshot& into) {
    std::lock_guard hold(lock_);
    if (!news_)
        return false;
    into = latest_;
    // Cleared under the same lock as the copy, so a later snapshot raises it again; snapshots
    // published between two polls collapse into the newest.
    news_ = false;
    return true;
}

void TakeAnalysisRun::Run(std::string path) {
    TakeSamples samples = Samples();
    if (!samples) {
        std::string error, note;
        // Read before taking the lock, so polling isn't held up by the file.
        auto read = ReadAnalysisSamples(path, error, note);
        std::lock_guard hold(lock_);
        if (!read) {
            latest_.error = error;
            latest_.done = true;
            news_ = true;
            return;
        }
        // Shared before the analysis begins, so Again can reuse the samples while this run is
        // still working.
        samples_ = samples = std::make_shared<const std::vector<std::int16_t>>(std::move(*read));
    }
    const TakeNotes take = FindTakeNotes(*samples, {.reference = reference_}, 0.0,
                                         [this](const NoteTracker& tracker, double heardSeconds) {
                                             const PitchContour& contour = tracker.Contour();
                                             const std::span<const float> points =
                                                 contour.Points(contour.FirstKept(), contour.End());
                                             std::lock_guard hold(lock_);
                                             latest_.notes = tracker.Notes();
                                             latest_.contourHz.assign(points.begin(), points.end());
                                             latest_.contourFirst = contour.FirstKept();
                                             latest_.heardSeconds = heardSeconds;
                                             news_ = true;
                                             // False once the destructor has set the flag.
                                             return !stop_.load();
                                         });
    std::lock_guard hold(lock_);
    latest_.notes = take.notes;
    latest_.contourHz = take.contourHz;
    latest_.contourFirst = take.contourFirst;
    latest_.heardSeconds = take.seconds;
    latest_.done = true;
    news_ = true;
}

}  // namespace tonvara
