/*
 * Keeps the two ends of a loop in ascending order, whichever is marked first.
 */
#include "player/loop_marks.h"

#include <utility>

namespace tonvara {

void LoopMarks::Mark(LoopEnd end, std::uint64_t frame) {
    if (end == LoopEnd::kStart) {
        a_ = frame;
    } else {
        b_ = frame;
        if (!a_) {
            a_ = 0;
        }
        on_ = true;
    }
    // With A at 500, marking B at 200 leaves A at 200 and B at 500.
    if (a_ && b_ && *a_ > *b_) {
        std::swap(a_, b_);
    }
}

void LoopMarks::Clear() {
    a_.reset();
    b_.reset();
    on_ = false;
}

LoopSpan LoopMarks::Span() const {
    return {on_ && Complete(), a_.value_or(0), b_.value_or(0), repeats_, pauseMs_};
}

}  // namespace tonvara
