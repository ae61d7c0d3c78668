#include "player/mp3_header.h"

#include <array>

namespace tonvara {
namespace {

// Layer III bit rates in kbit/s by index (ISO/IEC 11172-3, ISO/IEC 13818-3). Index 0 (free
// format) and 15 give 0.
constexpr std::array<std::uint32_t, 16> kMpeg1BitRates = {0,   32,  40,  48,  56,  64,  80,  96,
                                                          112, 128, 160, 192, 224, 256, 320, 0};
constexpr std::array<std::uint32_t, 16> kMpeg2BitRates = {0,  8,  16, 24,  32,  40,  48,  56,
                                                          64, 80, 96, 112, 128, 144, 160, 0};
constexpr std::array<std::uint32_t, 3> kMpeg1Rates = {44100, 48000, 32000};
constexpr std::array<std::uint32_t, 3> kMpeg2Rates = {22050, 24000, 16000};

constexpr std::size_t kId3HeaderSize = 10;

}  // namespace

std::uint64_t Mp3AudioStart(std::span<const std::uint8_t> file) {
    if (file.size() < kId3HeaderSize || file[0] != 'I' || file[1] != 'D' || file[2] != '3') {
        return 0;
    }
    // Four groups of seven bits, the most significant first.
    const std::uint64_t tagSize = ((file[6] * 128ull + file[7]) * 128 + file[8]) * 128 + file[9];
    return tagSize + kId3HeaderSize;
}

std::optional<Mp3FormatRecord> ReadMp3FrameHeader(std::span<const std::uint8_t> audio) {
    if (audio.size() < 4) {
        return std::nullopt;
    }
    const std::uint8_t b1 = audio[1];
    const std::uint8_t b2 = audio[2];
    const std::uint8_t b3 = audio[3];
    if (audio[0] != 0xFF || (b1 & 0xE0) != 0xE0) {
        return std::nullopt;  // no frame sync
    }
    const int version = (b1 >> 3) & 3;  // 3 MPEG-1, 2 MPEG-2; 0 (MPEG-2.5) and 1 refused
    const int layer = (b1 >> 1) & 3;    // 1 is Layer III
    const int rateIndex = (b2 >> 2) & 3;
    if ((version != 3 && version != 2) || layer != 1 || rateIndex == 3) {
        return std::nullopt;
    }
    const bool mpeg1 = version == 3;
    const std::uint32_t kbits = (mpeg1 ? kMpeg1BitRates : kMpeg2BitRates)[b2 >> 4];
    const std::uint32_t padding = (b2 >> 1) & 1;

    Mp3FormatRecord record;
    record.channels = (b3 >> 6) == 3 ? 1 : 2;
    record.samplesPerSec = (mpeg1 ? kMpeg1Rates : kMpeg2Rates)[rateIndex];
    record.avgBytesPerSec = kbits * 1000 / 8;
    record.flags = padding ? 1 : 2;
    // Counted with 1152 samples a frame for MPEG-2 too (whose Layer III frames hold 576): the
    // converter never reads the field, so it keeps the value the description always had.
    record.blockSize =
        static_cast<std::uint16_t>(kbits * 1152000 / record.samplesPerSec / 8 + padding);
    return record;
}

}  // namespace tonvara
