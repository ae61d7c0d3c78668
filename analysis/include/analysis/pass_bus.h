#pragma once
// Where analysis passes are published, and where any number of listeners hear of them.
//
// The publisher (the analysis worker, or the UI thread clearing the reading) copies each pass
// into one of a few held slots and never waits for a listener. Listeners are called on the
// listeners' thread (the UI thread), through the executor the bus was given: each gets every
// pass published after it subscribed, once, in order of their numbers, and all listeners get
// a pass before any gets the next. A listener thread that falls more than kHeldPasses passes
// behind loses the oldest ones; its listeners still get the latest, and the gap in the
// numbers says how many were lost. A pass costs one posted task at most, and none while a
// delivery is already waiting; neither the pass nor its delivery allocates.
//
// Subscribe, cancel and delivery happen on the listeners' thread; Publish and the copies of
// the latest pass on any thread.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "analysis/analysis_pass.h"
#include "analysis/analysis_sizes.h"
#include "analysis/pitch_reading.h"

namespace tonvara {

struct PassBusState;

// Ends a listener's subscription when cancelled or destroyed; the listener is not called
// afterwards. Safe to outlive the bus.
class PassSubscription {
  public:
    PassSubscription() = default;
    PassSubscription(PassSubscription&& other) noexcept;
    PassSubscription& operator=(PassSubscription&& other) noexcept;
    PassSubscription(const PassSubscription&) = delete;
    PassSubscription& operator=(const PassSubscription&) = delete;
    ~PassSubscription();

    // The listeners' thread; also from inside a listener, its own or another's.
    void Cancel();

  private:
    friend class PassBus;
    PassSubscription(PassBusState* state, std::uint64_t id);

    PassBusState* state_ = nullptr;
    std::uint64_t id_ = 0;
};

class PassBus {
  public:
    // Runs a task on the listeners' thread, never inside the call: the same shape as a device's
    // notice executor, so the UI notice loop serves both.
    using Executor = std::function<void(std::function<void()>)>;
    // Called on the listeners' thread; the pass's spectrum is valid only during the call. A
    // listener must not start a nested event loop: later passes wait until it returns.
    using Listener = std::function<void(const AnalysisPass&)>;

    // How many of the latest passes the bus holds for listeners that have not had them yet.
    static constexpr std::size_t kHeldPasses = 8;

    // toListeners: where listeners are called; without one, passes are only kept for copying.
    explicit PassBus(Executor toListeners = {});
    ~PassBus();
    PassBus(const PassBus&) = delete;
    PassBus& operator=(const PassBus&) = delete;

    // Any thread: publishes the next pass, of audio from `source`, and returns its number. It
    // carries the precision readings given (the newest kHeldPrecisionReadings of them).
    std::uint64_t Publish(std::uint64_t firstSample,
                          std::span<const double, kSpectrumBins> spectrum,
                          const PitchReading& reading,
                          std::span<const PrecisionReading> precisionReadings = {},
                          AudioSource source = AudioSource::Microphone);

    // Any thread: copies of the latest pass, spectrum and reading of the same one (before any
    // pass: an empty spectrum and a reading without a pitch), and its number (0 before any).
    void CopyLatest(std::span<double, kSpectrumBins> spectrum, PitchReading& reading) const;
    void CopyLatestSpectrum(std::span<double, kSpectrumBins> spectrum) const;
    PitchReading LatestReading() const;
    std::uint64_t LatestNumber() const;

    // The listeners' thread: the listener gets every pass published from now on.
    [[nodiscard]] PassSubscription Subscribe(Listener listener);

  private:
    PassBusState* state_;
};

}  // namespace tonvara
