/*
 * Turns an MP3 file into a clip or an error message. The path and memory overloads end in the
 * ByteSource one, which has Mp3SoundStart check the first frame header before a decoder is
 * started. Damage passed over while decoding does not fail the read: it is delivered beside the
 * clip, as a note and in figures.
 */
#include "player/mp3_decoder.h"

#include <array>
#include <new>

#include "player/memory_byte_source.h"
#include "player/mp3_converter.h"
#include "player/mp3_header.h"

namespace tonvara {
namespace {

ClipReadResult Failure(const char* text) {
    return {std::nullopt, text, {}, {}};
}

}  // namespace

ClipReadResult DecodeMp3(const std::string& path, const ClipLimit& limit) {
    const OpenedFile opened = FileByteSource::Open(path);
    switch (opened.outcome) {
        case OpenedFile::kCannotOpen:
            return Failure(kMp3CannotOpen);
        case OpenedFile::kNotRegular:
            return Failure(kNotRegularFile);
        case OpenedFile::kOpened:
            break;
    }
    return DecodeMp3(*opened.file, limit);
}

ClipReadResult DecodeMp3(std::span<const std::uint8_t> file, const ClipLimit& limit) {
    MemoryByteSource source(file);
    return DecodeMp3(source, limit);
}

std::optional<std::uint64_t> Mp3SoundStart(ByteSource& source, std::string& error) {
    std::array<std::uint8_t, 10> tag{};
    const ReadOutcome tagRead = source.ReadAt(0, tag);
    if (tagRead.failed) {
        error = kMp3ReadFailed;
        return std::nullopt;
    }
    // Only the bytes got are passed on, so a file under 10 bytes counts as having no tag. Size
    // bytes 0, 0, 2, 1 give 2 * 128 + 1 + 10 = 267.
    const std::uint64_t start = Mp3AudioStart(std::span(tag).first(tagRead.got));
    // The description the first frame gives only admits the stream; the decoder reads the
    // format from the frames themselves.
    std::array<std::uint8_t, 4> header{};
    const ReadOutcome headerRead = source.ReadAt(start, header);
    if (headerRead.failed) {
        error = kMp3ReadFailed;
        return std::nullopt;
    }
    // Fewer than four bytes got, as when the tag's size points past the end, are refused as a bad
    // format too.
    if (!ReadMp3FrameHeader(std::span(header).first(headerRead.got))) {
        error = kMp3BadFormat;
        return std::nullopt;
    }
    return start;
}

ClipReadResult DecodeMp3(ByteSource& source, const ClipLimit& limit) {
    std::string error;
    const std::optional<std::uint64_t> start = Mp3SoundStart(source, error);
    if (!start) {
        return {std::nullopt, error, {}, {}};
    }
    try {
        Mp3Conversion conversion = ConvertMp3(source, *start, limit);
        switch (conversion.outcome) {
            case Mp3Conversion::kRefused:
                return Failure(kMp3NotConverted);
            case Mp3Conversion::kPassesLimit:
                // The converter sets the clip's format before it gives this outcome; the message
                // needs it to tell the duration limit from the size limit.
                return Failure(ClipLimitMessage(limit, conversion.clip.format));
            case Mp3Conversion::kReadFailed:
                return Failure(kMp3ReadFailed);
            case Mp3Conversion::kConverted:
                break;
        }
        return {std::move(conversion.clip), {}, DamageNote(conversion.damage), conversion.damage};
    } catch (const std::bad_alloc&) {
        return Failure(kNotEnoughMemory);
    }
}

}  // namespace tonvara
