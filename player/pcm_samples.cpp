/*
 * Converts interleaved little-endian PCM frames to floats in which full scale is 1.0, and back.
 * ReadSample and WriteSample handle one sample; the two frame functions walk a buffer with them
 * and check neither format nor size. HasFloatConversion tells whether a format suits that walk, so
 * it has to hold before either is called.
 */
#include "player/pcm_samples.h"

#include <algorithm>
#include <cmath>

namespace tonvara {
namespace {

// Full scale of one sample of `bits`: the value that maps to 1.0.
double FullScale(int bits) {
    return std::ldexp(1.0, bits - 1);
}

// 8-bit samples are unsigned around 128, so 0 reads as -128 and 255 as 127. At 16 bits the cast
// restores the sign: bytes FE FF make 65534, which becomes -2. Widths without a case are read as
// four bytes.
std::int32_t ReadSample(const std::uint8_t* p, int bits) {
    switch (bits) {
        case 8:
            return p[0] - 128;
        case 16:
            return static_cast<std::int16_t>(p[0] | p[1] << 8);
        case 24:
            // Sign-extended by placing the top byte at the top of 32 bits.
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                             static_cast<std::uint32_t>(p[1]) << 16 |
                                             static_cast<std::uint32_t>(p[2]) << 24) >>
                   8;
        default:
            return static_cast<std::int32_t>(
                static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
    }
}

// `v` must already lie within the width's range, as higher bytes are simply dropped: -2 at 16 bits
// is stored as FE FF.
void WriteSample(std::uint8_t* p, int bits, std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    switch (bits) {
        case 8:
            p[0] = static_cast<std::uint8_t>(v + 128);
            break;
        case 16:
            p[0] = static_cast<std::uint8_t>(u);
            p[1] = static_cast<std::uint8_t>(u >> 8);
            break;
        case 24:
            p[0] = static_cast<std::uint8_t>(u);
            p[1] = static_cast<std::uint8_t>(u >> 8);
            p[2] = static_cast<std::uint8_t>(u >> 16);
            break;
        default:
            p[0] = static_cast<std::uint8_t>(u);
            p[1] = static_cast<std::uint8_t>(u >> 8);
            p[2] = static_cast<std::uint8_t>(u >> 16);
            p[3] = static_cast<std::uint8_t>(u >> 24);
            break;
    }
}

}  // namespace

// Padded frames are refused, because the conversions step by bits / 8 from value to value and
// never look at blockAlign.
bool HasFloatConversion(const PcmFormat& format) {
    const int bits = format.bitsPerSample;
    return (bits == 8 || bits == 16 || bits == 24 || bits == 32) &&
           format.blockAlign == format.channels * (bits / 8) && format.channels > 0;
}

void FramesToFloat(const PcmFormat& format, const std::uint8_t* bytes, std::size_t frames,
                   float* out) {
    const int bits = format.bitsPerSample;
    const int step = bits / 8;
    const double scale = 1.0 / FullScale(bits);
    const std::size_t values = frames * format.channels;
    for (std::size_t i = 0; i < values; ++i) {
        out[i] = static_cast<float>(ReadSample(bytes + i * step, bits) * scale);
    }
}

void FloatToFrames(const PcmFormat& format, const float* in, std::size_t frames,
                   std::uint8_t* bytes) {
    const int bits = format.bitsPerSample;
    const int step = bits / 8;
    const double scale = FullScale(bits);
    const auto lowest = static_cast<std::int64_t>(-scale);
    // The range is one step shorter at the top: at 16 bits 1.0 scales to 32768 and is clamped to
    // 32767, while -1.0 gives -32768 exactly.
    const auto highest = static_cast<std::int64_t>(scale) - 1;
    const std::size_t values = frames * format.channels;
    for (std::size_t i = 0; i < values; ++i) {
        const auto v = static_cast<std::int64_t>(std::lround(in[i] * scale));
        WriteSample(bytes + i * step, bits, std::clamp(v, lowest, highest));
    }
}

}  // namespace tonvara
