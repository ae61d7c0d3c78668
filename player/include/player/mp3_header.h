#pragma once
// The start of an MP3 file: one ID3v2 tag skipped, then the MPEG audio frame header that must
// open the audio data (there is no search for a later sync word). Files and callers rely on
// these limits: MPEG-1 and MPEG-2 Layer III only, MPEG-2.5 and Layer II refused.
// Plain C++; any thread.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tonvara {

// The MPEG Layer III format description the first frame header gives.
struct Mp3FormatRecord {
    std::uint16_t formatTag = 0x55;  // MPEG Layer III
    std::uint16_t channels = 0;      // 1 for single channel mode, else 2
    std::uint32_t samplesPerSec = 0;
    std::uint32_t avgBytesPerSec = 0;  // bit rate in kbit/s x 1000 / 8
    std::uint16_t blockAlign = 1;
    std::uint16_t bitsPerSample = 0;
    std::uint16_t extraSize = 12;
    std::uint16_t id = 1;     // MPEG
    std::uint32_t flags = 0;  // 1 padding on, 2 padding off
    std::uint16_t blockSize = 0;
    std::uint16_t framesPerBlock = 1;
    std::uint16_t codecDelay = 1393;
};

// Where the audio data starts: 0, or after the ID3v2 tag that opens the file. May lie past the
// end of the file when the tag says so.
std::uint64_t Mp3AudioStart(std::span<const std::uint8_t> file);

// The description from the frame header in the first four bytes of `audio`; nothing when they
// are no MPEG-1 or MPEG-2 Layer III header with a valid sample rate.
std::optional<Mp3FormatRecord> ReadMp3FrameHeader(std::span<const std::uint8_t> audio);

}  // namespace tonvara
