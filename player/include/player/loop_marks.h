#pragma once
// A and B as the player sets them in the player window: each may be set or not; the loop plays
// once both are and it is switched on. A mark set on the wrong side of the other swaps the two,
// so A always lies before B; setting B switches the loop on (from the file's start when A is not
// set). Plain C++; the window's thread.

#include <cstdint>
#include <optional>

#include "player/loop_span.h"

namespace tonvara {

class LoopMarks {
  public:
    // A or B at clip frame `frame`, set with a key or a button, or dragged there.
    void Mark(LoopEnd end, std::uint64_t frame);
    void SetOn(bool on) { on_ = on && Complete(); }
    void SetRepeats(int repeats) { repeats_ = repeats; }
    void SetPauseMs(int pauseMs) { pauseMs_ = pauseMs; }
    // Forgets both marks (a new file).
    void Clear();

    const std::optional<std::uint64_t>& A() const { return a_; }
    const std::optional<std::uint64_t>& B() const { return b_; }
    bool Complete() const { return a_ && b_; }
    bool On() const { return on_; }
    // What the playback plays.
    LoopSpan Span() const;

  private:
    std::optional<std::uint64_t> a_;
    std::optional<std::uint64_t> b_;
    bool on_ = false;
    int repeats_ = 0;
    int pauseMs_ = 0;
};

}  // namespace tonvara
