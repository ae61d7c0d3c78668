#pragma once
// Fixed sizes shared by intake, the analyser and everything that reads their results.

#include <cstddef>

namespace tonvara {

inline constexpr int kSampleRate = 44100;             // Hz, the only rate the analysis works at
inline constexpr std::size_t kBlockSamples = 8192;    // one capture block, 185.8 ms
inline constexpr std::size_t kTransformSize = 32768;  // zero-padded transform length
inline constexpr std::size_t kSpectrumBins = 16384;   // bin k stands for k * 44100 / 32768 Hz

}  // namespace tonvara
