#include "player/wav_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace tonvara {
namespace {

constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFormatRecordSize = 18;  // the PCM format record, extra size included
constexpr double kAnalysisRate = 44100.0;

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct ChunkSearch {
    enum Outcome { kFound, kMissing, kTruncated } outcome;
    std::size_t body = 0;  // offset of the chunk's contents
    std::size_t size = 0;  // their length in bytes
};

// Looks for chunk `id` among the chunks from `from` to the end of the file. A chunk that claims
// more bytes than the file holds ends the search as truncated.
ChunkSearch FindChunk(const std::vector<std::uint8_t>& file, std::size_t from, const char* id) {
    std::size_t pos = from;
    while (pos + kChunkHeader <= file.size()) {
        const std::size_t size = Le32(&file[pos + 4]);
        const std::size_t body = pos + kChunkHeader;
        if (size > file.size() - body)
            return {ChunkSearch::kTruncated};
        if (std::memcmp(&file[pos], id, 4) == 0)
            return {ChunkSearch::kFound, body, size};
        pos = body + size + (size & 1);  // chunks are padded to an even length
    }
    return {pos < file.size() ? ChunkSearch::kTruncated : ChunkSearch::kMissing};
}

PcmFormat ParseFormat(const std::uint8_t* p, std::size_t size) {
    std::array<std::uint8_t, kFormatRecordSize> record{};
    std::copy_n(p, std::min(size, record.size()), record.begin());
    PcmFormat f;
    f.formatTag = Le16(&record[0]);
    f.channels = Le16(&record[2]);
    f.samplesPerSec = Le32(&record[4]);
    f.avgBytesPerSec = Le32(&record[8]);
    f.blockAlign = Le16(&record[12]);
    f.bitsPerSample = Le16(&record[14]);
    f.extraSize = Le16(&record[16]);
    return f;
}

// Frames must hold every channel's sample, or reading a frame would run into the next one.
bool FormatIsSound(const PcmFormat& f) {
    const std::size_t sampleBytes = (f.bitsPerSample + 7u) / 8u;
    return f.channels != 0 && f.samplesPerSec != 0 && f.blockAlign != 0 &&
           f.blockAlign >= f.channels * sampleBytes;
}

WavReadResult Failure(const char* text) {
    return {std::nullopt, text};
}

// One channel's value as a 16-bit sample; widths other than 8 and 16 bits give silence.
int ChannelValue(const PcmClip& clip, std::size_t offset) {
    switch (clip.format.bitsPerSample) {
        case 16:
            return static_cast<std::int16_t>(Le16(&clip.data[offset]));
        case 8:
            return (clip.data[offset] - 128) * 256;
        default:
            return 0;
    }
}

}  // namespace

WavReadResult ReadWav(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return Failure(kWavCannotOpen);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Failure(kWavCannotOpen);
    const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>()};
    if (in.bad())
        return Failure(kWavCannotOpen);

    if (file.size() < 12 || std::memcmp(&file[0], "RIFF", 4) != 0 ||
        std::memcmp(&file[8], "WAVE", 4) != 0) {
        return Failure(kWavNotWave);
    }
    const ChunkSearch fmt = FindChunk(file, 12, "fmt ");
    if (fmt.outcome == ChunkSearch::kTruncated)
        return Failure(kWavTruncated);
    if (fmt.outcome == ChunkSearch::kMissing)
        return Failure(kWavNoFormat);
    PcmClip clip;
    clip.format = ParseFormat(&file[fmt.body], fmt.size);
    if (clip.format.formatTag != 1)
        return Failure(kWavNotPcm);
    if (!FormatIsSound(clip.format))
        return Failure(kWavBadFormat);

    // Searched from the end of "fmt ": a "data" chunk placed before it is not found.
    const ChunkSearch data = FindChunk(file, fmt.body + fmt.size + (fmt.size & 1), "data");
    if (data.outcome == ChunkSearch::kTruncated)
        return Failure(kWavTruncated);
    if (data.outcome == ChunkSearch::kMissing)
        return Failure(kWavNoData);
    clip.data.assign(file.begin() + data.body, file.begin() + data.body + data.size);
    return {std::move(clip), {}};
}

std::size_t CutAnalysisSnippet(const PcmClip& clip, std::size_t position,
                               std::span<std::int16_t> out) {
    const PcmFormat& f = clip.format;
    if (!FormatIsSound(f))
        return 0;
    const std::size_t a = f.blockAlign;
    const std::size_t base = position / a * a;
    const double framesPerStep = f.samplesPerSec / kAnalysisRate;
    // Entry i comes from the frame nearest below i / 44100 s after the base.
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto t = static_cast<std::size_t>(framesPerStep * static_cast<double>(i) * a);
        const std::size_t o = base + a * (t / a);
        if (o >= clip.data.size() || a > clip.data.size() - o)
            return i;  // no whole frame left
        const int first = ChannelValue(clip, o);
        if (f.channels == 2) {
            const int second = ChannelValue(clip, o + a / 2);
            out[i] = static_cast<std::int16_t>((first + second) / 2);
        } else {
            out[i] = static_cast<std::int16_t>(first);
        }
    }
    return out.size();
}

std::vector<std::int16_t> ToAnalysisSamples(const PcmClip& clip) {
    if (!FormatIsSound(clip.format))
        return {};
    const double frames = static_cast<double>(clip.data.size() / clip.format.blockAlign);
    std::vector<std::int16_t> samples(
        static_cast<std::size_t>(frames * kAnalysisRate / clip.format.samplesPerSec) + 2);
    samples.resize(CutAnalysisSnippet(clip, 0, samples));
    return samples;
}

std::optional<std::vector<std::int16_t>> ReadWavAsAnalysisSamples(const std::string& path,
                                                                  std::string& error) {
    WavReadResult result = ReadWav(path);
    if (!result.clip) {
        error = result.error;
        return std::nullopt;
    }
    return ToAnalysisSamples(*result.clip);
}

}  // namespace tonvara
