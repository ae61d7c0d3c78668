#include "player/wav_reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace tonvara {
namespace {

constexpr std::size_t kChunkHeader = 8;
// The format record as far as it is read: WAVE_FORMAT_EXTENSIBLE's, the longest.
constexpr std::size_t kFormatRecordSize = 40;
constexpr std::uint16_t kTagPcm = 1;
constexpr std::uint16_t kTagFloat = 3;
constexpr std::uint16_t kTagExtensible = 0xFFFE;
// The subformat GUID after its first two bytes, which hold the format tag it stands for
// (KSDATAFORMAT_SUBTYPE_PCM, ..._IEEE_FLOAT and the others of that family).
constexpr std::array<std::uint8_t, 14> kSubformatTail = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
// A data chunk of either size was left by a writer that could not go back to fill it in.
constexpr std::uint32_t kUnknownSizes[] = {0, 0xFFFFFFFF};
// Stored bytes converted at a time, when the clip's frames are not the file's.
constexpr std::size_t kConvertPiece = 1 << 16;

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
    std::uint64_t size = 0;  // their length in bytes, within the source
    bool cut = false;        // the chunk claims more than the source holds (a found "data" only)
};

// Looks for chunk `id` among the chunks from `from` to the end of the source. A chunk that
// claims more bytes than the source holds ends the search as truncated, unless it is the one
// looked for and `openEnded`: then it runs to the end of the source.
ChunkSearch FindChunk(ByteSource& source, std::uint64_t from, const char* id, bool openEnded) {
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
        const bool found = std::memcmp(header.data(), id, 4) == 0;
        const bool beyond = size > source.Size() || body > source.Size() - size;
        if (found && openEnded &&
            (beyond || std::ranges::find(kUnknownSizes, size) != std::end(kUnknownSizes))) {
            const std::uint64_t rest = source.Size() > body ? source.Size() - body : 0;
            return {ChunkSearch::kFound, body, rest, beyond && size != 0xFFFFFFFF};
        }
        if (beyond) {
            return {ChunkSearch::kTruncated};
        }
        if (found) {
            return {ChunkSearch::kFound, body, size};
        }
        pos = body + size + (size & 1);  // chunks are padded to an even length
    }
}

// What a format tag stands for, for the message that refuses it.
std::string TagName(std::uint16_t tag) {
    switch (tag) {
        case 0x0002:
            return "Microsoft ADPCM";
        case 0x0006:
            return "A-law";
        case 0x0007:
            return "mu-law";
        case 0x0011:
            return "IMA ADPCM";
        case 0x0031:
            return "GSM 6.10";
        case 0x0050:
            return "MPEG audio";
        case 0x0055:
            return "MPEG Layer III";
        default:
            return "format tag " + std::to_string(tag);
    }
}

std::string NotPcm(const std::string& what) {
    return std::string(kWavNotPcm) + " (" + what + ")";
}

WavOpening Failure(std::string text) {
    return {std::nullopt, std::move(text)};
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

// The sample's value on the clip's scale: signed, as wide as the clip's samples (8-bit ones
// centred on 0, floating point at 32 bits).
std::int64_t StoredValue(const WavLayout& layout, const std::uint8_t* p) {
    if (layout.floating) {
        double value = 0.0;
        if (layout.sampleBytes == 4) {
            float single = 0.0F;
            std::memcpy(&single, p, sizeof single);
            value = single;
        } else {
            std::memcpy(&value, p, sizeof value);
        }
        if (!(value == value)) {
            return 0;  // not a number
        }
        return std::lround(std::clamp(value, -1.0, 1.0) * 2147483647.0);
    }
    switch (layout.sampleBytes) {
        case 1:
            return p[0] - 128;
        case 2:
            return static_cast<std::int16_t>(Le16(p));
        case 3:
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                             static_cast<std::uint32_t>(p[1]) << 16 |
                                             static_cast<std::uint32_t>(p[2]) << 24) >>
                   8;
        default:
            return static_cast<std::int32_t>(Le32(p));
    }
}

void PutValue(std::int64_t value, std::uint16_t bits, std::uint8_t* out) {
    if (bits == 8) {
        out[0] = static_cast<std::uint8_t>(value + 128);
        return;
    }
    const auto word = static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
    for (int i = 0; i < bits / 8; ++i) {
        out[i] = static_cast<std::uint8_t>(word >> (8 * i));
    }
}

ClipReadResult ClipFailure(std::string text) {
    return {std::nullopt, std::move(text), {}, {}};
}

}  // namespace

bool WavLayout::StoredAsDelivered() const {
    return !floating && channels == clip.channels && frameBytes == clip.blockAlign;
}

WavOpening ReadWavLayout(ByteSource& source) {
    std::array<std::uint8_t, 12> riff{};
    const ReadOutcome header = source.ReadAt(0, riff);
    if (header.failed) {
        return Failure(kWavReadFailed);
    }
    if (header.got < riff.size() || std::memcmp(&riff[0], "RIFF", 4) != 0 ||
        std::memcmp(&riff[8], "WAVE", 4) != 0) {
        return Failure(kWavNotWave);
    }

    const ChunkSearch fmt = FindChunk(source, riff.size(), "fmt ", false);
    if (fmt.outcome != ChunkSearch::kFound) {
        return Failure(SearchFailure(fmt, kWavNoFormat));
    }
    // At most the record's 40 bytes; a shorter chunk leaves the rest zero.
    std::array<std::uint8_t, kFormatRecordSize> record{};
    const std::size_t wanted =
        static_cast<std::size_t>(std::min<std::uint64_t>(fmt.size, record.size()));
    const ReadOutcome format = source.ReadAt(fmt.body, std::span(record).first(wanted));
    if (format.failed) {
        return Failure(kWavReadFailed);
    }
    if (format.got < wanted) {
        return Failure(kWavTruncated);
    }

    std::uint16_t tag = Le16(&record[0]);
    const std::uint16_t channels = Le16(&record[2]);
    const std::uint32_t rate = Le32(&record[4]);
    const std::uint16_t blockAlign = Le16(&record[12]);
    const std::uint16_t bits = Le16(&record[14]);
    if (tag == kTagExtensible) {
        // The extension is 22 bytes: valid bits, channel mask and the subformat.
        if (wanted < kFormatRecordSize || Le16(&record[16]) < 22) {
            return Failure(NotPcm("WAVE_FORMAT_EXTENSIBLE without its subformat"));
        }
        if (!std::equal(kSubformatTail.begin(), kSubformatTail.end(), &record[26])) {
            return Failure(NotPcm("WAVE_FORMAT_EXTENSIBLE of an unknown subformat"));
        }
        tag = Le16(&record[24]);
    }
    WavLayout layout;
    layout.channels = channels;
    if (tag == kTagPcm) {
        if (bits > 32) {
            return Failure(NotPcm(std::to_string(bits) + "-bit integer samples"));
        }
        layout.sampleBytes = static_cast<std::uint16_t>((bits + 7) / 8);
    } else if (tag == kTagFloat) {
        if (bits != 32 && bits != 64) {
            return Failure(NotPcm(std::to_string(bits) + "-bit floating point"));
        }
        layout.floating = true;
        layout.sampleBytes = static_cast<std::uint16_t>(bits / 8);
    } else {
        return Failure(NotPcm(TagName(tag)));
    }
    if (channels == 0 || rate == 0 || layout.sampleBytes == 0 ||
        blockAlign < std::uint32_t{channels} * layout.sampleBytes) {
        return Failure(kWavBadFormat);
    }
    if (rate < kLowestWavRate || rate > kHighestWavRate) {
        return Failure(kWavBadRate);
    }
    layout.frameBytes = blockAlign;
    PcmFormat& clip = layout.clip;
    clip.formatTag = kTagPcm;
    clip.channels = channels <= 2 ? channels : 1;
    clip.samplesPerSec = rate;
    clip.bitsPerSample = layout.floating ? 32 : static_cast<std::uint16_t>(8 * layout.sampleBytes);
    clip.blockAlign = static_cast<std::uint16_t>(clip.channels * clip.bitsPerSample / 8);
    clip.avgBytesPerSec = rate * clip.blockAlign;

    // Searched from the end of "fmt ": a "data" chunk placed before it is not found.
    const ChunkSearch data = FindChunk(source, fmt.body + fmt.size + (fmt.size & 1), "data", true);
    if (data.outcome != ChunkSearch::kFound) {
        return Failure(SearchFailure(data, kWavNoData));
    }
    layout.dataOffset = data.body;
    layout.frames = data.size / layout.frameBytes;
    if (data.cut) {
        layout.note = "The WAV file is shorter than its header says; the sound it holds is read.";
    }
    return {std::move(layout), {}};
}

std::size_t ConvertWavFrames(const WavLayout& layout, std::span<const std::uint8_t> stored,
                             std::uint8_t* out) {
    const std::size_t frames = stored.size() / layout.frameBytes;
    const std::uint16_t bits = layout.clip.bitsPerSample;
    const std::size_t width = bits / 8;
    std::uint8_t* at = out;
    for (std::size_t f = 0; f < frames; ++f) {
        const std::uint8_t* frame = stored.data() + f * layout.frameBytes;
        if (layout.clip.channels == layout.channels) {
            // Each value is taken before it is written over: `out` may be the stored frames.
            std::array<std::int64_t, 2> values{};
            for (std::uint16_t c = 0; c < layout.channels; ++c) {
                values[c] = StoredValue(layout, frame + c * layout.sampleBytes);
            }
            for (std::uint16_t c = 0; c < layout.channels; ++c, at += width) {
                PutValue(values[c], bits, at);
            }
        } else {
            std::int64_t sum = 0;
            for (std::uint16_t c = 0; c < layout.channels; ++c) {
                sum += StoredValue(layout, frame + c * layout.sampleBytes);
            }
            PutValue(sum / layout.channels, bits, at);
            at += width;
        }
    }
    return static_cast<std::size_t>(at - out);
}

ClipReadResult ReadWav(const std::string& path, const ClipLimit& limit) {
    const OpenedFile opened = FileByteSource::Open(path);
    switch (opened.outcome) {
        case OpenedFile::kCannotOpen:
            return ClipFailure(kWavCannotOpen);
        case OpenedFile::kNotRegular:
            return ClipFailure(kNotRegularFile);
        case OpenedFile::kOpened:
            break;
    }
    return ReadWav(*opened.file, limit);
}

ClipReadResult ReadWav(ByteSource& source, const ClipLimit& limit) {
    WavOpening opening = ReadWavLayout(source);
    if (!opening.layout) {
        return ClipFailure(std::move(opening.error));
    }
    const WavLayout& layout = *opening.layout;
    PcmClip clip;
    clip.format = layout.clip;
    // The size lies within the file (ReadWavLayout); nothing is reserved for sound beyond the
    // limit.
    const std::uint64_t bytes = layout.frames * layout.clip.blockAlign;
    if (bytes > limit.BytesFor(clip.format)) {
        return ClipFailure(ClipLimitMessage(limit, clip.format));
    }
    try {
        clip.data.resize(static_cast<std::size_t>(bytes));
        if (layout.StoredAsDelivered()) {
            const ReadOutcome samples = source.ReadAt(layout.dataOffset, clip.data);
            if (samples.failed) {
                return ClipFailure(kWavReadFailed);
            }
            if (samples.got < clip.data.size()) {
                return ClipFailure(kWavTruncated);
            }
        } else {
            const std::size_t framesAtATime =
                std::max<std::size_t>(1, kConvertPiece / layout.frameBytes);
            std::vector<std::uint8_t> stored(framesAtATime * layout.frameBytes);
            std::uint8_t* out = clip.data.data();
            for (std::uint64_t frame = 0; frame < layout.frames; frame += framesAtATime) {
                const std::size_t count = static_cast<std::size_t>(
                    std::min<std::uint64_t>(framesAtATime, layout.frames - frame));
                const std::span<std::uint8_t> piece(stored.data(), count * layout.frameBytes);
                const ReadOutcome read =
                    source.ReadAt(layout.dataOffset + frame * layout.frameBytes, piece);
                if (read.failed) {
                    return ClipFailure(kWavReadFailed);
                }
                if (read.got < piece.size()) {
                    return ClipFailure(kWavTruncated);
                }
                out += ConvertWavFrames(layout, piece, out);
            }
        }
    } catch (const std::bad_alloc&) {
        return ClipFailure(kNotEnoughMemory);
    }
    return {std::move(clip), {}, layout.note, {}};
}

}  // namespace tonvara
