#include "analysis/vibrato_centre.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_sizes.h"

namespace tonvara {
namespace {

// Windows read block by block leave 46 ms between the last frame of one and the first of the
// next; more than that is sound that was not measured.
constexpr double kLongestGapSeconds = 0.06;
// A turning point lies up to a frame's half-width beyond the frames either side of it.
constexpr double kReachSeconds = 0.012;

double Ratio(double cents) {
    return std::exp2(cents / 1200.0);
}

}  // namespace

void VibratoCentre::Forget() {
    count_ = 0;
    lastStart_ = -1.0;
}

void VibratoCentre::Add(double startSeconds, std::span<const double> frameSeconds,
                        std::span<const double> frameCents, double centsToNote) {
    if (lastStart_ >= 0.0 && !WindowFollowsOn(lastStart_, startSeconds))
        count_ = 0;
    lastStart_ = startSeconds;
    const double middle = startSeconds + kBlockSeconds / 2.0;
    if (count_ == 0)
        since_ = middle;
    for (std::size_t i = 0; i < frameSeconds.size(); ++i) {
        const double seconds = middle + frameSeconds[i];
        if (count_ > 0 && seconds <= frames_[count_ - 1].seconds)
            continue;
        if (count_ == kMostFrames) {
            std::shift_left(frames_.begin(), frames_.end(), kMostFrames / 4);
            count_ -= kMostFrames / 4;
        }
        frames_[count_++] = {seconds, Ratio(frameCents[i] + centsToNote)};
    }
}

std::optional<double> VibratoCentre::MeanCents(double from, double to) const {
    if (count_ < 2 || to <= from || from < since_ || frames_[0].seconds > from + kReachSeconds ||
        frames_[count_ - 1].seconds < to - kReachSeconds)
        return std::nullopt;
    // The line through two frames, read at a moment (beyond them at the ends of the span).
    auto at = [](const Frame& a, const Frame& b, double seconds) {
        return a.ratio + (b.ratio - a.ratio) * (seconds - a.seconds) / (b.seconds - a.seconds);
    };
    double area = 0.0;
    for (int i = 0; i + 1 < count_; ++i) {
        const Frame& a = frames_[i];
        const Frame& b = frames_[i + 1];
        const double start = std::max(a.seconds, from), end = std::min(b.seconds, to);
        if (end <= start)
            continue;
        if (b.seconds - a.seconds > kLongestGapSeconds)
            return std::nullopt;
        area += 0.5 * (at(a, b, start) + at(a, b, end)) * (end - start);
    }
    // What lies before the first frame or after the last, within reach, continues the line.
    if (frames_[0].seconds > from)
        area += 0.5 * (at(frames_[0], frames_[1], from) + frames_[0].ratio) *
                (frames_[0].seconds - from);
    if (frames_[count_ - 1].seconds < to)
        area += 0.5 *
                (frames_[count_ - 1].ratio + at(frames_[count_ - 2], frames_[count_ - 1], to)) *
                (to - frames_[count_ - 1].seconds);
    return 1200.0 * std::log2(area / (to - from));
}

}  // namespace tonvara
