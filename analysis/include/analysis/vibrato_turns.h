#pragma once
// A vibrato's rate from the turning points of its swing over the last second of the note,
// gathered window after window: one window (186 ms) holds less than a cycle of a slow vibrato
// (a cycle of 4 Hz lasts 250 ms), and a rate read from within it alone is far off. Tops and
// bottoms lie half a cycle apart whatever the vibrato's shape, so nothing is fitted.
//
// Overlapping windows find the same turning point twice; it is kept once, as measured by the
// window whose middle it lies nearer. A gap between windows (a pass missed) starts afresh, as
// turning points in it would go uncounted. Allocates nothing.

#include <array>
#include <span>

#include "analysis/frame_track.h"

namespace tonvara {

class VibratoTurns {
  public:
    void Forget();
    // The turning points a window found, the window starting at `startSeconds` of the sound.
    void Add(double startSeconds, std::span<const VibratoTurn> turns);
    // Half-cycles between the first and last turning point known, over twice that time; 0 when
    // fewer than two are known.
    double RateHz() const;
    // The last whole cycle known between turning points of one kind (tops when `top`), in
    // seconds of the sound; false while there is none.
    bool LastCycle(bool top, double& from, double& to) const;

  private:
    struct Kept {
        double seconds;    // of the sound
        double offCentre;  // from the middle of the window that measured it
        bool top;
    };
    void Insert(const Kept& turn);

    static constexpr int kMostKept = 32;
    std::array<Kept, kMostKept> kept_{};
    int count_ = 0;
    double lastStart_ = -1.0;  // of the last window added; negative before the first
};

}  // namespace tonvara
