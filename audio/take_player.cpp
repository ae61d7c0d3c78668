/*
 * Feeds a take to the two-block player through Fill and derives the sounding position from what
 * was queued.
 */
#include "audio/take_player.h"

#include <algorithm>
#include <utility>

namespace tonvara {

TakePlayer::TakePlayer(AudioDeviceFactory& devices, MessageSink& messages, NoticeExecutor post)
    : player_(devices, messages, std::move(post),
              [this](int, TwoBlockPlayer::Samples block) { return Fill(block); }) {}

void TakePlayer::Play(Samples take, std::size_t from) {
    // player_.Play does nothing while playing, so the old stream must stop first.
    player_.Stop();
    take_ = std::move(take);
    start_ = next_ = std::min(from, take_ ? take_->size() : 0);
    queued_ = 0;
    player_.Play();
}

void TakePlayer::Stop() {
    // Read before queued_ is cleared, since Position depends on it.
    const std::size_t at = Position();
    player_.Stop();
    start_ = next_ = at;
    queued_ = 0;
}

std::size_t TakePlayer::Position() const {
    // Two blocks are queued ahead of what sounds: the one sounding began two blocks before the
    // next to be queued.
    const std::size_t behind = static_cast<std::size_t>(std::min(queued_, 2)) * kBlockSamples;
    // From start_ 1000, three full blocks of 8192 put next_ at 25576; less 16384, that is 9192.
    return std::max(start_, next_ - std::min(next_, behind));
}

bool TakePlayer::Fill(TwoBlockPlayer::Samples block) {
    if (!take_ || next_ >= take_->size())
        return false;
    const std::size_t count = std::min(block.size(), take_->size() - next_);
    std::copy_n(take_->begin() + static_cast<std::ptrdiff_t>(next_), count, block.begin());
    // Silence pads the last block, but next_ counts take samples only.
    std::fill(block.begin() + static_cast<std::ptrdiff_t>(count), block.end(), std::int16_t{0});
    next_ += count;
    ++queued_;
    return true;
}

}  // namespace tonvara
