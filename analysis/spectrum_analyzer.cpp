#include "analysis/spectrum_analyzer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>

#include "analysis/window_analysis.h"
#include "music/note_table.h"
#include "music/pitch_reference.h"

namespace tonvara {
namespace {

// A stop request wakes the worker itself; the time-out only guards against a lost wake-up, so
// an idle worker does not wake a hundred times a second for nothing.
constexpr auto kIdleWait = std::chrono::milliseconds(1000);
constexpr int kWorkerNiceStep = 5;  // below the UI thread, which keeps the default

// What a cleared reading shows.
const std::array<double, kSpectrumBins> kNoSpectrum{};

}  // namespace

// Everything the worker touches, shared so that a detached worker never outlives its state.
struct SpectrumAnalyzer::Core {
    Core(const PitchReference& reference, PassBus::Executor toListeners)
        : reference(reference), bus(std::move(toListeners)) {}

    const PitchReference& reference;
    AnalysisHandoff handoff;
    PassBus bus;

    // Worker-only: the pass of each analysis, both built here and both run on what intake
    // hands over, whichever the display shows: the practice model always takes the precision
    // readings, and a change of mode finds the other analysis's floor and history current.
    WindowAnalysis classic{AnalysisMode::Classic};
    WindowAnalysis precision{AnalysisMode::Precision};
    std::atomic<AnalysisMode> mode{AnalysisMode::Classic};
    std::atomic<double> droneHz{0.0};
    std::array<double, kBlockSamples> block{};   // the classic analysis's, from the handoff
    std::array<double, kBlockSamples> window{};  // the precision analysis's
    // The precision readings not yet published, oldest first.
    std::array<PrecisionReading, kHeldPrecisionReadings> unpublished{};
    std::size_t unpublishedCount = 0;
    // The precision analysis's last pass, shown again for a window held still; its spectrum
    // stays valid until the precision analysis reads again.
    std::optional<AnalysisPass> lastPrecision;
    std::atomic<bool> clearReading{false};  // set by ClearReading, taken by the next step
    // Where the block after the last analysed one starts: the position a cleared reading is
    // published at.
    std::atomic<std::uint64_t> nextSample{0};
    std::atomic<std::uint64_t> passes{0};

    std::atomic<bool> running{false};
    std::mutex exitMutex;
    std::condition_variable exitCv;
    bool workerAlive = false;  // from start until the worker's last step, detached or not

    void RunPasses(const TakenWindows& taken);
    void KeepPrecisionReading(const AnalysisPass& pass);
    void Publish(const AnalysisPass& pass);
    bool RunPendingPass(std::chrono::milliseconds wait);
    void WorkerLoop();
};

void SpectrumAnalyzer::Core::RunPasses(const TakenWindows& taken) {
    // Both passes work on the table and the mode current now, whatever either becomes
    // meanwhile.
    const std::shared_ptr<const NoteTable> notes = reference.CurrentTable();
    if (clearReading.exchange(false)) {
        classic.ForgetReading();
        precision.ForgetReading();
        unpublishedCount = 0;
        lastPrecision.reset();
    }
    const AnalysisMode shown = mode.load();
    const double drone = droneHz.load();
    // At a block's end both read the same samples; the precision reading goes out with the
    // classic pass of its block.
    if (taken.precision) {
        AnalysisPass pass =
            precision.Analyse(window, *taken.precision, *notes, drone, taken.precisionOwnSound);
        pass.source = taken.precisionSource;
        KeepPrecisionReading(pass);
        lastPrecision = pass;
        if (shown == AnalysisMode::Precision)
            Publish(pass);
    } else if (taken.heldStill && lastPrecision && shown == AnalysisMode::Precision) {
        // Nothing new is heard: no reading for the practice model, the last one on show.
        AnalysisPass again = *lastPrecision;
        again.firstSample = *taken.heldStill;
        unpublishedCount = 0;
        Publish(again);
    }
    if (taken.classic) {
        AnalysisPass pass =
            classic.Analyse(block, *taken.classic, *notes, drone, taken.classicOwnSound);
        pass.source = taken.classicSource;
        if (shown == AnalysisMode::Classic)
            Publish(pass);
    }
}

void SpectrumAnalyzer::Core::KeepPrecisionReading(const AnalysisPass& pass) {
    // Only passes lost on the way leave more than a slot holds; the oldest go.
    if (unpublishedCount == unpublished.size()) {
        std::shift_left(unpublished.begin(), unpublished.end(), 1);
        --unpublishedCount;
    }
    unpublished[unpublishedCount++] = {pass.firstSample, pass.reading};
}

void SpectrumAnalyzer::Core::Publish(const AnalysisPass& pass) {
    nextSample.store(pass.firstSample + kBlockSamples);
    bus.Publish(pass.firstSample, pass.spectrum, pass.reading,
                std::span(unpublished.data(), unpublishedCount), pass.source);
    unpublishedCount = 0;
    passes.fetch_add(1);
}

bool SpectrumAnalyzer::Core::RunPendingPass(std::chrono::milliseconds wait) {
    // A time-out is no error: the caller only re-checks whether to go on.
    if (!handoff.WaitForWindow(wait))
        return false;
    RunPasses(handoff.Take(block, window));
    return true;
}

void SpectrumAnalyzer::Core::WorkerLoop() {
    // Threads have their own nice value on Linux; raising ours keeps the UI thread ahead on a
    // single core without yielding at every step of the transform.
    const int tid = static_cast<int>(gettid());
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, tid);
    if (errno == 0)
        setpriority(PRIO_PROCESS, tid, nice + kWorkerNiceStep);

    while (running.load())
        RunPendingPass(kIdleWait);
    std::lock_guard lock(exitMutex);
    workerAlive = false;
    exitCv.notify_all();
}

SpectrumAnalyzer::SpectrumAnalyzer(const PitchReference& reference, PassBus::Executor toListeners)
    : core_(std::make_shared<Core>(reference, std::move(toListeners))) {}

SpectrumAnalyzer::~SpectrumAnalyzer() {
    StopAnalyzer();
}

bool SpectrumAnalyzer::StartAnalyzer() {
    std::lock_guard exitLock(core_->exitMutex);
    // Started already, or a detached worker still holds the state.
    if (core_->workerAlive)
        return worker_.joinable();
    core_->running.store(true);
    try {
        worker_ = std::thread([core = core_] { core->WorkerLoop(); });
    } catch (const std::system_error&) {
        core_->running.store(false);
        return false;
    }
    core_->workerAlive = true;
    return true;
}

void SpectrumAnalyzer::StopAnalyzer(std::chrono::milliseconds limit) {
    if (!worker_.joinable())
        return;
    core_->running.store(false);
    core_->handoff.WakeWorker();
    std::unique_lock lock(core_->exitMutex);
    if (core_->exitCv.wait_for(lock, limit, [&] { return !core_->workerAlive; })) {
        lock.unlock();
        worker_.join();
    } else {
        // Cancelling a thread is unsafe here; the worker holds its own reference to the core,
        // so it may still finish on its own or end with the process.
        lock.unlock();
        worker_.detach();
    }
}

void SpectrumAnalyzer::SetAnalysisMode(AnalysisMode mode) {
    core_->mode.store(mode);
}

void SpectrumAnalyzer::SetDroneHz(double hz) {
    core_->droneHz.store(hz > 0.0 ? hz : 0.0);
}

AnalysisMode SpectrumAnalyzer::Mode() const {
    return core_->mode.load();
}

bool SpectrumAnalyzer::IsRunning() const {
    return worker_.joinable();
}

AnalysisHandoff& SpectrumAnalyzer::Handoff() {
    return core_->handoff;
}

PassBus& SpectrumAnalyzer::Passes() {
    return core_->bus;
}

void SpectrumAnalyzer::ReadPass(std::span<double, kSpectrumBins> spectrum,
                                PitchReading& reading) const {
    core_->bus.CopyLatest(spectrum, reading);
}

void SpectrumAnalyzer::ReadSpectrum(std::span<double, kSpectrumBins> out) const {
    core_->bus.CopyLatestSpectrum(out);
}

PitchReading SpectrumAnalyzer::ReadPitchReading() const {
    return core_->bus.LatestReading();
}

bool SpectrumAnalyzer::RunPendingPass(std::chrono::milliseconds wait) {
    return core_->RunPendingPass(wait);
}

std::uint64_t SpectrumAnalyzer::PassCount() const {
    return core_->passes.load();
}

void SpectrumAnalyzer::ClearReading() {
    core_->clearReading.store(true);
    PitchReading cleared;
    cleared.hasPitch = false;
    cleared.levelDb.fill(kSilentLevelDb);
    cleared.brightDb.fill(kSilentLevelDb);
    // The practice model hears that nothing is heard, too.
    PrecisionReading nothing{core_->nextSample.load(), cleared};
    nothing.reading.mode = AnalysisMode::Precision;
    core_->bus.Publish(nothing.firstSample, kNoSpectrum, cleared, std::span(&nothing, 1));
}

}  // namespace tonvara
