#pragma once
// The MP3 to PCM converter: libmpg123 behind one call. Plain C++; any thread.

#include <cstddef>
#include <cstdint>

#include "player/byte_source.h"
#include "player/damaged_stretches.h"
#include "player/pcm_clip.h"

namespace tonvara {

struct Mp3Conversion {
    enum Outcome {
        kConverted,
        kRefused,      // the converter cannot decode the stream, or it holds no sound
        kPassesLimit,  // the sound passes the limit (clip.format says in which format)
        kReadFailed,   // the system refused a read
    } outcome = kRefused;
    PcmClip clip;         // 16-bit PCM at the stream's rate and channel count
    DamageReport damage;  // what the decoder passed over
};

// Decodes the MPEG audio stream from byte `start` of `source` to the end of the source, to
// 16-bit PCM (player/mp3_stream.h): damage of any length is passed over; should the format
// change for good, the sound ends there. Decoding stops as soon as the sound passes `limit`.
// Peak memory is the clip it delivers when the stream tells its length right (an encoder tag,
// or a constant bit rate), else up to about twice that. Throws std::bad_alloc when memory runs
// out.
Mp3Conversion ConvertMp3(ByteSource& source, std::uint64_t start, const ClipLimit& limit);

}  // namespace tonvara
