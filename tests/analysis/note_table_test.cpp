/*
 * Checks the shared note table reached through Doreme() and the functions that convert between
 * frequency, cents and row number. Rows are semitones counted from A0 at row 0, which puts A4 at
 * row 48. The table is global state, so each change of reference goes through the fixture's SetA4,
 * which sets the frequency and then rebuilds the rows from it. TearDown puts 440 Hz back, so a
 * test that moved A4 leaves nothing behind for the next.
 */
#include "analysis/note_table.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tonvara {
namespace {

class NoteTableTest : public ::testing::Test {
  protected:
    void TearDown() override { SetA4(440.0); }
    static void SetA4(double hz) {
        Doreme().SetFreqOfA4(hz);
        BuildNoteTable(Doreme());
    }
};

TEST_F(NoteTableTest, RowsFollowTheReferenceAndKeepTheirNames) {
    for (double a4 : {440.0, 442.0}) {
        SetA4(a4);
        const double scale = a4 / 440.0;
        EXPECT_DOUBLE_EQ(NoteFrequency(48), a4);
        // Row 0 lies 48 semitones, four octaves, below A4: 440 / 16 = 27.5.
        EXPECT_DOUBLE_EQ(NoteFrequency(0), 27.5 * scale);
        EXPECT_NEAR(NoteFrequency(87), 4186.009 * scale, 1e-3 * scale);
        EXPECT_NEAR(NoteFrequency(175), 675077.24 * scale, 0.01 * scale);
        EXPECT_NEAR(NoteFrequency(41), 293.665 * scale, 1e-3);
        EXPECT_EQ(Doreme().Row(48).FullName(), "A4");
        EXPECT_EQ(Doreme().Row(175).FullName(), "E15");
    }
}

TEST_F(NoteTableTest, OctaveNumberChangesAtC) {
    EXPECT_EQ(Doreme().Row(2).ShortName(), "B0");
    EXPECT_EQ(Doreme().Row(2).FullName(), "B0");
    EXPECT_EQ(Doreme().Row(3).ShortName(), "C1");
    EXPECT_EQ(Doreme().Row(3).FullName(), "C1");
    EXPECT_EQ(Doreme().Row(39).FullName(), "C4");
    EXPECT_EQ(Doreme().Row(1).FullName(), "#A/bB0");
    EXPECT_EQ(Doreme().Row(40).FullName(), "#C/bD4");
    EXPECT_EQ(Doreme().Row(35).FullName(), "#G/bA3");
    // C1 is row 3 and each octave takes 12 rows: 160 = 3 + 13 * 12 + 1, one semitone above C14.
    EXPECT_EQ(Doreme().Row(160).FullName(), "#C/bD14");
}

TEST_F(NoteTableTest, EveryBlackKeyHasTheOneCharacterShortName) {
    for (int i = 0; i < kNoteCount; ++i) {
        // Row 0 is an A, so the remainders 1, 4, 6, 9 and 11 are A, C, D, F and G sharp.
        const bool black =
            (i % 12 == 1 || i % 12 == 4 || i % 12 == 6 || i % 12 == 9 || i % 12 == 11);
        if (black) {
            EXPECT_EQ(Doreme().Row(i).ShortName(), "#") << "row " << i;
        } else {
            EXPECT_EQ(Doreme().Row(i).ShortName(), Doreme().Row(i).FullName()) << "row " << i;
        }
    }
}

TEST_F(NoteTableTest, NearestNoteUsesThe49Point5Rule) {
    struct Case {
        double cents;
        int offset;
    };
    // The switch comes half a cent past the midpoint, where plain rounding would already move at
    // 50: 50.4 stays, 50.5 goes up, and 150.4 is still 50.4 above note 1.
    for (Case c : {Case{0.0, 0}, Case{50.4, 0}, Case{50.5, 1}, Case{-50.4, 0}, Case{-50.6, -1},
                   Case{150.4, 1}, Case{150.5, 2}, Case{-1200.0, -12}}) {
        EXPECT_EQ(NearestNoteOffset(c.cents), c.offset) << c.cents;
    }
}

TEST_F(NoteTableTest, FrequencyToNoteIndex) {
    EXPECT_EQ(FrequencyToNoteIndex(440.0), 48);
    EXPECT_EQ(FrequencyToNoteIndex(ShiftByCents(440.0, 50.4)), 48);
    EXPECT_EQ(FrequencyToNoteIndex(ShiftByCents(440.0, 50.6)), 49);
    EXPECT_EQ(FrequencyToNoteIndex(ShiftByCents(440.0, -50.6)), 47);
    // 26 Hz is about 97 cents below A0, so the result is -1: this lookup does not clamp.
    EXPECT_EQ(FrequencyToNoteIndex(26.0), -1);
    SetA4(442.0);
    EXPECT_EQ(FrequencyToNoteIndex(442.0), 48);
}

TEST_F(NoteTableTest, CentsAndShiftAreInverse) {
    EXPECT_DOUBLE_EQ(CentsBetween(880.0, 440.0), 1200.0);
    EXPECT_LT(CentsBetween(430.0, 440.0), 0.0);
    EXPECT_NEAR(CentsBetween(ShiftByCents(300.0, 37.25), 300.0), 37.25, 1e-9);
}

TEST_F(NoteTableTest, OutOfTableIndicesClampOrShowSentinels) {
    EXPECT_EQ(ClampNoteIndex(-1), 0);
    EXPECT_EQ(ClampNoteIndex(176), 175);
    EXPECT_EQ(ClampNoteIndex(100), 100);
    EXPECT_EQ(NoteDisplayName(-1), "#G0");
    // Names stop at C8, row 87, although ClampNoteIndex accepts rows up to 175.
    EXPECT_EQ(NoteDisplayName(88), "#C8");
    EXPECT_EQ(NoteDisplayName(87), "C8");
    EXPECT_EQ(NoteShortDisplayName(88), "#C8");
    EXPECT_EQ(NoteShortDisplayName(1), "#");
}

}  // namespace
}  // namespace tonvara
