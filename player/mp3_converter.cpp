#include "player/mp3_converter.h"

#include <mpg123.h>

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace tonvara {
namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// The decoder's input is read in pieces of this size, so the file is never held whole.
constexpr std::size_t kFeedPiece = 1 << 16;
// Decoded sound is gathered in pieces of at most this size and joined once at the end: a
// growing vector would hold up to three times the sound while it moves. The pieces start small
// and grow with the sound, so a short file does not pay for megabytes it never fills.
constexpr std::size_t kPcmPiece = 4 << 20;
constexpr std::size_t kFirstPcmPiece = 1 << 16;

// A decoder that delivers 16-bit samples at the rate and channel count the frames give.
// Never a rate of our choosing: resampling makes the decoder step through every frame an
// encoder tag claims, and a damaged tag claiming billions held it for a minute.
Handle OpenDecoder() {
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

// Decoded sound in pieces, joined into one vector at the end.
class PcmPieces {
  public:
    std::uint64_t Size() const { return size_; }
    void Append(const unsigned char* data, std::size_t length) {
        while (length > 0) {
            if (pieces_.empty() || pieces_.back().size() == pieces_.back().capacity()) {
                pieces_.emplace_back().reserve(static_cast<std::size_t>(
                    std::clamp<std::uint64_t>(size_, kFirstPcmPiece, kPcmPiece)));
            }
            std::vector<std::uint8_t>& piece = pieces_.back();
            const std::size_t n = std::min(length, piece.capacity() - piece.size());
            piece.insert(piece.end(), data, data + n);
            data += n;
            length -= n;
            size_ += n;
        }
    }
    std::vector<std::uint8_t> Join() {
        std::vector<std::uint8_t> whole;
        whole.reserve(static_cast<std::size_t>(size_));
        for (std::vector<std::uint8_t>& piece : pieces_) {
            whole.insert(whole.end(), piece.begin(), piece.end());
            piece = {};
        }
        pieces_.clear();
        size_ = 0;
        return whole;
    }

  private:
    std::vector<std::vector<std::uint8_t>> pieces_;
    std::uint64_t size_ = 0;
};

}  // namespace

Mp3Conversion ConvertMp3(ByteSource& source, std::uint64_t start, const ClipLimit& limit) {
    Mp3Conversion result;
    const Handle decoder = OpenDecoder();
    if (!decoder) {
        return result;
    }
    PcmPieces pcm;
    std::vector<std::uint8_t> input(kFeedPiece);
    std::uint64_t fed = start;
    bool inputEnded = false;
    std::uint64_t byteLimit = 0;
    off_t nextFrame = -1;  // where the frame after the last decoded one should start
    std::uint64_t skippedRuns = 0;
    for (;;) {
        off_t frameNumber = 0;
        unsigned char* audio = nullptr;
        std::size_t got = 0;
        const int status = mpg123_decode_frame(decoder.get(), &frameNumber, &audio, &got);
        if (status == MPG123_NEW_FORMAT) {
            long rate = 0;
            int channels = 0;
            int encoding = 0;
            mpg123_getformat(decoder.get(), &rate, &channels, &encoding);
            const PcmFormat format = PcmFormatOf(rate, channels);
            // A clip has one format: the sound ends where frames of another one begin.
            if (result.clip.format.blockAlign != 0 && !SameFormat(format, result.clip.format)) {
                break;
            }
            result.clip.format = format;
            byteLimit = limit.BytesFor(format);
        } else if (status == MPG123_NEED_MORE && !inputEnded) {
            const ReadOutcome read = source.ReadAt(fed, input);
            if (read.failed) {
                result.outcome = Mp3Conversion::kReadFailed;
                result.clip = {};
                return result;
            }
            inputEnded = read.got < input.size();
            const std::span<const std::uint8_t> piece(input.data(), read.got);
            if (IsOneByteRepeated(piece)) {
                skippedRuns += piece.size();
            } else if (!piece.empty() &&
                       mpg123_feed(decoder.get(), piece.data(), piece.size()) != MPG123_OK) {
                break;
            }
            fed += read.got;
        } else if (status == MPG123_OK) {
            mpg123_frameinfo2 frame{};
            mpg123_info2(decoder.get(), &frame);
            const off_t at = mpg123_framepos(decoder.get());
            if (nextFrame >= 0 && at > nextFrame) {
                result.skippedBytes += static_cast<std::uint64_t>(at - nextFrame);
            }
            nextFrame = at + frame.framesize;
            if (pcm.Size() + got > byteLimit) {
                result.outcome = Mp3Conversion::kPassesLimit;
                result.clip.data = {};
                return result;
            }
            pcm.Append(audio, got);
        } else {
            // The end of the input, or damage the decoder cannot pass: keep what came before.
            break;
        }
    }
    result.skippedBytes += skippedRuns;
    if (pcm.Size() > 0 && result.clip.format.blockAlign != 0) {
        result.outcome = Mp3Conversion::kConverted;
        result.clip.data = pcm.Join();
    } else {
        result.clip = {};
    }
    return result;
}

}  // namespace tonvara
