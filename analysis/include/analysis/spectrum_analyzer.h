#pragma once
// The analysis worker: one background thread that wakes for each window handed over by sample
// intake and runs the pass of each analysis that reads it (WindowAnalysis: transform, noise
// floor, estimator): the classic one on every block, the precision one on every window that
// shows something new. The pass of the analysis mode current is published on the pass bus,
// whence every listener hears of it; each published pass also carries the precision readings
// made since the one before, so the practice model hears the precision analysis whichever the
// display shows. The worker adds only the thread, the hand-over from intake and the publishing;
// the pass itself is the same plain function the headless modes call.
//
// Reference and mode: each step takes the whole note table current at its start from the
// PitchReference it was given, and the analysis mode current at its start, so a change of A4 or of
// the mode while it runs affects only the next step. Each analysis keeps its own noise floor and
// history and runs all the time, so a change of mode shows the other one as it would have been.
//
// Publication: each pass goes out whole (number, audio position, spectrum and reading of the
// same block) on the pass bus, which never makes the worker wait for a listener; a reader on any
// thread may also copy the latest pass. A pass allocates nothing.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <thread>

#include "analysis/analysis_handoff.h"
#include "analysis/analysis_mode.h"
#include "analysis/analysis_sizes.h"
#include "analysis/pass_bus.h"
#include "analysis/pitch_reading.h"
#include "music/note_table.h"
#include "music/pitch_reference.h"

namespace tonvara {

class SpectrumAnalyzer {
  public:
    // reference: where each pass takes its note table; it must outlive the analyser's worker.
    // toListeners: where the pass bus calls its listeners (the UI loop); without one, passes
    // are only there to copy.
    explicit SpectrumAnalyzer(const PitchReference& reference, PassBus::Executor toListeners = {});
    ~SpectrumAnalyzer();  // stops the worker if it still runs
    SpectrumAnalyzer(const SpectrumAnalyzer&) = delete;
    SpectrumAnalyzer& operator=(const SpectrumAnalyzer&) = delete;

    // UI thread, once per run, as capture starts: clears the spectrum and starts the worker
    // (below the caller's scheduling priority). False when the thread cannot be created; the
    // analysis then does not run.
    bool StartAnalyzer();
    // UI thread, at exit. An idle worker ends within about 10 ms, a busy one after its pass.
    // A worker that has not ended within `limit` is detached, never cancelled: it keeps its own
    // state alive and the exit proceeds without it.
    void StopAnalyzer(std::chrono::milliseconds limit = std::chrono::milliseconds(5000));
    bool IsRunning() const;

    // Any thread: how the next passes read the pitch, with which estimator and when the noise
    // floor learns (classic until set).
    void SetAnalysisMode(AnalysisMode mode);
    AnalysisMode Mode() const;

    // Any thread: the fundamental in Hz of the drone the program sounds, 0 for none. From the
    // next pass on, a block that holds a played note besides the drone is read without it.
    void SetDroneHz(double hz);

    // Where intake publishes blocks for the worker.
    AnalysisHandoff& Handoff();

    // The worker's step, on the calling thread: waits up to `wait` for a window published to
    // Handoff() and runs the passes that read it. False when none came. Only while the worker is
    // not running.
    bool RunPendingPass(std::chrono::milliseconds wait = std::chrono::milliseconds(0));

    // Where every pass is published; listeners subscribe here.
    PassBus& Passes();

    // Any thread: copies of the latest published pass, both from the same block: its spectrum
    // (magnitudes in sample units, noise floor removed, never negative; bin k stands for
    // k * 44100 / 32768 Hz) and its reading.
    void ReadPass(std::span<double, kSpectrumBins> spectrum, PitchReading& reading) const;
    // Any thread: the spectrum alone, or the reading alone, of the latest published pass.
    void ReadSpectrum(std::span<double, kSpectrumBins> out) const;
    PitchReading ReadPitchReading() const;
    // UI thread, while no blocks come (capture has lost its sound server): publishes a pass with
    // an empty spectrum and a reading without a pitch, so every listener drops what it showed.
    // The next pass starts from an empty history.
    void ClearReading();
    // Any thread: number of passes the analysis has published since construction (a cleared
    // reading is published but not counted).
    std::uint64_t PassCount() const;

  private:
    struct Core;
    std::shared_ptr<Core> core_;  // shared with the worker so a detached worker stays safe
    std::thread worker_;
};

}  // namespace tonvara
