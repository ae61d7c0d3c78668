#pragma once
// The program's one sample rate and block size. Capture, playback, the recording store, WAV files
// and the analysis all work in 16-bit mono at kSampleRate, in blocks of kBlockSamples; the
// device layer and the analysis both build on these, so they live below both.

#include <cstddef>

namespace tonvara {

inline constexpr int kSampleRate = 44100;           // Hz, the rate of every stream and file
inline constexpr std::size_t kBlockSamples = 8192;  // one capture block, 185.8 ms
// Capture hands its sound on in eighths of a block, so an analysis may look at the newest 8192
// samples eight times per block (23.2 ms apart) while blocks keep their boundaries.
inline constexpr std::size_t kFragmentSamples = 1024;
inline constexpr std::size_t kFragmentsPerBlock = kBlockSamples / kFragmentSamples;
static_assert(kBlockSamples % kFragmentSamples == 0);

}  // namespace tonvara
