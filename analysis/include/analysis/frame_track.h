#pragma once
// Follows the note through the block in 13 short frames (2048 samples, hop 512) and reads the
// block's pitch as the time-weighted mean of its instantaneous fundamental, which is what the ear
// takes as the pitch of a vibrato note; and the vibrato's rate and width beside it.
//
// A bowed string's partials are not exactly harmonic, nor do they all swing alike, and the
// pitch heard is the period of the whole sound: each frame's fundamental is where the sum of its
// first six harmonics' power peaks (finely interpolated, searched in 1-cent steps), anchored
// within 80 cents of the block's note so that no frame jumps an octave (the anchor, the block's
// strongest partial, may lie 30 cents off the centre of a wide vibrato that swings 50 either
// side).
//
// A real bow's vibrato is neither sinusoidal nor steady, so nothing is fitted to it: the
// frames are integrated over the block, the rate comes from the spacing of the vibrato's
// turning points and crossings, the width from its extremes.
//
// Just after a change of note the block's start still holds the note before (just before one,
// its end the note after). The block's pitch is then read without its frames and the two that
// overlap where it ends, so a steady note is read from the part of the block it holds as soon
// as it leads the block, instead of creeping toward it as the other note's part shrinks. A note
// that swings is read from all its frames: over part of a cycle a vibrato leans further than
// those two frames pull. The frames kept and told (KeptCents()) are all those near the note.

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "analysis/analysis_sizes.h"
#include "analysis/block_transform.h"

namespace tonvara {

inline constexpr int kTrackFrames = 13;

// A turning point of a vibrato's swing: when, in seconds from the block's middle, and whether
// it is a top or a bottom.
struct VibratoTurn {
    double seconds = 0.0;
    bool top = false;
};

struct BlockPitch {
    double meanCents = 0.0;   // the block's time-weighted mean, in cents from the anchor
    bool vibrato = false;     // the frames swing more than 12 cents about the line through them
    double rateHz = 0.0;      // 0 without vibrato, or when the block holds less than a half-swing
    double widthCents = 0.0;  // either side of the mean swing; 0 without vibrato
    // The vibrato's highest and lowest frame, in cents from the anchor.
    double highestCents = 0.0, lowestCents = 0.0;
    // The turning points found in the block, in time order.
    std::array<VibratoTurn, kTrackFrames> turns{};
    int turnCount = 0;
    // False when the sound is heard in no more than two frames, as a click's ring is.
    bool lasting = true;
};

class FrameTrack {
  public:
    FrameTrack();  // plans the frame transform; nothing is allocated per pass

    // Measures the fundamental near `anchorHz` in each frame; a frame that strays more than
    // 50 cents from the others is left out.
    BlockPitch Follow(std::span<const double, kBlockSamples> samples, double anchorHz);

    // The frames the last Follow() kept, in time order: when each sounded, in seconds from the
    // block's middle, and its fundamental in cents from that call's anchorHz.
    std::span<const double> KeptSeconds() const { return std::span(keptSeconds_).first(kept_); }
    std::span<const double> KeptCents() const { return std::span(keptCents_).first(kept_); }

  private:
    static double HarmonicSum(std::span<const double, kShortBins> power, double hz);
    static double PowerBelowHighestHarmonic(std::span<const double, kShortBins> power);
    // The same sum, each harmonic's power interpolated on its logarithm.
    double LogHarmonicSum(std::span<const double, kShortBins> power, double hz);
    double LogPower(std::span<const double, kShortBins> power, int bin);
    // Cents from anchorHz where the frame's harmonic sum peaks, within reachCents of
    // fromCents and kAnchorCents of the anchor; NaN for a silent frame.
    double FramePitch(const double* frame, double anchorHz, double fromCents, double reachCents);
    // The kept frames in time order; their count.
    int KeptInOrder();
    // The frames the block's pitch is read from (see the top of this file), in time order.
    void ChooseReadFrames();
    // Over the frames given, in time order; another note may hold the block's start or end.
    static double TimeWeightedMean(const double* seconds, const double* cents, int count,
                                   bool sharedStart, bool sharedEnd);
    void MeasureVibrato(int kept, BlockPitch& pitch) const;

    std::unique_ptr<FrameTransform> frames_;
    std::array<double, kTrackFrames> cents_{};
    std::array<double, kTrackFrames> seconds_{};
    std::array<bool, kTrackFrames> heard_{};
    std::array<double, kTrackFrames> strengths_{};  // each frame's harmonic sum at its pitch
    double strength_ = 0.0;                         // of the last FramePitch()
    // Of the last FramePitch(), and each frame's: whether its peak lay beyond the reach from
    // the neighbour, or at the anchor's limit, and the share of the frame's power below 8 kHz
    // its harmonic sum takes (relative: a sum of peaks over a sum of bins).
    bool beyondReach_ = false, reachedLimit_ = false;
    double share_ = 0.0;
    std::array<bool, kTrackFrames> beyond_{}, atLimit_{};
    std::array<double, kTrackFrames> shares_{};
    std::array<double, kTrackFrames> keptCents_{}, keptSeconds_{};
    int kept_ = 0;
    std::array<double, kTrackFrames> readCents_{}, readSeconds_{};
    int readCount_ = 0;
    bool sharedStart_ = false, sharedEnd_ = false;  // another note holds the block's start, end
    // The logarithms of the current frame's power, each worked out once when first needed.
    std::array<double, kShortBins> logPower_{};
    std::array<std::uint32_t, kShortBins> logStamp_{};
    std::uint32_t frameStamp_ = 0;
};

}  // namespace tonvara
