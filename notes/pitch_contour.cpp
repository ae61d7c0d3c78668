/*
 * Merges the overlapping pitch readings of successive windows into one row of points, spaced
 * kPitchFrameHop samples apart and numbered from the start of the sound. Add lays a reading's
 * frames on that grid, and where windows overlap, the frame nearest its window's middle wins. hz_
 * and distance_ run in parallel from index first_, so they must be resized and cut together.
 */
#include "notes/pitch_contour.h"

#include <algorithm>
#include <cmath>

#include "format/audio_format.h"

namespace tonvara {
namespace {

constexpr std::uint16_t kNoDistance = 0xffff;
constexpr std::int64_t kMiddlePoint = kBlockSamples / 2 / kPitchFrameHop;

}  // namespace

PitchContour::PitchContour(bool keepAll) : keepAll_(keepAll) {}

double PitchContour::SecondsOf(std::int64_t index) {
    return static_cast<double>(index) * kPitchFrameHop / kSampleRate;
}

std::int64_t PitchContour::IndexAt(double seconds) {
    return static_cast<std::int64_t>(std::lround(seconds * kSampleRate / kPitchFrameHop));
}

void PitchContour::Add(double windowStartSeconds, const PitchReading& reading) {
    const auto start =
        static_cast<std::int64_t>(std::lround(windowStartSeconds * kSampleRate / kPitchFrameHop));
    const std::int64_t firstFrame = start + kPitchFrameCentre / kPitchFrameHop;
    const std::int64_t middle = start + kMiddlePoint;
    bool any = false;
    for (const double hz : reading.frameHz)
        any = any || hz > 0.0;
    // A reading without pitch changes nothing, so silence at the start does not fix first_.
    if (!any)
        return;
    if (hz_.empty())
        first_ = firstFrame;
    const std::int64_t last = firstFrame + static_cast<std::int64_t>(kPitchFrames) - 1;
    if (last >= End()) {
        hz_.resize(static_cast<std::size_t>(last - first_ + 1), 0.0f);
        distance_.resize(hz_.size(), kNoDistance);
    }
    for (std::size_t m = 0; m < kPitchFrames; ++m) {
        const std::int64_t index = firstFrame + static_cast<std::int64_t>(m);
        if (index < first_ || !(reading.frameHz[m] > 0.0))
            continue;
        const auto at = static_cast<std::size_t>(index - first_);
        const auto distance = static_cast<std::uint16_t>(std::abs(index - middle));
        // An untouched point holds kNoDistance, so a voiced frame can take it. On a tie the later
        // call wins: distance 3 replaces 3, but 4 does not.
        if (distance <= distance_[at]) {
            hz_[at] = static_cast<float>(reading.frameHz[m]);
            distance_[at] = distance;
        }
    }
    Trim();
}

void PitchContour::Trim() {
    if (keepAll_)
        return;
    const auto keep = static_cast<std::int64_t>(kRecentSeconds / SecondsOf(1));
    // With keep at 100, 201 points give a drop of 1, and 101 are erased, leaving the newest 100.
    const std::int64_t drop = static_cast<std::int64_t>(hz_.size()) - 2 * keep;
    if (drop <= 0)
        return;
    // Dropped in one go once twice as much is kept, so the cost stays small per point.
    hz_.erase(hz_.begin(), hz_.begin() + drop + keep);
    distance_.erase(distance_.begin(), distance_.begin() + drop + keep);
    first_ += drop + keep;
}

std::span<const float> PitchContour::Points(std::int64_t from, std::int64_t to) const {
    // Clamping `to` against the clamped `from` makes a reversed or outside range empty. The span
    // points into hz_, so a later Add may invalidate it.
    from = std::clamp(from, first_, End());
    to = std::clamp(to, from, End());
    return std::span<const float>(hz_).subspan(static_cast<std::size_t>(from - first_),
                                               static_cast<std::size_t>(to - from));
}

}  // namespace tonvara
