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
// window that shows something new. A window that holds nothing new (a paused file's, the same
// again and again) is no window for the precision analysis, which would take its sameness for
// a note that stopped moving: `heldStill` asks the worker to show the precision reading it made
// last, of where the sound stands, once more instead.
struct WindowReaders {
    bool classic = true;
    bool precision = true;
    bool heldStill = false;
};

// Where the windows taken start, for each analysis that had one waiting, and what they hold; and
// where the still window that asked for the last precision reading again starts.
struct TakenWindows {
    std::optional<std::uint64_t> classic;
    std::optional<std::uint64_t> precision;
    AudioSource classicSource = AudioSource::Microphone;
    AudioSource precisionSource = AudioSource::Microphone;
    // Whether the window held the program's own sound (see PitchReading::heardOwnSound).
    bool classicOwnSound = false;
    bool precisionOwnSound = false;
    std::optional<std::uint64_t> heldStill;
};

class AnalysisHandoff {
  public:
    // Intake, UI thread: copies the window in for each of its readers under the mutex, then
    // signals the worker. firstSample: the window's start, in samples; source: what it holds,
    // which the passes that read it carry; ownSound: whether it holds the program's own sound.
    void Publish(std::span<const double, kBlockSamples> window, std::uint64_t firstSample = 0,
                 WindowReaders readers = {}, AudioSource source = AudioSource::Microphone,
                 bool ownSound = false);

    // Any thread: wakes a waiting worker with no window, so it sees at once that it should stop.
    void WakeWorker() { wake_.Signal(); }
    // Worker: waits up to timeout for a published window (or WakeWorker); false on time-out.
    bool WaitForWindow(std::chrono::milliseconds timeout);
    // Worker: copies out the newest window waiting for each analysis under the mutex.
    TakenWindows Take(std::span<double, kBlockSamples> classic,
                      std::span<double, kBlockSamples> precision);

  private:
    struct Waiting {
        std::array<double, kBlockSamples> window{};
        std::uint64_t start = 0;
        AudioSource source = AudioSource::Microphone;
        bool ownSound = false;
        bool pending = false;
    };
    Waiting classic_;
    Waiting precision_;
    std::optional<std::uint64_t> heldStill_;
    std::mutex mutex_;
    AutoResetEvent wake_;
};

}  // namespace tonvara
