#pragma once
// How the strobe's bands move: rows of bands that drift sideways at a speed proportional to the
// deviation (right for sharp, left for flat) and stand still in tune, as the rotating disc of a
// strobe tuner does. The rows differ in speed: the fastest shows a tenth of a cent as a visible
// drift, the slowest still moves readably at fifty cents. A row too fast to follow at the
// display's frame rate is shown as a blur instead of a pattern that seems to run backwards.
//
// The deviation eases from one reading to the next (ui/panel/eased_deviation.h).
//
// Plain arithmetic, no widgets; the strobe view advances it once per displayed frame.

#include <array>
#include <cstddef>

#include "ui/panel/eased_deviation.h"

namespace tonvara {

// Band periods per second for each cent of deviation, fastest row first.
inline constexpr std::array<double, 3> kStrobeRowSpeeds = {2.0, 0.5, 0.125};
// More than this share of a band period per frame can no longer be seen as motion.
inline constexpr double kStrobeBlurPeriodsPerFrame = 0.3;

class StrobeMotion {
  public:
    static constexpr std::size_t kRows = kStrobeRowSpeeds.size();

    // A new reading, in cents from the nearest degree's reference; the shown deviation moves
    // to it over `easeSeconds` (the time since the previous reading, about).
    void Follow(double cents, double easeSeconds);
    // No reading: the bands stop where they are, grey.
    void Silence();
    // One displayed frame, `seconds` after the previous one.
    void Advance(double seconds);

    bool HasPitch() const { return deviation_.HasValue(); }
    // The deviation the bands move at now.
    double ShownCents() const { return deviation_.Shown(); }
    // Where a row's pattern stands, in band periods, in [0, 1).
    double RowPhase(std::size_t row) const { return phase_[row]; }
    // True when the row moved too far in the last frame to be drawn as a pattern.
    bool RowBlurred(std::size_t row) const { return blurred_[row]; }

  private:
    EasedDeviation deviation_;
    std::array<double, kRows> phase_{};
    std::array<bool, kRows> blurred_{};
};

}  // namespace tonvara
