/*
 * Reduces PCM frames to single 16-bit values and resamples them to 44100 Hz by picking frames,
 * with no interpolation. CutAnalysisSnippet fills the caller's window from a byte position and
 * reports how much it filled; ToAnalysisSamples runs it over a whole clip and trims the buffer to
 * that count.
 */
#include "player/analysis_snippet.h"

namespace tonvara {
namespace {

constexpr double kAnalysisRate = 44100.0;

bool IsReadableWidth(std::uint16_t bits) {
    return bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// One channel's value as a 16-bit sample: wider samples keep their top 16 bits, 8-bit ones
// (unsigned, 128 silent) are centred and scaled.
int ChannelValue(std::span<const std::uint8_t> data, const PcmFormat& format, std::size_t offset) {
    const std::uint8_t* p = &data[offset];
    switch (format.bitsPerSample) {
        case 8:
            // Maps 0 to -32768, 128 to 0 and 255 to 32512.
            return (p[0] - 128) * 256;
        case 16:
            // Bytes are little-endian, and the cast restores the sign: FF FF becomes -1.
            return static_cast<std::int16_t>(p[0] | p[1] << 8);
        case 24:
            return static_cast<std::int16_t>(p[1] | p[2] << 8);
        case 32:
            return static_cast<std::int16_t>(p[2] | p[3] << 8);
        default:
            return 0;
    }
}

}  // namespace

// Two channels are averaged in int, where a sum such as 65534 still fits; with any other count the
// first channel alone is used. The caller must ensure a whole frame at the offset.
std::int16_t AnalysisValueOfFrame(std::span<const std::uint8_t> data, const PcmFormat& f,
                                  std::size_t offset) {
    const int first = ChannelValue(data, f, offset);
    if (f.channels == 2) {
        const int second = ChannelValue(data, f, offset + f.blockAlign / 2);
        return static_cast<std::int16_t>((first + second) / 2);
    }
    return static_cast<std::int16_t>(first);
}

std::size_t CutAnalysisSnippet(const PcmClip& clip, std::size_t position,
                               std::span<std::int16_t> out) {
    return CutAnalysisSnippet(clip.data, clip.format, position, out);
}

std::size_t CutAnalysisSnippet(std::span<const std::uint8_t> data, const PcmFormat& f,
                               std::size_t position, std::span<std::int16_t> out) {
    if (!HasWholeFrames(f)) {
        return 0;
    }
    const std::size_t a = f.blockAlign;
    // Rounds down to a frame start: position 10 with 4-byte frames becomes 8.
    const std::size_t base = position / a * a;
    const double framesPerStep = f.samplesPerSec / kAnalysisRate;
    // Entry i comes from the frame nearest below i / 44100 s after the base.
    for (std::size_t i = 0; i < out.size(); ++i) {
        // At 48000 Hz with 4-byte frames, entry 10 falls at byte 43, which belongs to frame 10.
        const auto t = static_cast<std::size_t>(framesPerStep * static_cast<double>(i) * a);
        const std::size_t o = base + a * (t / a);
        // The first test keeps the unsigned subtraction in the second from wrapping.
        if (o >= data.size() || a > data.size() - o) {
            return i;  // no whole frame left
        }
        out[i] = AnalysisValueOfFrame(data, f, o);
    }
    return out.size();
}

std::optional<std::vector<std::int16_t>> ToAnalysisSamples(const PcmClip& clip,
                                                           std::string& error) {
    // Without this check, ChannelValue would turn an unsupported width into silence.
    if (!IsReadableWidth(clip.format.bitsPerSample)) {
        error = kAnalysisBadWidth;
        return std::nullopt;
    }
    if (!HasWholeFrames(clip.format)) {
        return std::vector<std::int16_t>{};
    }
    const double frames = static_cast<double>(clip.data.size() / clip.format.blockAlign);
    const double count = frames * kAnalysisRate / clip.format.samplesPerSec;
    if (count > static_cast<double>(kMaxAnalysisSamples)) {
        error = kAnalysisTooLong;
        return std::nullopt;
    }
    std::vector<std::int16_t> samples(static_cast<std::size_t>(count) + 2);
    // The buffer has two entries to spare for rounding; the cut's return value sets the true
    // length.
    samples.resize(CutAnalysisSnippet(clip, 0, samples));
    return samples;
}

}  // namespace tonvara
