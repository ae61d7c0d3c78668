#pragma once
// Reading PCM WAV files (RIFF WAVE, format tag 1) into a clip. The header is checked before
// anything else is read, and the "data" chunk is read in one sized read, so a large file that
// is no WAV file is answered at once. Plain C++; any thread.

#include <cstdint>
#include <string>

#include "player/byte_source.h"
#include "player/pcm_clip.h"

namespace tonvara {

// Error texts, the same in every UI language.
inline constexpr const char* kWavCannotOpen = "Can not open file.";
inline constexpr const char* kWavNotWave = "Is not wav file.";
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

// Reads a RIFF WAVE file with PCM data of any channel count and width, refusing sound that
// passes `limit` before reading it.
ClipReadResult ReadWav(const std::string& path, const ClipLimit& limit = {});
// The same from any source of bytes.
ClipReadResult ReadWav(ByteSource& source, const ClipLimit& limit = {});

}  // namespace tonvara
