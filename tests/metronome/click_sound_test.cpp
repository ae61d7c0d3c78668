/*
 * Holds the stored click table to the generator sample for sample, then checks the table's shape
 * by itself: peak levels per stretch and counts of samples at the limits. A mismatch prints the
 * generated table as source text, ready to replace the stored one.
 */
#include "metronome/click_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "click_generator.h"

namespace tonvara {
namespace {

// The table in the form of metronome/click_sound.cpp, to paste there when the generator changed.
std::string TableText(const std::array<std::int16_t, kClickSamples>& click) {
    std::ostringstream out;
    for (int n = 0; n < kClickSamples; ++n) {
        out << (n % 12 == 0 ? "    " : " ") << click[n] << ',' << (n % 12 == 11 ? "\n" : "");
    }
    return out.str();
}

TEST(ClickSound, IsTheGeneratorsOutput) {
    const auto generated = test::GenerateClick();
    EXPECT_TRUE(std::equal(generated.begin(), generated.end(), kClickSound.begin()))
        << "metronome/click_sound.cpp no longer matches the generator; its table now reads:\n"
        << TableText(generated);
}

TEST(ClickSound, IsAFaintLeadInAClippedKnockAndARingThatNeverFadesOut) {
    const auto peak = [](int from, int to) {
        int m = 0;
        for (int n = from; n < to; ++n) {
            // Widened to int, -32768 has a magnitude of 32768, which 16 bits could not hold.
            m = std::max(m, std::abs(int{kClickSound[n]}));
        }
        return m;
    };
    // The generator's hiss stays below 30 + 60 * 47 / 48, about 89.
    EXPECT_LT(peak(0, 48), 130);

    int atPositiveLimit = 0;
    int atNegativeLimit = 0;
    for (int n = 96; n < 600; ++n) {
        atPositiveLimit += kClickSound[n] == 32767;
        atNegativeLimit += kClickSound[n] == -32768;
    }
    // Most of the knock sits at either limit.
    EXPECT_GT(atPositiveLimit, 150);
    EXPECT_GT(atNegativeLimit, 150);

    EXPECT_LT(peak(620, kClickSamples), 32767);
    EXPECT_GT(peak(620, 680), 20000);
    // At 44100 Hz the 1470 Hz body tone repeats every 30 samples, so 32 samples span a full cycle.
    const int lastPeak = peak(kClickSamples - 32, kClickSamples);
    EXPECT_GT(lastPeak, 1000);
    EXPECT_LT(lastPeak, 10000);
    EXPECT_NE(kClickSound.back(), 0);
}

}  // namespace
}  // namespace tonvara
