#include "analysis/spectrum_analyzer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>

#include "analysis/block_transform.h"
#include "analysis/drone_filter.h"
#include "analysis/pitch_estimator.h"
#include "analysis/precision_estimator.h"
#include "music/note_table.h"
#include "music/pitch_reference.h"

namespace tonvara {
namespace {

constexpr double kMagnitudeScale = 4096.0;  // a bin-centred sine of amplitude A peaks near A
constexpr double kQuietLimit = 655.0;       // about 2 % of full scale: below it a bin learns
constexpr double kFloorRate = 0.005;        // share of a quiet bin's magnitude learned per pass
constexpr double kFloorKept = 0.995;        // share of the old floor kept
constexpr auto kIdleWait = std::chrono::milliseconds(10);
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

    // Worker-only pass state; the big arrays are allocated here, once.
    std::unique_ptr<SpectrumTransform> transform = std::make_unique<BlockTransform>();
    // One estimator per analysis mode, both built here so a change of mode allocates nothing.
    std::unique_ptr<FundamentalEstimator> classic = std::make_unique<PitchEstimator>();
    std::unique_ptr<FundamentalEstimator> precision = std::make_unique<PrecisionEstimator>();
    std::atomic<AnalysisMode> mode{AnalysisMode::Classic};
    std::atomic<double> droneHz{0.0};
    DroneFilter droneFilter;
    std::array<double, kBlockSamples> block{};  // taken from the handoff
    std::array<double, kBlockSamples> EstimatorWindow{};
    std::array<double, kSpectrumBins> heard{};  // magnitudes before the floor is removed
    std::array<double, kSpectrumBins> NoiseFloor{};
    std::array<double, kSpectrumBins> magnitude{};  // the pass's spectrum, floor removed
    PitchReading working;
    std::atomic<bool> clearWorking{false};  // set by ClearReading, taken by the next pass
    // Where the block after the last analysed one starts: RunPass's next block, and the
    // position a cleared reading is published at.
    std::atomic<std::uint64_t> nextSample{0};
    std::atomic<std::uint64_t> passes{0};

    std::atomic<bool> running{false};
    std::mutex exitMutex;
    std::condition_variable exitCv;
    bool workerAlive = false;  // from start until the worker's last step, detached or not

    void RunPass(std::span<const double, kBlockSamples> samples, std::uint64_t firstSample);
    void LearnFloor();
    bool RunPendingPass(std::chrono::milliseconds wait);
    void WorkerLoop();
};

void SpectrumAnalyzer::Core::RunPass(std::span<const double, kBlockSamples> samples,
                                     std::uint64_t firstSample) {
    // The whole pass works on the table and the mode current now, whatever either becomes
    // meanwhile.
    const std::shared_ptr<const NoteTable> notes = reference.CurrentTable();
    if (clearWorking.exchange(false))
        working = PitchReading{};
    const AnalysisMode passMode = mode.load();
    std::ranges::copy(samples, EstimatorWindow.begin());
    if (const double drone = droneHz.load(); drone > 0.0)
        droneFilter.Remove(drone, firstSample, EstimatorWindow);
    const TransformBins bins = transform->Forward(EstimatorWindow);

    for (std::size_t k = 0; k < kSpectrumBins; ++k) {
        const double re = bins[k].real(), im = bins[k].imag();
        heard[k] = std::sqrt(re * re + im * im) / kMagnitudeScale;
    }
    // The classic analysis learns from every pass before it reads; the precision analysis only
    // afterwards, and only from a pass that heard no note, so a held note never becomes floor.
    if (passMode == AnalysisMode::Classic)
        LearnFloor();
    for (std::size_t k = 0; k < kSpectrumBins; ++k)
        magnitude[k] = std::max(heard[k] - NoiseFloor[k], 0.0);

    FundamentalEstimator& estimator = passMode == AnalysisMode::Precision ? *precision : *classic;
    working.mode = passMode;
    working.hasPitch = true;
    working.vibratoRateHz = 0.0;
    working.vibratoWidthCents = 0.0;
    const double f0 = estimator.EstimateFundamental(
        *notes, {bins, magnitude, EstimatorWindow, static_cast<double>(firstSample) / kSampleRate},
        working);
    if (passMode == AnalysisMode::Precision && !working.hasPitch)
        LearnFloor();
    std::shift_left(working.history.begin(), working.history.end(), 1);
    working.history.back() = f0;
    working.noteIndex = working.hasPitch ? notes->FrequencyToNoteIndex(f0) : kNoNote;
    nextSample.store(firstSample + kBlockSamples);
    bus.Publish(firstSample, magnitude, working);
    passes.fetch_add(1);
}

void SpectrumAnalyzer::Core::LearnFloor() {
    // A bin learns its floor only while quiet; a bin carrying a note keeps its old floor.
    for (std::size_t k = 0; k < kSpectrumBins; ++k) {
        const double learned = kFloorRate * heard[k] + kFloorKept * NoiseFloor[k];
        NoiseFloor[k] = heard[k] < kQuietLimit ? learned : NoiseFloor[k];
    }
}

bool SpectrumAnalyzer::Core::RunPendingPass(std::chrono::milliseconds wait) {
    // A time-out is no error: the caller only re-checks whether to go on.
    if (!handoff.WaitForBlock(wait))
        return false;
    const std::uint64_t firstSample = handoff.Take(block);
    RunPass(block, firstSample);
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

double SpectrumAnalyzer::DroneHz() const {
    return core_->droneHz.load();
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

void SpectrumAnalyzer::RunPass(std::span<const double, kBlockSamples> samples,
                               std::optional<std::uint64_t> firstSample) {
    core_->RunPass(samples, firstSample.value_or(core_->nextSample.load()));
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
    core_->clearWorking.store(true);
    PitchReading cleared;
    cleared.hasPitch = false;
    core_->bus.Publish(core_->nextSample.load(), kNoSpectrum, cleared);
}

}  // namespace tonvara
