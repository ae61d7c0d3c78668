#pragma once
// The program's one sample rate and block size, and the analysis sizes that follow from them.
// Capture, playback, the recording store, WAV files and the analysis all work in 16-bit mono at
// kSampleRate, in blocks of kBlockSamples.

#include <cstddef>

namespace tonvara {

inline constexpr int kSampleRate = 44100;             // Hz, the rate of every stream and file
inline constexpr std::size_t kBlockSamples = 8192;    // one capture block, 185.8 ms
inline constexpr std::size_t kTransformSize = 32768;  // zero-padded transform length
inline constexpr std::size_t kSpectrumBins = 16384;   // bin k stands for k * 44100 / 32768 Hz

}  // namespace tonvara
