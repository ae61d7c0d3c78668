/*
 * Builds the header of a 16-bit mono PCM WAV file and writes it together with the samples.
 * WriteWavFile checks that the sizes fit the header's 32-bit fields, has WavHeader fill in the
 * fixed offsets through the Put helpers, and passes both parts to ReplaceFileWith, whose result it
 * turns into a WavWriteResult. The helpers shift bytes out low end first on any machine, while
 * samples go out as they lie in memory, hence the assertion.
 */
#include "audio/wav_file.h"

#include <bit>
#include <cstdint>

#include "analysis/analysis_sizes.h"
#include "platform/file_replace.h"

namespace tonvara {
namespace {

static_assert(std::endian::native == std::endian::little,
              "samples are written in memory order, which WAV requires to be little-endian");

void Put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void PutTag(std::uint8_t* at, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(tag[i]);
}

}  // namespace

std::array<std::uint8_t, kWavHeaderBytes> WavHeader(std::uint32_t sampleBytes) {
    std::array<std::uint8_t, kWavHeaderBytes> h{};
    PutTag(&h[0], "RIFF");
    Put32(&h[4], sampleBytes + kWavHeaderBytes - 8);
    PutTag(&h[8], "WAVE");
    PutTag(&h[12], "fmt ");
    // The format chunk's body is 18 bytes, 16 plus the two-byte extra size at 36, so the data tag
    // falls at 20 + 18 = 38. Another size here would move the later offsets.
    Put32(&h[16], 18);
    Put16(&h[20], 1);                // PCM
    Put16(&h[22], 1);                // mono
    Put32(&h[24], kSampleRate);      // samples per second
    Put32(&h[28], 2 * kSampleRate);  // bytes per second
    Put16(&h[32], 2);                // block alignment
    Put16(&h[34], 16);               // bits per sample
    Put16(&h[36], 0);                // extra format bytes
    PutTag(&h[38], "data");
    Put32(&h[42], sampleBytes);
    return h;
}

WavWriteResult WriteWavFile(const std::string& path, std::span<const std::int16_t> samples) {
    // The RIFF size field counts everything after it; more would wrap into a corrupt file.
    if (samples.size_bytes() > UINT32_MAX - (kWavHeaderBytes - 8))
        return WavWriteResult::WriteFailed;
    const auto header = WavHeader(static_cast<std::uint32_t>(samples.size_bytes()));
    const std::span<const std::uint8_t> sound(reinterpret_cast<const std::uint8_t*>(samples.data()),
                                              samples.size_bytes());
    switch (ReplaceFileWith(path, {header, sound})) {
        case FileReplaceResult::Written:
            return WavWriteResult::Ok;
        // A target that is not a regular file is reported to the caller in the same way as one
        // that cannot be created.
        case FileReplaceResult::NotRegular:
        case FileReplaceResult::CannotCreate:
            return WavWriteResult::CannotCreate;
        case FileReplaceResult::WriteFailed:
            break;
    }
    return WavWriteResult::WriteFailed;
}

}  // namespace tonvara
