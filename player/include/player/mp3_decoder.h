#pragma once
// Reading an MP3 file into a clip: one ID3v2 tag skipped, the first frame header checked
// (player/mp3_header.h) and the stream converted to 16-bit PCM as the file is read, up to a
// limit.
// Plain C++; any thread.

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "player/byte_source.h"
#include "player/pcm_clip.h"

namespace tonvara {

// Error texts, the same in every UI language.
inline constexpr const char* kMp3CannotOpen = "Can not open mp3 file.";
inline constexpr const char* kMp3BadFormat = "Can not read format of mp3.";
inline constexpr const char* kMp3NotConverted = "Mp3 can not be converted to wav.";
inline constexpr const char* kMp3ReadFailed = "The MP3 file cannot be read.";

// Where the MPEG audio of an MP3 file starts (after the ID3v2 tag that may open it), or nothing
// with the message when no frame header is there.
std::optional<std::uint64_t> Mp3SoundStart(ByteSource& source, std::string& error);

// Damaged stretches the decoder skipped are told in the result's note.
ClipReadResult DecodeMp3(const std::string& path, const ClipLimit& limit = {});
// The same from any source of bytes, or a file already in memory.
ClipReadResult DecodeMp3(ByteSource& source, const ClipLimit& limit = {});
ClipReadResult DecodeMp3(std::span<const std::uint8_t> file, const ClipLimit& limit = {});

}  // namespace tonvara
