#pragma once
// A clip's frames as floats and back: what the practice playback (tempo, transposition, the
// loop's seam) computes in. Samples are scaled to -1 ... 1 (8-bit ones centred on 128); 8-, 16-
// and 24-bit samples come back bit for bit, 32-bit ones keep their top 24 bits.
// Plain C++; any thread.

#include <cstddef>
#include <cstdint>

#include "player/pcm_clip.h"

namespace tonvara {

// True for the widths the conversion reads and writes: 8, 16, 24 and 32 bits.
bool HasFloatConversion(const PcmFormat& format);

// `frames` frames of `format` from `bytes` into out (frames * channels values, interleaved).
void FramesToFloat(const PcmFormat& format, const std::uint8_t* bytes, std::size_t frames,
                   float* out);
// The reverse, rounding to the nearest sample value and clipping at full scale.
void FloatToFrames(const PcmFormat& format, const float* in, std::size_t frames,
                   std::uint8_t* bytes);

}  // namespace tonvara
