#pragma once
// The program's one sample rate and block size. Capture, playback, the recording store, WAV files
// and the analysis all work in 16-bit mono at kSampleRate, in blocks of kBlockSamples; the
// device layer and the analysis both build on these, so they live below both.

#include <cstddef>

namespace tonvara {

inline constexpr int kSampleRate = 44100;           // Hz, the rate of every stream and file
inline constexpr std::size_t kBlockSamples = 8192;  // one capture block, 185.8 ms
// Capture hands its sound on in halves of a block, so an analysis may look at the newest 8192
// samples twice per block (92.9 ms apart) while blocks keep their boundaries.
inline constexpr std::size_t kFragmentSamples = kBlockSamples / 2;

}  // namespace tonvara
