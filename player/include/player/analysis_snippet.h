#pragma once
// Bringing a clip to the analysis format: 16-bit mono at 44100 Hz, stereo averaged and other
// rates resampled by picking the frame nearest below each 1/44100 s step. The playback thread
// cuts its 8192-sample snippets this way; the headless modes convert whole files.
// Plain C++; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/pcm_clip.h"

namespace tonvara {

// The longest clip converted whole: one hour at 44100 Hz.
inline constexpr std::size_t kMaxAnalysisSamples = 44100u * 3600u;

inline constexpr const char* kAnalysisBadWidth = "The sample width must be 8, 16, 24 or 32 bits.";

// The analysis sample of the frame at byte `offset` of `data`: its one channel, or the mean of
// its two. Widths other than 8, 16, 24 and 32 bits give 0.
std::int16_t AnalysisValueOfFrame(std::span<const std::uint8_t> data, const PcmFormat& format,
                                  std::size_t offset);

// Fills out[i] with the analysis sample i / 44100 s after byte position `position` of the
// clip; entries past the clip's end keep their values. Widths other than 8, 16, 24 and 32 bits
// give 0. Returns how many entries were filled.
std::size_t CutAnalysisSnippet(const PcmClip& clip, std::size_t position,
                               std::span<std::int16_t> out);
// The same from sound in `format` held in `data` (what the playback gave, say).
std::size_t CutAnalysisSnippet(std::span<const std::uint8_t> data, const PcmFormat& format,
                               std::size_t position, std::span<std::int16_t> out);

// The whole clip in the analysis format; nothing (with error set) for widths the conversion
// cannot read or clips longer than kMaxAnalysisSamples.
std::optional<std::vector<std::int16_t>> ToAnalysisSamples(const PcmClip& clip, std::string& error);

}  // namespace tonvara
