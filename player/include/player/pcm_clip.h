#pragma once
// A whole decoded sound in memory, as both file readers deliver it and the playback thread
// plays it. Plain C++; any thread.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "player/damaged_stretches.h"

namespace tonvara {

// The PCM format record (the layout of a WAV file's "fmt " chunk).
struct PcmFormat {
    std::uint16_t formatTag = 0;  // 1 = PCM
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;  // bytes per frame
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

// True when a frame holds every channel's sample, so reading one never runs into the next.
inline bool HasWholeFrames(const PcmFormat& f) {
    const std::size_t sampleBytes = (f.bitsPerSample + 7u) / 8u;
    return f.channels != 0 && f.samplesPerSec != 0 && f.blockAlign != 0 &&
           f.blockAlign >= f.channels * sampleBytes;
}

// Frames in order, each frame the channels' samples interleaved.
struct PcmClip {
    PcmFormat format;
    std::vector<std::uint8_t> data;
};

// The largest clip either reader delivers: byte positions in a clip must fit the player's
// position slider, whose range is an int (about 3 h 22 min of 44100 Hz 16-bit stereo).
inline constexpr std::size_t kMaxClipBytes = std::numeric_limits<int>::max();

// What a reader may keep, checked before memory is spent: a stated length is weighed against
// it before anything is reserved, and decoding stops where the sound passes it.
struct ClipLimit {
    std::uint64_t bytes = kMaxClipBytes;
    std::uint32_t seconds = 0;  // 0: no limit on the duration

    // The most bytes of sound in `format` the limit lets through.
    std::uint64_t BytesFor(const PcmFormat& format) const {
        if (seconds == 0) {
            return bytes;
        }
        const std::uint64_t frames = std::uint64_t{seconds} * format.samplesPerSec;
        return std::min(bytes, frames * format.blockAlign);
    }
};

// The headless modes' limit: the most the analysis takes.
inline constexpr ClipLimit kAnalysisClipLimit{kMaxClipBytes, 3600};

struct ClipReadResult {
    std::optional<PcmClip> clip;
    std::string error;    // the message for the player, set when clip is empty
    std::string note;     // what the reader passed over in a clip it delivered; usually empty
    DamageReport damage;  // the same in figures
};

// Shared by every reader.
inline constexpr const char* kNotEnoughMemory = "There is not enough memory!";
inline constexpr const char* kClipTooLarge =
    "The sound is larger than 2047 MB, the most the player holds.";
inline constexpr const char* kAnalysisTooLong =
    "The recording is longer than one hour, the most the analysis takes.";

// The message for sound in `format` that passes `limit`.
inline const char* ClipLimitMessage(const ClipLimit& limit, const PcmFormat& format) {
    return limit.BytesFor(format) < limit.bytes ? kAnalysisTooLong : kClipTooLarge;
}

}  // namespace tonvara
