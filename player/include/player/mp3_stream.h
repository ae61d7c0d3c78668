#pragma once
// An MPEG audio stream decoded frame by frame with libmpg123 as its bytes are read, so a
// reader holds only what it keeps of the sound. The sound comes at the rate and channel count
// its frames settle on, 16-bit. Damage of any kind and length is passed over and reported:
// bytes that hold no frame, and the frames of another format that random bytes can pass for
// (each a few milliseconds, seldom two alike in a row); only a long run of frames of one other
// format is taken for the file really changing format, and the sound ends there. Plain C++;
// any thread.

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "player/byte_source.h"
#include "player/damaged_stretches.h"
#include "player/pcm_clip.h"

namespace tonvara {

class Mp3Stream {
  public:
    enum class Step {
        kSound,       // `sound` holds the next piece, in Format()
        kEnded,       // the end of the sound
        kRefused,     // the decoder could not be made
        kReadFailed,  // the system refused a read
    };

    // Decodes from byte `start` of `source` to its end. The source outlives the stream.
    Mp3Stream(ByteSource& source, std::uint64_t start);
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // The next piece of sound; it stays valid until the next call. After anything but kSound,
    // every later call gives kEnded. Throws std::bad_alloc when memory runs out.
    Step Next(std::span<const std::uint8_t>& sound);

    // 16-bit PCM at the stream's rate and channel count; blockAlign 0 before the first sound.
    const PcmFormat& Format() const { return format_; }
    // What was passed over so far; complete once the stream has ended.
    const DamageReport& Damage() const { return damage_; }
    // The sound's length in bytes as the encoder's tag or the file's size suggest; 0 before
    // the first sound or when unknown.
    std::uint64_t EstimatedBytes() const;

  private:
    struct Decoder;

    void PassOver(std::int64_t frameStart, std::int64_t frameBytes);
    void HoldWhileSettling(std::span<const std::uint8_t> audio, std::int64_t frameBytes);
    std::span<const std::uint8_t> Settle();
    void TellDamage(double atSeconds);
    Step Finish(std::uint64_t unreadBytes);
    double SoundSeconds() const;

    ByteSource& source_;
    std::unique_ptr<Decoder> decoder_;
    std::vector<std::uint8_t> input_;
    std::uint64_t fileOffset_;    // the next byte of the source to read
    std::uint64_t fedBytes_ = 0;  // bytes handed to the decoder, which counts only these
    bool inputEnded_ = false;
    bool ended_ = false;

    PcmFormat format_;        // settled on by the first frames
    PcmFormat framesFormat_;  // the format the decoder delivers now
    // The first frames, held until enough of them agree on a format.
    std::vector<std::uint8_t> settling_;
    PcmFormat settlingFormat_;
    int settlingFrames_ = 0;
    std::uint64_t settlingFileBytes_ = 0;
    // A run of frames in another format than the sound's.
    PcmFormat otherFormat_;
    int otherRun_ = 0;
    std::int64_t otherRunStart_ = 0;

    std::int64_t nextFrame_ = -1;  // where (in fed bytes) the frame after the last good one starts
    std::uint64_t pendingBytes_ = 0;   // damage passed over since the last good frame
    std::uint64_t soundBytes_ = 0;     // sound delivered so far
    std::uint64_t goodFileBytes_ = 0;  // the bytes of the good frames
    DamageReport damage_;
};

}  // namespace tonvara
