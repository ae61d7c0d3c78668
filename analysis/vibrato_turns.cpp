#include "analysis/vibrato_turns.h"

#include <algorithm>
#include <cmath>

#include "analysis/analysis_sizes.h"

namespace tonvara {
namespace {

// Two estimates of one turning point from overlapping windows differ by a few milliseconds;
// two turning points of the same kind lie a whole cycle apart, 83 ms at 12 Hz.
constexpr double kSameTurnSeconds = 0.04;
constexpr double kKeptSeconds = 1.0;

}  // namespace

void VibratoTurns::Forget() {
    count_ = 0;
    lastStart_ = -1.0;
}

void VibratoTurns::Add(double startSeconds, std::span<const VibratoTurn> turns) {
    if (lastStart_ >= 0.0 && !WindowFollowsOn(lastStart_, startSeconds))
        count_ = 0;
    lastStart_ = startSeconds;
    const double middle = startSeconds + kBlockSeconds / 2.0;
    for (const VibratoTurn& turn : turns)
        Insert({middle + turn.seconds, std::abs(turn.seconds), turn.top});
    // Only the last second counts: the player may change the vibrato.
    const double oldest = startSeconds + kBlockSeconds - kKeptSeconds;
    const int stale =
        static_cast<int>(std::find_if(kept_.begin(), kept_.begin() + count_,
                                      [oldest](const Kept& k) { return k.seconds >= oldest; }) -
                         kept_.begin());
    std::shift_left(kept_.begin(), kept_.begin() + count_, stale);
    count_ -= stale;
}

void VibratoTurns::Insert(const Kept& turn) {
    for (int i = 0; i < count_; ++i) {
        Kept& known = kept_[i];
        if (known.top == turn.top && std::abs(known.seconds - turn.seconds) < kSameTurnSeconds) {
            if (turn.offCentre < known.offCentre)
                known = turn;
            return;
        }
    }
    if (count_ == kMostKept) {
        std::shift_left(kept_.begin(), kept_.end(), 1);
        --count_;
    }
    int at = count_++;
    for (; at > 0 && kept_[at - 1].seconds > turn.seconds; --at)
        kept_[at] = kept_[at - 1];
    kept_[at] = turn;
}

double VibratoTurns::RateHz() const {
    if (count_ < 2)
        return 0.0;
    // A turning point missed between two of one kind leaves a whole cycle between them.
    int halfCycles = 0;
    for (int i = 1; i < count_; ++i)
        halfCycles += kept_[i].top != kept_[i - 1].top ? 1 : 2;
    const double span = kept_[count_ - 1].seconds - kept_[0].seconds;
    return span > 0.0 ? halfCycles / (2.0 * span) : 0.0;
}

bool VibratoTurns::LastCycle(bool top, double& from, double& to) const {
    int later = -1;
    for (int i = count_ - 1; i >= 0; --i) {
        if (kept_[i].top != top)
            continue;
        if (later >= 0) {
            from = kept_[i].seconds;
            to = kept_[later].seconds;
            return true;
        }
        later = i;
    }
    return false;
}

}  // namespace tonvara
