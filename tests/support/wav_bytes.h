/*
 * Appends header fields and sample data to one growing byte vector through calls that return the
 * builder, so a chain lists the bytes in file order. A last call fills in the RIFF size and hands
 * back a copy. No step checks another, so chunks can be left out, repeated or made to contradict
 * each other.
 */
#pragma once
// Builds WAV files byte by byte, so tests can also build broken ones.

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tonvara::test {

class WavBytes {
  public:
    WavBytes& Raw(const std::string& text) {
        bytes_.insert(bytes_.end(), text.begin(), text.end());
        return *this;
    }
    WavBytes& U16(std::uint16_t v) {
        // Least significant byte first, as RIFF numbers are stored: 0x1234 becomes 34 12.
        for (int i = 0; i < 2; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    WavBytes& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    WavBytes& Bytes(const std::vector<std::uint8_t>& data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
        return *this;
    }
    // "RIFF" <size> "WAVE" with the size patched to the final length.
    WavBytes& RiffHeader() { return Raw("RIFF").U32(0).Raw("WAVE"); }
    WavBytes& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                     std::uint16_t bits, std::uint16_t blockAlign) {
        return Raw("fmt ")
            .U32(16)
            .U16(tag)
            .U16(channels)
            .U32(rate)
            .U32(rate * blockAlign)
            .U16(blockAlign)
            .U16(bits);
    }
    // A WAVE_FORMAT_EXTENSIBLE record whose subformat GUID stands for format tag `subformat`
    // (1 PCM, 3 floating point), or belongs to another family when `family` is not 0x10.
    WavBytes& Extensible(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                         std::uint16_t blockAlign, std::uint16_t subformat,
                         std::uint8_t family = 0x10) {
        // The 40 counts the record's body: 16 bytes up to the bit depth, 2 for the extension's
        // length, and the extension's own 22 (valid bits 2, channel mask 4, GUID 16, of which the
        // subformat is the first 2).
        Raw("fmt ").U32(40).U16(0xFFFE).U16(channels).U32(rate).U32(rate * blockAlign);
        U16(blockAlign).U16(bits).U16(22).U16(bits).U32(0).U16(subformat);
        return Bytes(
            {0x00, 0x00, 0x00, 0x00, family, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
    }
    WavBytes& Data(const std::vector<std::uint8_t>& data) {
        return Raw("data").U32(static_cast<std::uint32_t>(data.size())).Bytes(data);
    }
    std::vector<std::uint8_t> Done() {
        // The size field is bytes 4 to 7 and counts what follows it, so 48 bytes in all store 40.
        // Fewer than 8 bytes have no whole field to patch.
        if (bytes_.size() >= 8) {
            const auto size = static_cast<std::uint32_t>(bytes_.size() - 8);
            for (int i = 0; i < 4; ++i)
                bytes_[4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
        }
        return bytes_;
    }

  private:
    std::vector<std::uint8_t> bytes_;
};

inline std::vector<std::uint8_t> Pcm16(const std::vector<std::int16_t>& samples) {
    std::vector<std::uint8_t> bytes;
    for (std::int16_t s : samples) {
        bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((s >> 8) & 0xFF));
    }
    return bytes;
}

inline std::string WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // The stream is a temporary, closed at the end of this statement, so the file can be opened as
    // soon as the path is returned.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace tonvara::test
