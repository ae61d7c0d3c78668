#pragma once
// The newest 8192 samples capture has handed on, slid on by each fragment of 1024: after every
// eighth fragment it holds exactly one block (where the recording and the classic analysis take
// theirs), after the others an overlapping window that straddles two blocks, which the
// precision analysis reads as well to follow a new note sooner and more often.

#include <array>
#include <cstdint>
#include <span>

#include "format/audio_format.h"

namespace tonvara {

class CaptureWindow {
  public:
    // Slides the window on by one fragment, which follows lost sound if `followsGap`. True when
    // the fragment completes a block.
    bool Add(std::span<const std::int16_t, kFragmentSamples> fragment, bool followsGap = false);

    std::span<const std::int16_t, kBlockSamples> Samples() const { return samples_; }
    // The window holds heard sound only: at least a block's fragments have come.
    bool Full() const { return fragments_ >= kFragmentsPerBlock; }
    // The window holds heard sound with no gap in it: a window across one joins two moments
    // that never followed each other.
    bool Unbroken() const { return sinceGap_ >= kFragmentsPerBlock; }
    // How much sound has been heard, in samples: where the next fragment starts.
    std::uint64_t Heard() const { return fragments_ * kFragmentSamples; }
    // Where the window starts in the sound heard, in samples; only once Full().
    std::uint64_t Start() const { return (fragments_ - kFragmentsPerBlock) * kFragmentSamples; }

  private:
    std::array<std::int16_t, kBlockSamples> samples_{};
    std::uint64_t fragments_ = 0;
    std::uint64_t sinceGap_ = 0;  // fragments since the last gap, the first after it included
};

}  // namespace tonvara
