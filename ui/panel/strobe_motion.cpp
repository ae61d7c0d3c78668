#include "ui/strobe_motion.h"

#include <cmath>

namespace tonvara {

void StrobeMotion::Follow(double cents, double easeSeconds) {
    if (!std::isfinite(cents))
        return;
    if (!hasPitch_ || easeSeconds <= 0.0) {
        // A note from silence starts at its own deviation rather than sliding in from 0.
        shown_ = cents;
        easeRate_ = 0.0;
    } else {
        easeRate_ = std::abs(cents - shown_) / easeSeconds;
    }
    target_ = cents;
    hasPitch_ = true;
}

void StrobeMotion::Silence() {
    hasPitch_ = false;
    easeRate_ = 0.0;
    blurred_.fill(false);
}

void StrobeMotion::Advance(double seconds) {
    if (!hasPitch_ || !(seconds > 0.0))
        return;
    // The drift over the frame is the integral of the easing deviation: the mean of its two
    // ends when it reaches the target within the frame, the remaining part at the target.
    const double start = shown_;
    const double step = easeRate_ * seconds;
    double travelled = 0.0;
    if (std::abs(target_ - shown_) <= step) {
        const double easing = easeRate_ > 0.0 ? std::abs(target_ - shown_) / easeRate_ : 0.0;
        travelled = 0.5 * (start + target_) * easing + target_ * (seconds - easing);
        shown_ = target_;
    } else {
        shown_ += target_ > shown_ ? step : -step;
        travelled = 0.5 * (start + shown_) * seconds;
    }
    for (std::size_t row = 0; row < kRows; ++row) {
        const double periods = kStrobeRowSpeeds[row] * travelled;
        blurred_[row] = std::abs(periods) > kStrobeBlurPeriodsPerFrame;
        phase_[row] += periods;
        phase_[row] -= std::floor(phase_[row]);
    }
}

}  // namespace tonvara
