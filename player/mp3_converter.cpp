#include "player/mp3_converter.h"

#include "player/mp3_stream.h"

#include <algorithm>
#include <memory>
#include <span>
#include <vector>

namespace tonvara {
namespace {

// Decoded sound is gathered in pieces and joined once at the end: a growing vector would hold
// up to three times the sound while it moves. The first piece is as long as the stream's own
// estimate of its length, so a file whose encoder tag or constant bit rate tells its length
// right is decoded into one piece that is never joined; a piece reserved but not yet filled
// costs no memory.
constexpr std::size_t kPcmPiece = 4 << 20;
constexpr std::size_t kFirstPcmPiece = 1 << 16;

// Decoded sound in pieces, joined into one vector at the end.
class PcmPieces {
  public:
    std::uint64_t Size() const { return size_; }
    // Reserves the first piece; before anything is appended.
    void Expect(std::uint64_t bytes) {
        pieces_.emplace_back().reserve(static_cast<std::size_t>(bytes));
    }
    void Append(std::span<const std::uint8_t> data) {
        while (!data.empty()) {
            if (pieces_.empty() || pieces_.back().size() == pieces_.back().capacity()) {
                pieces_.emplace_back().reserve(static_cast<std::size_t>(
                    std::clamp<std::uint64_t>(size_, kFirstPcmPiece, kPcmPiece)));
            }
            std::vector<std::uint8_t>& piece = pieces_.back();
            const std::size_t n = std::min(data.size(), piece.capacity() - piece.size());
            piece.insert(piece.end(), data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
            data = data.subspan(n);
            size_ += n;
        }
    }
    std::vector<std::uint8_t> Join() {
        std::vector<std::uint8_t> whole;
        if (pieces_.size() == 1) {
            whole.swap(pieces_.front());
        } else {
            whole.reserve(static_cast<std::size_t>(size_));
            for (std::vector<std::uint8_t>& piece : pieces_) {
                whole.insert(whole.end(), piece.begin(), piece.end());
                piece = {};
            }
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
    Mp3Stream stream(source, start);
    PcmPieces pcm;
    std::uint64_t byteLimit = 0;
    for (;;) {
        std::span<const std::uint8_t> sound;
        const Mp3Stream::Step step = stream.Next(sound);
        if (step == Mp3Stream::Step::kReadFailed) {
            result.outcome = Mp3Conversion::kReadFailed;
            return result;
        }
        if (step != Mp3Stream::Step::kSound) {
            break;
        }
        if (pcm.Size() == 0) {
            result.clip.format = stream.Format();
            byteLimit = limit.BytesFor(result.clip.format);
            // A little over the estimate, so a slightly short one does not cost a second piece.
            const std::uint64_t expected = stream.EstimatedBytes();
            pcm.Expect(std::min(byteLimit, expected + expected / 64 + kFirstPcmPiece));
        }
        if (pcm.Size() + sound.size() > byteLimit) {
            result.outcome = Mp3Conversion::kPassesLimit;
            return result;
        }
        pcm.Append(sound);
    }
    result.damage = stream.Damage();
    if (pcm.Size() > 0) {
        result.outcome = Mp3Conversion::kConverted;
        result.clip.data = pcm.Join();
    } else {
        result.clip = {};
    }
    return result;
}

}  // namespace tonvara
