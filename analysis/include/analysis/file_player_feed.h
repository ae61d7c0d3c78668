#pragma once
// The file player's feed to the analysis: while `active` is set, sample intake analyses `block`
// instead of the microphone; while `paused` is set too, the block stands still.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

#include "analysis/analysis_sizes.h"

namespace tonvara {

struct FilePlayerFeed {
    // 8192 samples at 44100 Hz mono that the file player is sounding now. Written by the
    // playback thread and read by intake on the UI thread, both only under `blockMutex`.
    std::array<std::int16_t, kBlockSamples> block{};
    std::mutex blockMutex;
    // Set by the playback thread while it plays (also while paused), read by intake.
    std::atomic<bool> active{false};
    // Set by the playback thread while the playing is paused, read by intake.
    std::atomic<bool> paused{false};
};

}  // namespace tonvara
