#include "player/mp3_decoder.h"

#include <new>

#include "player/byte_source.h"
#include "player/mp3_converter.h"
#include "player/mp3_header.h"

namespace tonvara {
namespace {

ClipReadResult Failure(const char* text) {
    return {std::nullopt, text};
}

}  // namespace

ClipReadResult DecodeMp3(const std::string& path) {
    try {
        const WholeFile file = ReadWholeFile(path, kMaxClipBytes);
        switch (file.outcome) {
            case WholeFile::kCannotOpen:
                return Failure(kMp3CannotOpen);
            case WholeFile::kReadFailed:
                return Failure(kMp3ReadFailed);
            case WholeFile::kTooLarge:
                return Failure(kNotEnoughMemory);
            case WholeFile::kRead:
                break;
        }
        return DecodeMp3(file.bytes);
    } catch (const std::bad_alloc&) {
        return Failure(kNotEnoughMemory);
    }
}

ClipReadResult DecodeMp3(std::span<const std::uint8_t> file) {
    const std::uint64_t start = Mp3AudioStart(file);
    if (start >= file.size()) {
        return Failure(kMp3BadFormat);
    }
    const std::span<const std::uint8_t> audio = file.subspan(start);
    // The description the first frame gives only admits the stream; the converter reads
    // the format from the frames themselves.
    if (!ReadMp3FrameHeader(audio)) {
        return Failure(kMp3BadFormat);
    }
    try {
        Mp3Conversion conversion = ConvertMp3(audio, kMaxClipBytes);
        switch (conversion.outcome) {
            case Mp3Conversion::kRefused:
                return Failure(kMp3NotConverted);
            case Mp3Conversion::kTooLarge:
                return Failure(kNotEnoughMemory);
            case Mp3Conversion::kConverted:
                break;
        }
        return {std::move(conversion.clip), {}};
    } catch (const std::bad_alloc&) {
        return Failure(kNotEnoughMemory);
    }
}

}  // namespace tonvara
