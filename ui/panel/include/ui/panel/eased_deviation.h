#pragma once
// A deviation that moves to each new reading at an even pace over the time readings come apart,
// so a frame drawn between two readings shows a value between them, and once that time has
// passed the newest reading itself: eased, and never behind a reading by more than its
// interval. A reading after silence (or one that comes too late to ease to) is shown at once.
// Plain arithmetic; the strobe and the needle advance it once per displayed frame.

namespace tonvara {

class EasedDeviation {
  public:
    // A new reading in cents; `easeSeconds` is the time since the one before (0: at once).
    void Follow(double cents, double easeSeconds);
    // Nothing to show; the next reading is shown at once.
    void Silence() { hasValue_ = false; }
    // Moves on by `seconds` and returns the integral of the value over them, in cent-seconds.
    double Advance(double seconds);

    bool HasValue() const { return hasValue_; }
    double Shown() const { return shown_; }
    double Target() const { return target_; }
    bool Settled() const { return shown_ == target_; }

  private:
    bool hasValue_ = false;
    double shown_ = 0.0;
    double target_ = 0.0;
    double rate_ = 0.0;  // cents per second toward the target
};

}  // namespace tonvara
