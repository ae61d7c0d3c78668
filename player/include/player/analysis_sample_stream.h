#pragma once
// A WAV or MP3 file read piece by piece in the analysis format (16-bit mono at 44100 Hz, sample
// for sample what ToAnalysisSamples makes of the whole clip), so a recording is analysed in
// the memory of a piece however long it is. The reader is chosen by the player's rule for MP3,
// every other name being read as WAV. Plain C++; any thread.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "player/audio_file_loader.h"
#include "player/byte_source.h"
#include "player/damaged_stretches.h"
#include "player/mp3_stream.h"
#include "player/pcm_clip.h"
#include "player/wav_reader.h"

namespace tonvara {

class AnalysisSampleStream {
  public:
    // The file's sound, up to kMaxAnalysisSamples (one hour); nothing, with one line in
    // `error`, when it cannot be read or is longer than that by its header (a WAV file) or by
    // the length its frames suggest (an MP3 file).
    static std::unique_ptr<AnalysisSampleStream> Open(const std::string& path, std::string& error);
    // The same from any source of bytes, by the readers given (MP3 tried first).
    static std::unique_ptr<AnalysisSampleStream> Open(std::unique_ptr<ByteSource> source,
                                                      AudioFileReaders readers, std::string& error);
    ~AnalysisSampleStream();
    AnalysisSampleStream(const AnalysisSampleStream&) = delete;
    AnalysisSampleStream& operator=(const AnalysisSampleStream&) = delete;

    // Fills `out` with the next samples and returns how many; fewer than asked only at the
    // end of the sound, or where it could not be read on (Failure() then says why).
    std::size_t Read(std::span<std::int16_t> out);
    // Why the sound ended before the file did; empty while it has not.
    const std::string& Failure() const { return failure_; }
    // What the reader passed over, in one line (empty when nothing); complete at the end.
    std::string Note() const;
    // The sound's length in samples as the file's header or frames suggest; 0 when unknown.
    std::uint64_t EstimatedSamples() const;

  private:
    explicit AnalysisSampleStream(std::unique_ptr<ByteSource> file);
    bool OpenMp3(std::string& error);
    bool OpenWav(std::string& error);
    // The next piece of sound in format_; false at the end or on a failure.
    bool NextPiece();
    std::uint64_t FrameOfSample(std::uint64_t sample) const;

    std::unique_ptr<ByteSource> file_;
    std::unique_ptr<Mp3Stream> mp3_;
    std::optional<WavLayout> wav_;
    std::uint64_t wavFrame_ = 0;  // the next stored frame to read
    std::vector<std::uint8_t> stored_;
    std::vector<std::uint8_t> converted_;

    PcmFormat format_;
    std::span<const std::uint8_t> piece_;  // frames from pieceFrame_ on
    std::uint64_t pieceFrame_ = 0;
    bool havePiece_ = false;
    bool ended_ = false;
    std::uint64_t nextSample_ = 0;
    std::string failure_;
    std::string note_;  // what the WAV reader passed over
};

// The whole file as samples, with the same reader and limits; nothing, with one line in
// `error`, on failure. `note` gets what the reader passed over.
std::optional<std::vector<std::int16_t>> ReadAnalysisSamples(const std::string& path,
                                                             std::string& error, std::string& note);

}  // namespace tonvara
