#pragma once
// Follows one partial through the block in 13 short frames (2048 samples, hop 512) and tells
// a vibrato from a steady or gliding note.
//
// Each frame's frequency comes from the Hann-windowed frame and its time-derivative window
// (frequency reassignment): with the block demodulated at the partial's frequency w, a partial
// at w + d gives B / A = -i d, A and B being the frame's sums under the window and under its
// derivative. One pass over the block and two sums per frame, no transform.
//
// The 13 frame centres span 139 ms, less than one cycle of a 5 Hz vibrato, so their plain mean
// lies up to a third of the width away from the vibrato's centre depending on where in its
// cycle the block falls. A sinusoid fitted to the frames (rate searched over 3..10 Hz) finds the
// centre, rate and width; a straight line that fits is a glide, not a vibrato.

#include <array>
#include <span>
#include <vector>

#include "analysis/analysis_sizes.h"

namespace tonvara {

inline constexpr int kVibratoFrames = 13;

struct VibratoFit {
    bool present = false;      // the frames spread more than 12 cents and no line fits them
    double centreCents = 0.0;  // the pitch to read, from the partial's whole-block frequency
    double rateHz = 0.0;       // 0 without vibrato
    double widthCents = 0.0;   // either side of the centre; 0 without vibrato
};

class VibratoFrames {
  public:
    VibratoFrames();  // builds the windows; nothing is allocated per pass

    // Measures the partial near `partialHz` in each frame and fits the frames.
    VibratoFit Follow(std::span<const double, kBlockSamples> samples, double partialHz);

    // The frames' frequencies from the last Follow(), in cents from its partialHz.
    const std::array<double, kVibratoFrames>& FrameCents() const { return cents_; }
    // When each of those frequencies sounded, in seconds from the block's middle.
    const std::array<double, kVibratoFrames>& FrameSeconds() const { return seconds_; }

  private:
    struct Reassigned {
        double omega;         // radians per sample
        double samplesMoved;  // from the frame's centre to where that frequency sounded
        double power;         // of the windowed frame at the frequency looked at; 0: silent
    };
    // One frame's frequency and time by reassignment, looking near omega.
    Reassigned Reassign(const double* frame, double omega) const;
    VibratoFit Fit() const;

    std::vector<double> window_, slope_;  // Hann and its derivative per sample
    std::vector<double> ramp_;            // Hann times the offset from the frame's centre
    std::array<double, kVibratoFrames> cents_{};
    std::array<double, kVibratoFrames> seconds_{};
};

}  // namespace tonvara
