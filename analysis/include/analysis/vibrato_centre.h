#pragma once
// The centre of a vibrato: the time-weighted mean of the note's pitch over a whole cycle, from
// one turning point to the next of the same kind. A window (186 ms) holds less than a cycle of
// a slow vibrato, so its mean leans toward whichever part of the cycle it caught: by a seventh
// of the width at 4 Hz, more than what the needle may stray on a held note once two windows are
// averaged. Over a whole cycle nothing leans, whatever the vibrato's shape.
//
// The frames are gathered window after window. Overlapping windows measure the same moments
// twice; only moments later than those already kept are taken. A gap between windows (a pass
// missed) starts afresh. The first window after a change of note may still hold the last note
// in its first half (it was read as the new one, so no more than that): no cycle is taken from
// before its middle. Allocates nothing.

#include <array>
#include <optional>
#include <span>

namespace tonvara {

class VibratoCentre {
  public:
    void Forget();
    // A window's kept frames, the window starting at `startSeconds` of the sound: when each
    // sounded (seconds from the window's middle, in time order) and its pitch in cents from
    // the note, `centsToNote` added.
    void Add(double startSeconds, std::span<const double> frameSeconds,
             std::span<const double> frameCents, double centsToNote);
    // The time-weighted mean pitch in cents over `from` to `to` (seconds of the sound), taken
    // as the frames' frequency, linear between them; none unless kept frames reach both ends
    // with no gap between them longer than two windows' frames leave.
    std::optional<double> MeanCents(double from, double to) const;

  private:
    struct Frame {
        double seconds;  // of the sound
        double ratio;    // frequency over the note's
    };
    // Over a second and a half of frames 512 samples apart.
    static constexpr int kMostFrames = 160;
    std::array<Frame, kMostFrames> frames_{};
    int count_ = 0;
    double lastStart_ = -1.0;  // of the last window added; negative before the first
    double since_ = 0.0;       // the middle of the first window since starting afresh
};

}  // namespace tonvara
