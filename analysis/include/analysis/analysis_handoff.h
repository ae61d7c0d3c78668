#pragma once
// The newest windows handed from sample intake (UI thread) to the analysis worker: the newest
// block for the classic analysis and the newest window for the precision analysis, each with
// where it starts in the audio intake took in. A window published while the worker is busy
// overwrites the one of its kind before, so the worker always analyses the newest and at most
// one wake-up is pending.

#include <array>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>

#include "analysis/analysis_sizes.h"
#include "analysis/audio_source.h"
#include "analysis/auto_reset_event.h"

namespace tonvara {

// Which analyses read a window: the classic one reads whole blocks, the precision one every
// window that shows something new.
struct WindowReaders {
    bool classic = true;
    bool precision = true;
};

// Where the windows taken start, for each analysis that had one waiting, and what they hold.
struct TakenWindows {
    std::optional<std::uint64_t> classic;
    std::optional<std::uint64_t> precision;
    AudioSource classicSource = AudioSource::Microphone;
    AudioSource precisionSource = AudioSource::Microphone;
};

class AnalysisHandoff {
  public:
    // Intake, UI thread: copies the window in for each of its readers under the mutex, then
    // signals the worker. firstSample: the window's start, in samples; source: what it holds,
    // which the passes that read it carry.
    void Publish(std::span<const double, kBlockSamples> window, std::uint64_t firstSample = 0,
                 WindowReaders readers = {}, AudioSource source = AudioSource::Microphone);

    // Worker: waits up to timeout for a published window; false on time-out.
    bool WaitForWindow(std::chrono::milliseconds timeout);
    // Worker: copies out the newest window waiting for each analysis under the mutex.
    TakenWindows Take(std::span<double, kBlockSamples> classic,
                      std::span<double, kBlockSamples> precision);

  private:
    struct Waiting {
        std::array<double, kBlockSamples> window{};
        std::uint64_t start = 0;
        AudioSource source = AudioSource::Microphone;
        bool pending = false;
    };
    Waiting classic_;
    Waiting precision_;
    std::mutex mutex_;
    AutoResetEvent wake_;
};

}  // namespace tonvara
