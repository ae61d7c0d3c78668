#pragma once
// The MP3 to PCM converter: libmpg123 behind one call. Plain C++; any thread.

#include <cstddef>
#include <cstdint>
#include <span>

#include "player/pcm_clip.h"

namespace tonvara {

struct Mp3Conversion {
    enum Outcome {
        kConverted,
        kRefused,   // the converter cannot decode the stream, or it holds no sound
        kTooLarge,  // the sound would exceed the limit
    } outcome = kRefused;
    PcmClip clip;  // 16-bit PCM at the stream's rate and channel count
};

// Decodes the whole MPEG audio stream `audio` to 16-bit PCM of at most `limit` bytes, at the
// rate and channel count of its first decodable frame; should the format change, the sound
// ends there. Damaged frames are skipped as the decoder resynchronises. Throws std::bad_alloc
// when memory runs out.
Mp3Conversion ConvertMp3(std::span<const std::uint8_t> audio, std::size_t limit);

}  // namespace tonvara
