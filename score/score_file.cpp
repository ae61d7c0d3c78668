/*
 * Reads a score and picks its parser by the leading bytes, so the file's name plays no part.
 * ReadScoreFile loads the whole file within a size limit and hands it to ParseScoreBytes; failures
 * come back as a fault message in the result.
 */
#include "score/score_file.h"

#include <cstdint>
#include <span>

#include "player/byte_source.h"
#include "score/jianpu_text.h"
#include "score/musicxml_reader.h"
#include "score/score_limits.h"

namespace tonvara {

namespace {

ScoreReadResult Refused(std::string message) {
    ScoreReadResult result;
    result.fault.message = std::move(message);
    return result;
}

bool StartsAsXml(std::string_view bytes) {
    // The mark is dropped from this local view only; the parser still gets the bytes with it.
    if (bytes.starts_with("\xef\xbb\xbf")) {
        bytes.remove_prefix(3);
    }
    const std::size_t first = bytes.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && bytes[first] == '<';
}

}  // namespace

ScoreReadResult ParseScoreBytes(std::string_view bytes) {
    // This is the signature a ZIP archive starts with, the container of compressed MusicXML.
    if (bytes.starts_with("PK\x03\x04")) {
        return ParseCompressedMusicXml(bytes);
    }
    if (StartsAsXml(bytes)) {
        return ParseMusicXml(bytes);
    }
    // Whatever is neither ZIP nor XML ends up here, empty input included.
    return ParseJianpuText(bytes);
}

ScoreReadResult ReadScoreFile(const std::string& path) {
    OpenedFile opened = FileByteSource::Open(path);
    if (opened.outcome == OpenedFile::kNotRegular) {
        return Refused(kNotRegularFile);
    }
    if (opened.outcome != OpenedFile::kOpened) {
        return Refused("The score file cannot be opened.");
    }
    FileByteSource& file = *opened.file;
    // Checked before the buffer is allocated, so the limit also bounds the memory used.
    if (file.Size() > kMaxScoreFileBytes) {
        return Refused("The file is too large for a score (more than 16 MB).");
    }
    // One byte more than the stated size is read, so a file that grows is caught too.
    std::string bytes(static_cast<std::size_t>(file.Size()) + 1, '\0');
    const ReadOutcome read =
        file.ReadAt(0, std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    if (read.failed) {
        return Refused("The score file cannot be read.");
    }
    if (read.got > file.Size()) {
        return Refused("The score file changed while it was read.");
    }
    // Cuts off at least the spare byte, which would otherwise reach the parser as a trailing NUL.
    bytes.resize(read.got);
    return ParseScoreBytes(bytes);
}

}  // namespace tonvara
