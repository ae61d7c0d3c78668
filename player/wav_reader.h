#pragma once
// Reading PCM WAV files (RIFF WAVE, format tag 1), and bringing them to the analysis format:
// 16-bit mono at 44100 Hz, stereo averaged and other rates resampled by picking the frame
// nearest below each 1/44100 s step, as the file player's analysis snippet does.
// Plain C++; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tonvara {

// The PCM format record as a WAV file's "fmt " chunk states it.
struct PcmFormat {
    std::uint16_t formatTag = 0;  // 1 = PCM
    std::uint16_t channels = 0;
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;
    std::uint16_t blockAlign = 0;  // bytes per frame
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 0;
};

// A whole decoded sound: frames in order, channels interleaved.
struct PcmClip {
    PcmFormat format;
    std::vector<std::uint8_t> data;
};

struct WavReadResult {
    std::optional<PcmClip> clip;
    std::string error;  // one line for the player, set when clip is empty
};

// Error texts, the same in every UI language.
inline constexpr const char* kWavCannotOpen = "Can not open file.";
inline constexpr const char* kWavNotWave = "Is not wav file.";
inline constexpr const char* kWavNotPcm = "Is not PCM format";
inline constexpr const char* kWavNoFormat = "The WAV file has no format chunk.";
inline constexpr const char* kWavNoData = "The WAV file has no data chunk.";
inline constexpr const char* kWavTruncated = "The WAV file is truncated.";
inline constexpr const char* kWavBadFormat = "The WAV file's format is damaged.";

// Reads a RIFF WAVE file with PCM data of any channel count, rate and width.
WavReadResult ReadWav(const std::string& path);

// Fills out[i] with the analysis sample i / 44100 s after byte position `position` of the clip;
// entries past the clip's end keep their values. Returns how many entries were filled.
std::size_t CutAnalysisSnippet(const PcmClip& clip, std::size_t position,
                               std::span<std::int16_t> out);

// The whole clip in the analysis format.
std::vector<std::int16_t> ToAnalysisSamples(const PcmClip& clip);

// ReadWav followed by ToAnalysisSamples; on failure returns nothing and sets error.
std::optional<std::vector<std::int16_t>> ReadWavAsAnalysisSamples(const std::string& path,
                                                                  std::string& error);

}  // namespace tonvara
