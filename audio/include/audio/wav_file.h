#pragma once
// Writing recordings as WAV files: RIFF/WAVE, an 18-byte "fmt " chunk (PCM, mono, 44100 Hz,
// 16 bits, zero extra size) and one "data" chunk; a 46-byte header before the samples.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace tonvara {

inline constexpr std::size_t kWavHeaderBytes = 46;

enum class WavWriteResult {
    Ok,
    CannotCreate,  // the folder is missing or not writable, or the path names a pipe, a device
                   // or a folder; nothing was written
    WriteFailed,   // a write failed part-way (disk full, quota); the temporary file is removed
};

// The 46 header bytes for sampleBytes bytes of 16-bit mono 44100 Hz samples.
std::array<std::uint8_t, kWavHeaderBytes> WavHeader(std::uint32_t sampleBytes);

// Writes samples as a WAV file at path. The file is written beside the target under a
// temporary name and renamed over it only when complete, so a failure leaves an existing file
// at path untouched. More than 4 GiB - 38 sample bytes cannot be described by the header and
// fails as WriteFailed (30 minutes of recording is ~152 MiB).
// Any thread; blocking file I/O.
WavWriteResult WriteWavFile(const std::string& path, std::span<const std::int16_t> samples);

}  // namespace tonvara
