/*
 * Turns byte positions into minutes, seconds and hundredths by frame size and sample rate, and
 * checks the text.
 */
#include "player/play_time_text.h"

#include <gtest/gtest.h>

namespace tonvara {
namespace {

// A 180-second clip at 44100 Hz, 16-bit stereo: 176400 bytes a second.
constexpr std::uint64_t kSecond = 176400;

// Minutes do not roll over into hours: 4000 seconds read 66:40. The last position lies past 32
// bits, and its extra frame is too short to show.
TEST(PlayTimeText, MinutesSecondsAndHundredths) {
    struct Case {
        std::uint64_t position;
        const char* text;
    };
    for (const Case& c :
         {Case{0, "00:00.00"}, Case{15876000, "01:30.00"}, Case{31752000, "03:00.00"},
          Case{kSecond / 4, "00:00.25"}, Case{kSecond * 61 + kSecond / 2, "01:01.50"},
          Case{kSecond * 4000, "66:40.00"}, Case{kSecond * 6000, "100:00.00"},
          Case{kSecond * 60 * 1000 + 4, "1000:00.00"}}) {
        EXPECT_EQ(PlayTimeText(c.position, 4, 44100), c.text) << c.position;
    }
}

// With either value zero there is no byte rate to divide by.
TEST(PlayTimeText, UnknownWithoutAFormat) {
    EXPECT_EQ(PlayTimeText(100, 0, 44100), kPlayTimeUnknown);
    EXPECT_EQ(PlayTimeText(100, 4, 0), kPlayTimeUnknown);
}

}  // namespace
}  // namespace tonvara
