#include "ui/panel/eased_deviation.h"

#include <cmath>

namespace tonvara {

void EasedDeviation::Follow(double cents, double easeSeconds) {
    if (!std::isfinite(cents))
        return;
    if (!hasValue_ || !(easeSeconds > 0.0)) {
        // A note from silence starts at its own deviation rather than sliding in from 0.
        shown_ = cents;
        rate_ = 0.0;
    } else {
        rate_ = std::abs(cents - shown_) / easeSeconds;
    }
    target_ = cents;
    hasValue_ = true;
}

double EasedDeviation::Advance(double seconds) {
    if (!hasValue_ || !(seconds > 0.0))
        return 0.0;
    // The mean of the two ends while it eases, then the target for what is left of the time.
    const double start = shown_;
    const double step = rate_ * seconds;
    if (std::abs(target_ - shown_) <= step) {
        const double easing = rate_ > 0.0 ? std::abs(target_ - shown_) / rate_ : 0.0;
        shown_ = target_;
        return 0.5 * (start + target_) * easing + target_ * (seconds - easing);
    }
    shown_ += target_ > shown_ ? step : -step;
    return 0.5 * (start + shown_) * seconds;
}

}  // namespace tonvara
