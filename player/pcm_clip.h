#pragma once
// A whole decoded sound in memory, as both file readers deliver it and the playback thread
// plays it. Plain C++; any thread.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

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

struct ClipReadResult {
    std::optional<PcmClip> clip;
    std::string error;  // the message for the player, set when clip is empty
};

// Shared by every reader.
inline constexpr const char* kNotEnoughMemory = "The memory is ont enough!";

}  // namespace tonvara
