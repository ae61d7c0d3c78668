#include "player/mp3_converter.h"

#include <mpg123.h>

#include <algorithm>
#include <array>
#include <memory>

namespace tonvara {
namespace {

struct HandleDeleter {
    void operator()(mpg123_handle* handle) const { mpg123_delete(handle); }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// The decoder's input arrives in pieces of this size, so it never holds a second copy of the
// whole stream.
constexpr std::size_t kFeedPiece = 1 << 16;

// A decoder that delivers 16-bit samples at the rate and channel count the frames give.
// Never a rate of our choosing: resampling makes the decoder step through every frame an
// encoder tag claims, and a damaged tag claiming billions held it for a minute.
Handle OpenDecoder() {
    Handle handle(mpg123_new(nullptr, nullptr));
    if (!handle || mpg123_param(handle.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0) != MPG123_OK ||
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

}  // namespace

Mp3Conversion ConvertMp3(std::span<const std::uint8_t> audio, std::size_t limit) {
    Mp3Conversion result;
    const Handle decoder = OpenDecoder();
    if (!decoder) {
        return result;
    }
    std::vector<std::uint8_t>& pcm = result.clip.data;
    std::array<unsigned char, 1 << 15> out;
    std::size_t fed = 0;
    for (;;) {
        std::size_t got = 0;
        const int status = mpg123_read(decoder.get(), out.data(), out.size(), &got);
        if (pcm.size() + got > limit) {
            result.outcome = Mp3Conversion::kTooLarge;
            result.clip = {};
            return result;
        }
        pcm.insert(pcm.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(got));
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
        } else if (status == MPG123_NEED_MORE && fed < audio.size()) {
            const std::size_t piece = std::min(kFeedPiece, audio.size() - fed);
            if (mpg123_feed(decoder.get(), audio.data() + fed, piece) != MPG123_OK) {
                break;
            }
            fed += piece;
        } else if (status != MPG123_OK) {
            // The end of the input, or damage the decoder cannot pass: keep what came before.
            break;
        }
    }
    if (!pcm.empty() && result.clip.format.blockAlign != 0) {
        result.outcome = Mp3Conversion::kConverted;
    } else {
        result.clip = {};
    }
    return result;
}

}  // namespace tonvara
