/*
 * Turns the easing deviation into a phase per row, frame by frame; silence leaves the phases where
 * they stood.
 */
#include "ui/panel/strobe_motion.h"

#include <cmath>

namespace tonvara {

void StrobeMotion::Follow(double cents, double easeSeconds) {
    deviation_.Follow(cents, easeSeconds);
}

void StrobeMotion::Silence() {
    deviation_.Silence();
    blurred_.fill(false);
}

void StrobeMotion::Advance(double seconds) {
    if (!deviation_.HasValue() || !(seconds > 0.0))
        return;
    // The drift over the frame is the integral of the easing deviation.
    const double travelled = deviation_.Advance(seconds);
    for (std::size_t row = 0; row < kRows; ++row) {
        // Ten cents held for 0.016 s travel 0.16 cent-seconds: 0.32 periods in row 0, blurred, but
        // 0.08 in row 1.
        const double periods = kStrobeRowSpeeds[row] * travelled;
        blurred_[row] = std::abs(periods) > kStrobeBlurPeriodsPerFrame;
        phase_[row] += periods;
        // Wraps leftward drift too: -0.25 becomes 0.75.
        phase_[row] -= std::floor(phase_[row]);
    }
}

}  // namespace tonvara
