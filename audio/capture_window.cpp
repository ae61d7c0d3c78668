/*
 * Slides a sample window along by one fragment per call, returning true on every
 * kFragmentsPerBlock-th call.
 */
#include "audio/capture_window.h"

#include <algorithm>

namespace tonvara {

bool CaptureWindow::Add(std::span<const std::int16_t, kFragmentSamples> fragment, bool followsGap) {
    // The fragment after a gap counts as 1, itself included.
    sinceGap_ = followsGap ? 1 : sinceGap_ + 1;
    std::copy(samples_.begin() + kFragmentSamples, samples_.end(), samples_.begin());
    std::ranges::copy(fragment, samples_.end() - kFragmentSamples);
    ++fragments_;
    return fragments_ % kFragmentsPerBlock == 0;
}

}  // namespace tonvara
