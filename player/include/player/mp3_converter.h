#pragma once
// The MP3 to PCM converter: libmpg123 behind one call. Plain C++; any thread.

#include <cstddef>
#include <cstdint>

#include "player/byte_source.h"
#include "player/pcm_clip.h"

namespace tonvara {

struct Mp3Conversion {
    enum Outcome {
        kConverted,
        kRefused,      // the converter cannot decode the stream, or it holds no sound
        kPassesLimit,  // the sound passes the limit (clip.format says in which format)
        kReadFailed,   // the system refused a read
    } outcome = kRefused;
    PcmClip clip;                    // 16-bit PCM at the stream's rate and channel count
    std::uint64_t skippedBytes = 0;  // damaged bytes between frames the decoder passed over
};

// Decodes the MPEG audio stream from byte `start` of `source` to the end of the source, to
// 16-bit PCM at the rate and channel count of its first decodable frame; should the format
// change, the sound ends there. Decoding stops as soon as the sound passes `limit`. Damage
// between frames is skipped however long it is. Peak memory is about twice the clip it
// delivers. Throws std::bad_alloc when memory runs out.
Mp3Conversion ConvertMp3(ByteSource& source, std::uint64_t start, const ClipLimit& limit);

}  // namespace tonvara
