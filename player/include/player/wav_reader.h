#pragma once
// Reading WAV files (RIFF WAVE) into a clip: integer PCM of 8 to 32 bits, IEEE floating point
// of 32 or 64 bits, either plain or as WAVE_FORMAT_EXTENSIBLE, in any number of channels. The
// clip holds integer PCM in one or two channels, as the player plays it: floating point
// becomes 32-bit integers, more than two channels are mixed to one. The header is checked
// before anything else is read, and the sound is read in sized reads, so a large file that is
// no WAV file is answered at once. A "data" chunk whose size is 0 or 0xFFFFFFFF, as streaming
// writers leave it, or runs past the end of the file, is read to the end of the file.
// Plain C++; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "player/byte_source.h"
#include "player/pcm_clip.h"

namespace tonvara {

// Error texts, the same in every UI language.
inline constexpr const char* kWavCannotOpen = "Can not open file.";
inline constexpr const char* kWavNotWave = "Is not wav file.";
// Followed by what the file holds instead: "Is not PCM format (A-law, format tag 6)".
inline constexpr const char* kWavNotPcm = "Is not PCM format";
inline constexpr const char* kWavNoFormat = "The WAV file has no format chunk.";
inline constexpr const char* kWavNoData = "The WAV file has no data chunk.";
inline constexpr const char* kWavTruncated = "The WAV file is truncated.";
inline constexpr const char* kWavBadFormat = "The WAV file's format is damaged.";
inline constexpr const char* kWavBadRate =
    "The WAV file's sample rate lies outside 8000 to 192000 Hz.";
inline constexpr const char* kWavReadFailed = "The WAV file cannot be read.";

// The sample rates a WAV file may state.
inline constexpr std::uint32_t kLowestWavRate = 8000;
inline constexpr std::uint32_t kHighestWavRate = 192000;

// Where a WAV file's sound lies and how it becomes a clip.
struct WavLayout {
    PcmFormat clip;                 // what the reader delivers
    std::uint16_t channels = 0;     // as stored
    std::uint16_t sampleBytes = 0;  // each stored sample's container: 1 to 4, or 8 for doubles
    std::uint16_t frameBytes = 0;   // a stored frame, padding included
    bool floating = false;
    std::uint64_t dataOffset = 0;  // the first byte of sound
    std::uint64_t frames = 0;      // whole frames of sound
    std::string note;              // what the reader passed over; usually empty

    // Whether the stored frames are the clip's frames as they stand.
    bool StoredAsDelivered() const;
};

struct WavOpening {
    std::optional<WavLayout> layout;
    std::string error;  // set when layout is empty
};

// The layout from the header alone; nothing, with the message, for a file that cannot be read.
WavOpening ReadWavLayout(ByteSource& source);

// Converts whole stored frames to the clip's format; `out` may be `stored.data()`. Returns the
// bytes written: stored.size() / frameBytes frames of the clip's.
std::size_t ConvertWavFrames(const WavLayout& layout, std::span<const std::uint8_t> stored,
                             std::uint8_t* out);

// Reads a WAV file, refusing sound that passes `limit` before reading it.
ClipReadResult ReadWav(const std::string& path, const ClipLimit& limit = {});
// The same from any source of bytes.
ClipReadResult ReadWav(ByteSource& source, const ClipLimit& limit = {});

}  // namespace tonvara
