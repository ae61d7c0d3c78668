#include "player/mp3_stream.h"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace tonvara {
namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// The decoder's input is read in pieces of this size, so the file is never held whole.
constexpr std::size_t kFeedPiece = 1 << 16;
// Frames that must agree before the sound's format is taken from them: random bytes before
// the first real frame may pass for a frame of any format.
constexpr int kSettlingFrames = 3;
// Frames of one other format in a row that are taken for the file changing format: a tenth of
// a second or more of consistent sound, which damage never gives.
constexpr int kOtherFormatFrames = 8;
// The ID3v1 tag that may close a file: no damage.
constexpr std::size_t kId3v1Bytes = 128;

// A decoder that delivers 16-bit samples at the rate and channel count the frames give.
// Never a rate of our choosing: resampling makes the decoder step through every frame an
// encoder tag claims, and a damaged tag claiming billions held it for a minute.
Handle OpenDecoder(std::uint64_t streamBytes) {
    Handle handle(mpg123_new(nullptr, nullptr));
    // Damage of any length is skipped: the default gives up after 1 KB and silently drops the
    // rest of the file.
    if (!handle || mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK ||
        mpg123_param(handle.get(), MPG123_RESYNC_LIMIT, -1, 0) != MPG123_OK ||
        mpg123_format_none(handle.get()) != MPG123_OK) {
        return nullptr;
    }
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) {
        if (mpg123_format(handle.get(), rates[i], MPG123_MONO | MPG123_STEREO,
                          MPG123_ENC_SIGNED_16) != MPG123_OK) {
            return nullptr;
        }
    }
    if (mpg123_open_feed(handle.get()) != MPG123_OK) {
        return nullptr;
    }
    // Only an estimate of the length depends on it.
    mpg123_set_filesize(handle.get(), static_cast<off_t>(streamBytes));
    return handle;
}

PcmFormat PcmFormatOf(long rate, int channels) {
    PcmFormat format;
    format.formatTag = 1;
    format.channels = static_cast<std::uint16_t>(channels);
    format.samplesPerSec = static_cast<std::uint32_t>(rate);
    format.blockAlign = static_cast<std::uint16_t>(channels * 2);
    format.avgBytesPerSec = format.samplesPerSec * format.blockAlign;
    format.bitsPerSample = 16;
    return format;
}

bool SameFormat(const PcmFormat& a, const PcmFormat& b) {
    return a.channels == b.channels && a.samplesPerSec == b.samplesPerSec;
}

// A whole input piece of one byte value (the zeros of a sparse file, say) holds no frame, which
// is at most a few kilobytes long and opens with a header. The decoder would search such a
// run byte by byte at a few megabytes a second: two gigabytes of zeros took nine minutes.
bool IsOneByteRepeated(std::span<const std::uint8_t> piece) {
    return piece.size() == kFeedPiece &&
           std::all_of(piece.begin(), piece.end(), [&](std::uint8_t b) { return b == piece[0]; });
}

}  // namespace

struct Mp3Stream::Decoder {
    Handle handle;
};

Mp3Stream::Mp3Stream(ByteSource& source, std::uint64_t start)
    : source_(source),
      decoder_(std::make_unique<Decoder>()),
      input_(kFeedPiece),
      fileOffset_(start) {
    const std::uint64_t size = source.Size();
    decoder_->handle = OpenDecoder(size > start ? size - start : 0);
}

Mp3Stream::~Mp3Stream() = default;

double Mp3Stream::SoundSeconds() const {
    return format_.avgBytesPerSec == 0 ? 0.0
                                       : static_cast<double>(soundBytes_) / format_.avgBytesPerSec;
}

std::uint64_t Mp3Stream::EstimatedBytes() const {
    if (!decoder_->handle || format_.blockAlign == 0) {
        return 0;
    }
    const off_t frames = mpg123_length(decoder_->handle.get());
    return frames > 0 ? static_cast<std::uint64_t>(frames) * format_.blockAlign : 0;
}

// The damage since the last good frame, told as one stretch at `atSeconds`, where the sound
// resumes, its length reckoned at the bytes a second of the good frames so far.
void Mp3Stream::TellDamage(double atSeconds) {
    if (pendingBytes_ == 0) {
        return;
    }
    const double goodSeconds = SoundSeconds();
    const double bytesPerSecond =
        goodSeconds > 0.0 ? static_cast<double>(goodFileBytes_) / goodSeconds : 0.0;
    const double seconds =
        bytesPerSecond > 0.0 ? static_cast<double>(pendingBytes_) / bytesPerSecond : 0.0;
    damage_.stretches.push_back({atSeconds, seconds, pendingBytes_});
    pendingBytes_ = 0;
}

void Mp3Stream::PassOver(std::int64_t frameStart, std::int64_t frameBytes) {
    if (nextFrame_ >= 0 && frameStart > nextFrame_) {
        pendingBytes_ += static_cast<std::uint64_t>(frameStart - nextFrame_);
    }
    nextFrame_ = frameStart + frameBytes;
}

void Mp3Stream::HoldWhileSettling(std::span<const std::uint8_t> audio, std::int64_t frameBytes) {
    if (settlingFrames_ > 0 && !SameFormat(framesFormat_, settlingFormat_)) {
        // What was held disagrees with what follows: it was damage that passed for sound.
        pendingBytes_ += settlingFileBytes_;
        settling_.clear();
        settlingFrames_ = 0;
        settlingFileBytes_ = 0;
    }
    settlingFormat_ = framesFormat_;
    settling_.insert(settling_.end(), audio.begin(), audio.end());
    ++settlingFrames_;
    settlingFileBytes_ += static_cast<std::uint64_t>(std::max<std::int64_t>(frameBytes, 0));
}

// The frames held while settling become the sound's first piece, in their format.
std::span<const std::uint8_t> Mp3Stream::Settle() {
    format_ = settlingFormat_;
    soundBytes_ = settling_.size();
    goodFileBytes_ = settlingFileBytes_;
    TellDamage(0.0);
    return settling_;
}

// Ends the stream with `unreadBytes` of the file never decoded counted as damage at its end.
Mp3Stream::Step Mp3Stream::Finish(std::uint64_t unreadBytes) {
    ended_ = true;
    pendingBytes_ += unreadBytes;
    TellDamage(SoundSeconds());
    return Step::kEnded;
}

Mp3Stream::Step Mp3Stream::Next(std::span<const std::uint8_t>& sound) {
    sound = {};
    if (ended_) {
        return Step::kEnded;
    }
    mpg123_handle* handle = decoder_->handle.get();
    if (!handle) {
        ended_ = true;
        return Step::kRefused;
    }
    for (;;) {
        off_t frameNumber = 0;
        unsigned char* audio = nullptr;
        std::size_t got = 0;
        const int status = mpg123_decode_frame(handle, &frameNumber, &audio, &got);
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(handle, &rate, &channels, &encoding);
            framesFormat_ = PcmFormatOf(rate, channels);
            continue;
        }
        if (status == MPG123_NEED_MORE && !inputEnded_) {
            const ReadOutcome read = source_.ReadAt(fileOffset_, input_);
            if (read.failed) {
                ended_ = true;
                return Step::kReadFailed;
            }
            inputEnded_ = read.got < input_.size();
            const std::span<const std::uint8_t> piece(input_.data(), read.got);
            fileOffset_ += read.got;
            if (IsOneByteRepeated(piece)) {
                pendingBytes_ += piece.size();
            } else if (!piece.empty()) {
                if (mpg123_feed(handle, piece.data(), piece.size()) != MPG123_OK) {
                    throw std::bad_alloc();
                }
                fedBytes_ += piece.size();
            }
            continue;
        }
        if (status != MPG123_OK) {
            // The end of the input, the end the encoder's tag gives, or damage the decoder
            // cannot pass: whatever was not decoded is said to be damaged.
            std::uint64_t unread = 0;
            if (status == MPG123_NEED_MORE || status == MPG123_DONE) {
                const std::uint64_t decoded =
                    nextFrame_ >= 0 ? static_cast<std::uint64_t>(nextFrame_) : fedBytes_;
                unread = fedBytes_ > decoded ? fedBytes_ - decoded : 0;
                unread -= std::min<std::uint64_t>(unread, kId3v1Bytes);
            } else {
                unread = source_.Size() > fileOffset_ ? source_.Size() - fileOffset_ : 0;
            }
            if (format_.blockAlign == 0 && settlingFrames_ > 0) {
                // Fewer frames than settling takes: they are the whole sound.
                sound = Settle();
                Finish(unread);
                return Step::kSound;
            }
            return Finish(unread);
        }

        mpg123_frameinfo2 frame{};
        mpg123_info2(handle, &frame);
        const std::int64_t at = mpg123_framepos(handle);
        const std::int64_t frameBytes = frame.framesize;
        const std::span<const std::uint8_t> decoded(audio, got);
        if (format_.blockAlign == 0) {
            HoldWhileSettling(decoded, frameBytes);
            PassOver(at, frameBytes);
            if (settlingFrames_ < kSettlingFrames) {
                continue;
            }
            sound = Settle();
            return Step::kSound;
        }
        if (!SameFormat(framesFormat_, format_)) {
            if (otherRun_ == 0 || !SameFormat(framesFormat_, otherFormat_)) {
                otherFormat_ = framesFormat_;
                otherRun_ = 0;
                otherRunStart_ = at;
            }
            if (++otherRun_ >= kOtherFormatFrames) {
                PassOver(otherRunStart_, 0);
                damage_.otherFormatFromSeconds = SoundSeconds();
                return Finish(0);
            }
            continue;
        }
        otherRun_ = 0;
        PassOver(at, frameBytes);
        const double resumesAt = SoundSeconds();
        soundBytes_ += got;
        goodFileBytes_ += static_cast<std::uint64_t>(std::max<std::int64_t>(frameBytes, 0));
        TellDamage(resumesAt);
        if (got > 0) {
            sound = decoded;
            return Step::kSound;
        }
    }
}

}  // namespace tonvara
