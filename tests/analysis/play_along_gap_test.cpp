// How far the player is from the recording played along with: cents brought into the nearest
// octave, and nothing unless both heard a note.
#include "analysis/play_along_gap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace tonvara {
namespace {

// Builds a reading by hand, with no analysis run. Note 41 is D4, counting from A4 at 48.
PitchReading Heard(double hz, int note = 41) {
    PitchReading reading;
    reading.history.back() = hz;
    reading.noteIndex = note;
    // Zero hertz stands for silence: the note index stays 41, so only the pitch and this flag tell
    // the reading from a heard one.
    reading.hasPitch = hz > 0.0;
    return reading;
}

struct GapCase {
    const char* name;
    double playerHz;
    double recordingHz;
    // Positive when the player is sharp of the recording; empty when no gap may be reported.
    std::optional<double> cents;
};

class Gap : public testing::TestWithParam<GapCase> {};

TEST_P(Gap, IsTheCentsFromTheRecordingInTheNearestOctave) {
    const GapCase& c = GetParam();
    const std::optional<PlayAlongGap> gap = GapToRecording(Heard(c.playerHz), Heard(c.recordingHz));
    // Stops the test on a mismatch, so a gap found below guarantees that the expected cents can be
    // dereferenced.
    ASSERT_EQ(gap.has_value(), c.cents.has_value());
    if (gap) {
        EXPECT_NEAR(gap->cents, *c.cents, 1e-9);
        EXPECT_EQ(gap->recordingNote, 41);
    }
}

const double kD4 = 293.665;

// Whole octaves drop out: an octave and 8 cents above is 1208 cents, less 1200 leaves 8. A fifth
// above is 700, nearer to the next octave, so 700 - 1200 = -500.
INSTANTIATE_TEST_SUITE_P(Pitches, Gap,
                         testing::Values(GapCase{"InTune", kD4, kD4, 0.0},
                                         GapCase{"Flat", kD4* std::exp2(-13 / 1200.0), kD4, -13.0},
                                         GapCase{"AnOctaveBelowInTune", kD4 / 2, kD4, 0.0},
                                         GapCase{"AnOctaveAboveAndSharp",
                                                 2 * kD4* std::exp2(8 / 1200.0), kD4, 8.0},
                                         GapCase{"AFifthAboveIsAFourthBelowTheNextOctave",
                                                 kD4* std::exp2(7 / 12.0), kD4, -500.0},
                                         GapCase{"PlayerSilent", 0.0, kD4, std::nullopt},
                                         GapCase{"RecordingSilent", kD4, 0.0, std::nullopt}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tonvara
