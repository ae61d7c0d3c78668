#pragma once
// The player's elapsed-time text. Plain C++; any thread.

#include <cstdint>
#include <string>

namespace tonvara {

inline constexpr const char* kPlayTimeZero = "00:00.00";
inline constexpr const char* kPlayTimeUnknown = "--:--.--";  // no file loaded

// "%02d:%02d.%02d": minutes (not limited to two digits), seconds and hundredths (truncated) of
// byte position `position` in a clip of the given frame size and rate. kPlayTimeUnknown when
// either is 0.
std::string PlayTimeText(std::uint64_t position, std::uint16_t blockAlign,
                         std::uint32_t samplesPerSec);

}  // namespace tonvara
