/*
 * Checks the table that turns note indices into frequencies and names, and the cents arithmetic
 * that leads from a measured frequency back to an index. Index 0 is A0 and index 48 is A4, whose
 * frequency sets all the other rows. The last test covers the holder of the current table, where a
 * change of A4 must replace the table as a whole and leave readers of the old one undisturbed.
 */
#include "music/note_table.h"
#include "music/pitch_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace tonvara {
namespace {

TEST(NoteTable, RowsFollowTheReferenceAndKeepTheirNames) {
    for (double a4 : {440.0, 442.0}) {
        const NoteTable table(a4);
        const double scale = a4 / 440.0;
        EXPECT_DOUBLE_EQ(table.NoteFrequency(48), a4);
        // Row 0 lies 48 semitones, four octaves, below A4: 440 / 16 = 27.5.
        EXPECT_DOUBLE_EQ(table.NoteFrequency(0), 27.5 * scale);
        EXPECT_NEAR(table.NoteFrequency(87), 4186.009 * scale, 1e-3 * scale);
        EXPECT_NEAR(table.NoteFrequency(175), 675077.24 * scale, 0.01 * scale);
        EXPECT_NEAR(table.NoteFrequency(41), 293.665 * scale, 1e-3);
        EXPECT_EQ(table.Row(48).FullName(), "A4");
        EXPECT_EQ(table.Row(175).FullName(), "E15");
    }
}

// Rows count from A but octave numbers change at C, so the octave is (row + 9) / 12 rounded down:
// row 2 gives 0, row 3 gives 1, row 160 gives 14.
TEST(NoteTable, OctaveNumberChangesAtC) {
    const NoteTable table;
    EXPECT_EQ(table.Row(2).ShortName(), "B0");
    EXPECT_EQ(table.Row(2).FullName(), "B0");
    EXPECT_EQ(table.Row(3).ShortName(), "C1");
    EXPECT_EQ(table.Row(3).FullName(), "C1");
    EXPECT_EQ(table.Row(39).FullName(), "C4");
    EXPECT_EQ(table.Row(1).FullName(), "#A/bB0");
    EXPECT_EQ(table.Row(40).FullName(), "#C/bD4");
    EXPECT_EQ(table.Row(35).FullName(), "#G/bA3");
    EXPECT_EQ(table.Row(160).FullName(), "#C/bD14");
}

TEST(NoteTable, EveryBlackKeyHasTheOneCharacterShortName) {
    const NoteTable table;
    for (int i = 0; i < kNoteCount; ++i) {
        // Remainder 0 is A, so these five are the sharps of A, C, D, F and G.
        const bool black =
            (i % 12 == 1 || i % 12 == 4 || i % 12 == 6 || i % 12 == 9 || i % 12 == 11);
        if (black) {
            EXPECT_EQ(table.Row(i).ShortName(), "#") << "row " << i;
        } else {
            EXPECT_EQ(table.Row(i).ShortName(), table.Row(i).FullName()) << "row " << i;
        }
    }
}

// The switch to the next note comes half a cent past the midpoint, in both directions: 50.4 stays,
// 50.5 moves up, and -50.6 moves down.
TEST(NoteTable, NearestNoteUsesThe49Point5Rule) {
    struct Case {
        double cents;
        int offset;
    };
    for (Case c : {Case{0.0, 0}, Case{50.4, 0}, Case{50.5, 1}, Case{-50.4, 0}, Case{-50.6, -1},
                   Case{150.4, 1}, Case{150.5, 2}, Case{-1200.0, -12}}) {
        EXPECT_EQ(NearestNoteOffset(c.cents), c.offset) << c.cents;
    }
}

TEST(NoteTable, FrequencyToNoteIndex) {
    const NoteTable table;
    EXPECT_EQ(table.FrequencyToNoteIndex(440.0), 48);
    EXPECT_EQ(table.FrequencyToNoteIndex(ShiftByCents(440.0, 50.4)), 48);
    EXPECT_EQ(table.FrequencyToNoteIndex(ShiftByCents(440.0, 50.6)), 49);
    EXPECT_EQ(table.FrequencyToNoteIndex(ShiftByCents(440.0, -50.6)), 47);
    // 26 Hz is about 97 cents below A0. The result is -1 and not clamped to 0, so callers must
    // handle an index outside the table.
    EXPECT_EQ(table.FrequencyToNoteIndex(26.0), -1);
    EXPECT_EQ(NoteTable(442.0).FrequencyToNoteIndex(442.0), 48);
}

TEST(NoteTable, CentsAndShiftAreInverse) {
    EXPECT_DOUBLE_EQ(CentsBetween(880.0, 440.0), 1200.0);
    EXPECT_LT(CentsBetween(430.0, 440.0), 0.0);
    EXPECT_NEAR(CentsBetween(ShiftByCents(300.0, 37.25), 300.0), 37.25, 1e-9);
}

TEST(NoteTable, OutOfTableIndicesClampOrShowSentinels) {
    EXPECT_EQ(ClampNoteIndex(-1), 0);
    EXPECT_EQ(ClampNoteIndex(176), 175);
    EXPECT_EQ(ClampNoteIndex(100), 100);
    EXPECT_EQ(NoteDisplayName(-1), "#G0");
    EXPECT_EQ(NoteDisplayName(88), "#C8");
    EXPECT_EQ(NoteDisplayName(87), "C8");
    EXPECT_EQ(NoteShortDisplayName(88), "#C8");
    EXPECT_EQ(NoteShortDisplayName(1), "#");
}

TEST(PitchReference, SettingA4PublishesANewWholeTableAndLeavesTakenOnesAlone) {
    PitchReference reference;
    // This shared pointer keeps the old table alive after A4 changes.
    const std::shared_ptr<const NoteTable> taken = reference.CurrentTable();
    reference.SetFreqOfA4(442.0);
    EXPECT_DOUBLE_EQ(reference.FreqOfA4(), 442.0);
    EXPECT_DOUBLE_EQ(reference.CurrentTable()->FreqOfA4(), 442.0);
    EXPECT_DOUBLE_EQ(taken->NoteFrequency(48), 440.0);
    EXPECT_DOUBLE_EQ(reference.CurrentTable()->NoteFrequency(48), 442.0);
    EXPECT_EQ(&reference.Table(), reference.CurrentTable().get());
}

}  // namespace
}  // namespace tonvara
