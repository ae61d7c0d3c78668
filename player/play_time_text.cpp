/*
 * Formats a byte position as minutes, seconds and hundredths.
 */
#include "player/play_time_text.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace tonvara {

std::string PlayTimeText(std::uint64_t position, std::uint16_t blockAlign,
                         std::uint32_t samplesPerSec) {
    if (blockAlign == 0 || samplesPerSec == 0) {
        return kPlayTimeUnknown;
    }
    const double t = static_cast<double>(position) / blockAlign / samplesPerSec;
    const double s = std::floor(t);
    const auto seconds = static_cast<long long>(s);
    std::array<char, 40> text{};
    // 264600 bytes at 4 bytes per frame and 44100 Hz is 1.5 s, giving 00:01.50; hundredths are
    // cut, not rounded, so they stay below 100.
    std::snprintf(text.data(), text.size(), "%02lld:%02lld.%02d", seconds / 60, seconds % 60,
                  static_cast<int>((t - s) * 100));
    return text.data();
}

}  // namespace tonvara
