/*
 * Compares the player's current pitch with the recording's, in cents with whole octaves removed.
 */
#include "analysis/play_along_gap.h"

#include <cmath>

namespace tonvara {

std::optional<PlayAlongGap> GapToRecording(const PitchReading& player,
                                           const PitchReading& recording) {
    const double mine = player.Current();
    const double theirs = recording.Current();
    // The negated comparisons also reject NaN, which would otherwise reach the logarithm.
    if (!player.hasPitch || !recording.hasPitch || !(mine > 0.0) || !(theirs > 0.0))
        return std::nullopt;
    double cents = 1200.0 * std::log2(mine / theirs);
    // Leaves -600 to 600: 1196 cents becomes -4.
    cents -= 1200.0 * std::round(cents / 1200.0);
    return PlayAlongGap{recording.noteIndex, cents};
}

}  // namespace tonvara
