#pragma once
// The file player's feed to the analysis: while FilePlayerActive is set, sample intake analyses
// PlayerAnalysisBlock instead of the microphone; while FilePlayerPaused is set too, the block
// stands still.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "analysis/analysis_sizes.h"

namespace tonvara {

struct FilePlayerFeed {
    // 8192 samples at 44100 Hz mono that the file player is sounding now. Written by the
    // playback thread and read by intake on the UI thread, both only under PlayerBlockMutex.
    std::array<std::int16_t, kBlockSamples> PlayerAnalysisBlock{};
    std::mutex PlayerBlockMutex;
    // Set by the playback thread while it plays (also while paused), read by intake.
    std::atomic<bool> FilePlayerActive{false};
    // Set by the playback thread while the playing is paused, read by intake.
    std::atomic<bool> FilePlayerPaused{false};
};

}  // namespace tonvara
