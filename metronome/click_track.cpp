/*
 * Renders a metronome part from planned clicks. The constructor finds which clicks repeat; Render
 * clears the block, then has Add mix in the clicks before the repeat once and the repeated ones
 * for each round that may reach the block. Everything follows from position, so no state is kept
 * between blocks.
 */
#include "metronome/click_track.h"

#include <algorithm>
#include <utility>

#include "metronome/click_sound.h"

namespace tonvara {

ClickTrack::ClickTrack(std::vector<PlannedClick> clicks, std::int64_t repeatFrom,
                       std::int64_t repeatLength)
    : clicks_(std::move(clicks)),
      repeatFrom_(std::max<std::int64_t>(0, repeatFrom)),
      repeatLength_(std::max<std::int64_t>(0, repeatLength)) {
    // Index of the first click at or after a sample. With clicks at 0, 100 and 200 and a repeat
    // from 100 lasting 100, it gives 1 and 2, so the click on the end sample is left out.
    const auto before = [this](std::int64_t at) {
        return static_cast<std::size_t>(
            std::lower_bound(clicks_.begin(), clicks_.end(), at,
                             [](const PlannedClick& click, std::int64_t sample) {
                                 return click.sample < sample;
                             }) -
            clicks_.begin());
    };
    firstRepeated_ = before(repeatFrom_);
    endRepeated_ = repeatLength_ > 0 ? before(repeatFrom_ + repeatLength_) : clicks_.size();
}

void ClickTrack::Add(std::size_t first, std::size_t last, std::int64_t shift, std::int64_t position,
                     std::span<std::int16_t> out, double gain) const {
    const std::int64_t end = position + static_cast<std::int64_t>(out.size());
    for (std::size_t k = first; k < last; ++k) {
        const std::int64_t start = clicks_[k].sample + shift;
        if (start >= end || start + kClickSamples <= position) {
            continue;
        }
        const double scale = clicks_[k].accent * gain;
        // A click cut by a block's edge goes on in the next: starting at 500, it enters a block at
        // 1000 with its sample 500 in out[0].
        const std::int64_t from = std::max(start, position);
        const std::int64_t to = std::min(start + kClickSamples, end);
        for (std::int64_t at = from; at < to; ++at) {
            std::int16_t& sample = out[static_cast<std::size_t>(at - position)];
            // A scaled click sample is truncated toward zero, as in the loop; clicks overlap
            // only beyond any playable tempo, and then add up to full scale.
            const int click = static_cast<std::int16_t>(kClickSound[at - start] * scale);
            sample = static_cast<std::int16_t>(std::clamp(sample + click, -32768, 32767));
        }
    }
}

void ClickTrack::Render(std::int64_t position, std::span<std::int16_t> out, double gain) const {
    std::fill(out.begin(), out.end(), std::int16_t{0});
    const std::int64_t end = position + static_cast<std::int64_t>(out.size());
    if (repeatLength_ <= 0) {
        Add(0, clicks_.size(), 0, position, out, gain);
        return;
    }
    Add(0, firstRepeated_, 0, position, out, gain);
    // The rounds of the repeated part that sound in [position, end), a click's ring included.
    const std::int64_t earliest = position - kClickSamples - repeatFrom_;
    // One round early, as a spare that Add skips when silent. With repeatFrom_ 1000, repeatLength_
    // 10000 and position 32000, earliest is 30136, the division gives 3 and the loop starts at
    // round 2.
    std::int64_t round = std::max<std::int64_t>(0, earliest / repeatLength_ - 1);
    for (; repeatFrom_ + round * repeatLength_ < end; ++round) {
        Add(firstRepeated_, endRepeated_, round * repeatLength_, position, out, gain);
    }
}

}  // namespace tonvara
