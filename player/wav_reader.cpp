#include "player/wav_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>

namespace tonvara {
namespace {

constexpr std::size_t kChunkHeader = 8;
constexpr std::size_t kFormatRecordSize = 18;  // the PCM format record, extra size included

std::uint16_t Le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
std::uint32_t Le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct ChunkSearch {
    enum Outcome { kFound, kMissing, kTruncated, kReadFailed } outcome;
    std::uint64_t body = 0;  // offset of the chunk's contents
    std::uint32_t size = 0;  // their length in bytes
};

// Looks for chunk `id` among the chunks from `from` to the end of the source. A chunk that
// claims more bytes than the source holds ends the search as truncated.
ChunkSearch FindChunk(ByteSource& source, std::uint64_t from, const char* id) {
    std::uint64_t pos = from;
    for (;;) {
        std::array<std::uint8_t, kChunkHeader> header{};
        const ReadOutcome read = source.ReadAt(pos, header);
        if (read.failed) {
            return {ChunkSearch::kReadFailed};
        }
        if (read.got == 0) {
            return {ChunkSearch::kMissing};
        }
        if (read.got < header.size()) {
            return {ChunkSearch::kTruncated};
        }
        const std::uint32_t size = Le32(&header[4]);
        const std::uint64_t body = pos + kChunkHeader;
        if (size > source.Size() || body > source.Size() - size) {
            return {ChunkSearch::kTruncated};
        }
        if (std::memcmp(header.data(), id, 4) == 0) {
            return {ChunkSearch::kFound, body, size};
        }
        pos = body + size + (size & 1);  // chunks are padded to an even length
    }
}

PcmFormat ParseFormat(const std::array<std::uint8_t, kFormatRecordSize>& record) {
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

ClipReadResult Failure(const char* text) {
    return {std::nullopt, text, {}, {}};
}

// The message for a chunk that was not found.
const char* SearchFailure(const ChunkSearch& search, const char* missing) {
    switch (search.outcome) {
        case ChunkSearch::kTruncated:
            return kWavTruncated;
        case ChunkSearch::kReadFailed:
            return kWavReadFailed;
        default:
            return missing;
    }
}

}  // namespace

ClipReadResult ReadWav(const std::string& path, const ClipLimit& limit) {
    const OpenedFile opened = FileByteSource::Open(path);
    switch (opened.outcome) {
        case OpenedFile::kCannotOpen:
            return Failure(kWavCannotOpen);
        case OpenedFile::kNotRegular:
            return Failure(kNotRegularFile);
        case OpenedFile::kOpened:
            break;
    }
    return ReadWav(*opened.file, limit);
}

ClipReadResult ReadWav(ByteSource& source, const ClipLimit& limit) {
    std::array<std::uint8_t, 12> riff{};
    const ReadOutcome header = source.ReadAt(0, riff);
    if (header.failed) {
        return Failure(kWavReadFailed);
    }
    if (header.got < riff.size() || std::memcmp(&riff[0], "RIFF", 4) != 0 ||
        std::memcmp(&riff[8], "WAVE", 4) != 0) {
        return Failure(kWavNotWave);
    }

    const ChunkSearch fmt = FindChunk(source, riff.size(), "fmt ");
    if (fmt.outcome != ChunkSearch::kFound) {
        return Failure(SearchFailure(fmt, kWavNoFormat));
    }
    // At most the record's 18 bytes; a shorter chunk leaves the rest zero.
    std::array<std::uint8_t, kFormatRecordSize> record{};
    const std::size_t wanted = std::min<std::size_t>(fmt.size, record.size());
    const ReadOutcome format = source.ReadAt(fmt.body, std::span(record).first(wanted));
    if (format.failed) {
        return Failure(kWavReadFailed);
    }
    if (format.got < wanted) {
        return Failure(kWavTruncated);
    }
    PcmClip clip;
    clip.format = ParseFormat(record);
    if (clip.format.formatTag != 1) {
        return Failure(kWavNotPcm);
    }
    if (!HasWholeFrames(clip.format)) {
        return Failure(kWavBadFormat);
    }
    if (clip.format.samplesPerSec < kLowestWavRate || clip.format.samplesPerSec > kHighestWavRate) {
        return Failure(kWavBadRate);
    }

    // Searched from the end of "fmt ": a "data" chunk placed before it is not found.
    const ChunkSearch data = FindChunk(source, fmt.body + fmt.size + (fmt.size & 1), "data");
    if (data.outcome != ChunkSearch::kFound) {
        return Failure(SearchFailure(data, kWavNoData));
    }
    // The stated size already lies within the file (FindChunk); nothing is reserved for
    // sound beyond the limit.
    if (data.size > limit.BytesFor(clip.format)) {
        return Failure(ClipLimitMessage(limit, clip.format));
    }
    try {
        clip.data.resize(data.size);
    } catch (const std::bad_alloc&) {
        return Failure(kNotEnoughMemory);
    }
    const ReadOutcome samples = source.ReadAt(data.body, clip.data);
    if (samples.failed) {
        return Failure(kWavReadFailed);
    }
    if (samples.got < clip.data.size()) {
        return Failure(kWavTruncated);
    }
    return {std::move(clip), {}, {}, {}};
}

}  // namespace tonvara
