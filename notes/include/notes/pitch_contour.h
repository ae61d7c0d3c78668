#pragma once
// The pitch of the sound moment by moment, one point per 512 samples (11.6 ms), put together
// from the frames of the passes' readings (see analysis/pitch_reading.h). Overlapping windows
// measure the same moment more than once; the window whose middle lies nearest it is taken, as
// it heard the most around it, unless that window left the frame out (another note than its
// own). What a window brings before its middle may still be bettered by the next window; what
// lies before it is final. A reading made by hand, without frames, adds nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "analysis/pitch_reading.h"
#include "format/audio_format.h"

namespace tonvara {

inline constexpr double kContourStepSeconds =
    static_cast<double>(kPitchFrameHop) / kSampleRate;  // between two points

class PitchContour {
  public:
    // keepAll: keep every point from the first on (a take's review), or only those of the last
    // kRecentSeconds (a note's measures).
    explicit PitchContour(bool keepAll = false);

    // The frames of the window starting at `windowStartSeconds`.
    void Add(double windowStartSeconds, const PitchReading& reading);

    // The index of the point nearest `seconds`, and the time of a point.
    static std::int64_t IndexAt(double seconds);
    static double SecondsOf(std::int64_t index);
    // Points from index `from` up to, not including, `to`, as far as they are kept: Hz, 0 where
    // no frame was kept.
    std::span<const float> Points(std::int64_t from, std::int64_t to) const;
    std::int64_t FirstKept() const { return first_; }
    std::int64_t End() const { return first_ + static_cast<std::int64_t>(hz_.size()); }
    // Whether any window brought frames.
    bool Empty() const { return hz_.empty(); }

    static constexpr double kRecentSeconds = 30.0;

  private:
    void Trim();

    bool keepAll_;
    std::int64_t first_ = 0;               // index of hz_[0]
    std::vector<float> hz_;                // 0 where no frame was kept
    std::vector<std::uint16_t> distance_;  // from its window's middle, in points
};

}  // namespace tonvara
