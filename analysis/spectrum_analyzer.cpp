#include "analysis/spectrum_analyzer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <system_error>

#include "analysis/block_transform.h"
#include "analysis/note_table.h"
#include "analysis/pitch_estimator.h"
#include "analysis/precision_estimator.h"

namespace tonvara {
namespace {

constexpr double kMagnitudeScale = 4096.0;  // a bin-centred sine of amplitude A peaks near A
constexpr double kQuietLimit = 655.0;       // about 2 % of full scale: below it a bin learns
constexpr double kFloorRate = 0.005;        // share of a quiet bin's magnitude learned per pass
constexpr double kFloorKept = 0.995;        // share of the old floor kept
constexpr auto kIdleWait = std::chrono::milliseconds(10);
constexpr int kWorkerNiceStep = 5;  // below the UI thread, which keeps the default

}  // namespace

// Everything the worker touches, shared so that a detached worker never outlives its state.
struct SpectrumAnalyzer::Core {
    explicit Core(const CDoreme& reference) : reference(reference) {}

    const CDoreme& reference;
    AnalysisHandoff handoff;

    // Worker-only pass state; the big arrays are allocated here, once.
    std::unique_ptr<SpectrumTransform> transform = std::make_unique<BlockTransform>();
    // One estimator per analysis mode, both built here so a change of mode allocates nothing.
    std::unique_ptr<FundamentalEstimator> classic = std::make_unique<PitchEstimator>();
    std::unique_ptr<FundamentalEstimator> precision = std::make_unique<PrecisionEstimator>();
    std::atomic<AnalysisMode> mode{AnalysisMode::Classic};
    std::array<double, kBlockSamples> block{};  // taken from the handoff
    std::array<double, kBlockSamples> EstimatorWindow{};
    std::array<double, kSpectrumBins> heard{};  // magnitudes before the floor is removed
    std::array<double, kSpectrumBins> NoiseFloor{};
    PitchReading working;
    std::atomic<bool> clearWorking{false};  // set by ClearReading, taken by the next pass

    // Published results: the worker fills spectra[1 - front] unlocked, then swaps it to the
    // front and stores the pass's reading beside it under the lock.
    mutable std::mutex publishMutex;
    std::array<std::array<double, kSpectrumBins>, 2> spectra{};
    int front = 0;
    // Nothing to show until a pass has analysed real audio: the default reading, A4 at 0 cents,
    // once showed as a perfect green note when no sound had been heard at all.
    PitchReading published = [] {
        PitchReading none;
        none.hasPitch = false;
        return none;
    }();
    std::atomic<std::uint64_t> passes{0};

    // Receiver registration and the wait for its acknowledgement.
    std::mutex receiverMutex;
    std::condition_variable receiverCv;
    SpectrumReceiver* receiver = nullptr;
    bool awaitingAck = false;
    bool inCall = false;  // PostSpectrumReady() is running

    std::atomic<bool> running{false};
    std::mutex exitMutex;
    std::condition_variable exitCv;
    bool workerAlive = false;  // from start until the worker's last step, detached or not

    void RunPass(std::span<const double, kBlockSamples> samples);
    void LearnFloor();
    bool RunPendingPass(std::chrono::milliseconds wait);
    void NotifyReceiver();
    void WorkerLoop();
    void Wake();
};

void SpectrumAnalyzer::Core::RunPass(std::span<const double, kBlockSamples> samples) {
    // The whole pass works on the table and the mode current now, whatever either becomes
    // meanwhile.
    const std::shared_ptr<const NoteTable> notes = reference.CurrentTable();
    if (clearWorking.exchange(false))
        working = PitchReading{};
    const AnalysisMode passMode = mode.load();
    std::ranges::copy(samples, EstimatorWindow.begin());
    const TransformBins bins = transform->Forward(EstimatorWindow);

    for (std::size_t k = 0; k < kSpectrumBins; ++k) {
        const double re = bins[k].real(), im = bins[k].imag();
        heard[k] = std::sqrt(re * re + im * im) / kMagnitudeScale;
    }
    // The classic analysis learns from every pass before it reads; the precision analysis only
    // afterwards, and only from a pass that heard no note, so a held note never becomes floor.
    if (passMode == AnalysisMode::Classic)
        LearnFloor();
    std::array<double, kSpectrumBins>& magnitude = spectra[1 - front];
    for (std::size_t k = 0; k < kSpectrumBins; ++k)
        magnitude[k] = std::max(heard[k] - NoiseFloor[k], 0.0);

    FundamentalEstimator& estimator = passMode == AnalysisMode::Precision ? *precision : *classic;
    working.mode = passMode;
    working.hasPitch = true;
    working.vibratoRateHz = 0.0;
    working.vibratoWidthCents = 0.0;
    const double f0 =
        estimator.EstimateFundamental(*notes, {bins, magnitude, EstimatorWindow}, working);
    if (passMode == AnalysisMode::Precision && !working.hasPitch)
        LearnFloor();
    std::shift_left(working.history.begin(), working.history.end(), 1);
    working.history.back() = f0;
    working.noteIndex = working.hasPitch ? notes->FrequencyToNoteIndex(f0) : kNoNote;
    {
        std::lock_guard lock(publishMutex);
        front = 1 - front;
        published = working;
    }
    // Told once spectrum and reading are both out, so its repaint shows one pass; the pass
    // counts as done when the receiver has had it.
    NotifyReceiver();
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
    handoff.Take(block);
    RunPass(block);
    return true;
}

void SpectrumAnalyzer::Core::NotifyReceiver() {
    std::unique_lock lock(receiverMutex);
    SpectrumReceiver* notified = receiver;
    if (!notified)
        return;
    awaitingAck = true;
    // The call is made unlocked so that a stop never waits for it; a withdrawal waits until it
    // has returned, so the receiver cannot be freed during the call.
    inCall = true;
    lock.unlock();
    notified->PostSpectrumReady();
    lock.lock();
    inCall = false;
    receiverCv.notify_all();
    receiverCv.wait(lock, [&] { return !awaitingAck || receiver != notified || !running; });
    awaitingAck = false;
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

void SpectrumAnalyzer::Core::Wake() {
    std::lock_guard lock(receiverMutex);
    receiverCv.notify_all();
}

SpectrumAnalyzer::SpectrumAnalyzer(const CDoreme& reference)
    : core_(std::make_shared<Core>(reference)) {}

SpectrumAnalyzer::~SpectrumAnalyzer() {
    StopAnalyzer();
}

bool SpectrumAnalyzer::StartAnalyzer() {
    std::lock_guard exitLock(core_->exitMutex);
    // Started already, or a detached worker still holds the state.
    if (core_->workerAlive)
        return worker_.joinable();
    {
        std::lock_guard lock(core_->publishMutex);
        for (auto& spectrum : core_->spectra)
            spectrum.fill(0.0);
    }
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
    core_->Wake();  // a worker waiting for its receiver goes on at once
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

AnalysisMode SpectrumAnalyzer::Mode() const {
    return core_->mode.load();
}

bool SpectrumAnalyzer::IsRunning() const {
    return worker_.joinable();
}

AnalysisHandoff& SpectrumAnalyzer::Handoff() {
    return core_->handoff;
}

void SpectrumAnalyzer::RunPass(std::span<const double, kBlockSamples> samples) {
    core_->RunPass(samples);
}

void SpectrumAnalyzer::ReadPass(std::span<double, kSpectrumBins> spectrum,
                                PitchReading& reading) const {
    std::lock_guard lock(core_->publishMutex);
    std::ranges::copy(core_->spectra[core_->front], spectrum.begin());
    reading = core_->published;
}

void SpectrumAnalyzer::ReadSpectrum(std::span<double, kSpectrumBins> out) const {
    std::lock_guard lock(core_->publishMutex);
    std::ranges::copy(core_->spectra[core_->front], out.begin());
}

PitchReading SpectrumAnalyzer::ReadPitchReading() const {
    std::lock_guard lock(core_->publishMutex);
    return core_->published;
}

bool SpectrumAnalyzer::RunPendingPass(std::chrono::milliseconds wait) {
    return core_->RunPendingPass(wait);
}

std::uint64_t SpectrumAnalyzer::PassCount() const {
    return core_->passes.load();
}

void SpectrumAnalyzer::RegisterSpectrumReceiver(SpectrumReceiver* receiver) {
    std::unique_lock lock(core_->receiverMutex);
    core_->receiverCv.wait(lock, [&] { return !core_->inCall; });
    core_->receiver = receiver;
    core_->receiverCv.notify_all();
}

void SpectrumAnalyzer::ClearReading() {
    {
        std::lock_guard lock(core_->publishMutex);
        core_->spectra[core_->front].fill(0.0);
        core_->published = PitchReading{};
        core_->published.hasPitch = false;
    }
    core_->clearWorking.store(true);
    SpectrumReceiver* receiver = nullptr;
    {
        std::lock_guard lock(core_->receiverMutex);
        receiver = core_->receiver;
    }
    // Registration and withdrawal happen on this thread too, so the receiver is still there.
    if (receiver)
        receiver->PostSpectrumReady();
}

void SpectrumAnalyzer::AcknowledgeSpectrum() {
    std::lock_guard lock(core_->receiverMutex);
    core_->awaitingAck = false;
    core_->receiverCv.notify_all();
}

}  // namespace tonvara
