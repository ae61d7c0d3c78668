#pragma once
// The analysis sizes that follow from the program's sample rate and block size.

#include "format/audio_format.h"

#include <cstddef>

namespace tonvara {

inline constexpr std::size_t kTransformSize = 32768;  // zero-padded transform length
inline constexpr std::size_t kSpectrumBins = 16384;   // bin k stands for k * 44100 / 32768 Hz
inline constexpr double kBlockSeconds = static_cast<double>(kBlockSamples) / kSampleRate;

// Whether a window starting at `start` (seconds of the sound) follows on from one that started
// at `lastStart`: no earlier, and with no sound between them left unread.
inline bool WindowFollowsOn(double lastStart, double start) {
    return start >= lastStart && start - lastStart <= kBlockSeconds + 1e-6;
}

}  // namespace tonvara
