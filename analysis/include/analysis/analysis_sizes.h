#pragma once
// The analysis sizes that follow from the program's sample rate and block size.

#include "format/audio_format.h"

#include <cstddef>

namespace tonvara {

inline constexpr std::size_t kTransformSize = 32768;  // zero-padded transform length
inline constexpr std::size_t kSpectrumBins = 16384;   // bin k stands for k * 44100 / 32768 Hz

}  // namespace tonvara
