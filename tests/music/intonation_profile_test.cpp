// Intonation profiles against intervals worked out by hand from their ratios: each step's offset
// from equal temperament, and the reference a degree gets from it under several keys, octaves
// and values of A4, always with "1" where A4 puts it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "music/degree_reference.h"
#include "music/drone_choice.h"
#include "music/intonation_profile.h"
#include "music/key.h"
#include "music/note_table.h"

namespace tonvara {
namespace {

// The expected values below are rounded to two or three decimals, so they can be off by up to
// 0.005 cents; a tolerance of 0.01 absorbs that and still tells neighbouring ratios apart.
constexpr double kExact = 0.01;  // cents

// Goes through the twelve steps of each profile and then reads the same steps from other octaves,
// so both the stored offsets and the wrapping of the step are covered.
TEST(IntonationProfile, StepOffsetsMatchTheirRatios) {
    // Cents above equal temperament per step above "1", from 1200 * log2(ratio) - 100 * step.
    const StepOffsets pythagorean = {0.0,    -9.775, 3.910,  -5.865, 7.820,  -1.955,
                                     11.730, 1.955,  -7.820, 5.865,  -3.910, 9.775};
    // The 4th step is 5/4: 1200 * log2(1.25) = 386.314, less 400 gives -13.686. The 10th is 9/5,
    // 1017.596 cents, hence 17.596; a table built on 16/9 would give -3.910 there and fail.
    const StepOffsets just = {0.0,    11.731, 3.910,  15.641,  -13.686, -1.955,
                              -9.776, 1.955,  13.686, -15.641, 17.596,  -11.731};
    const IntonationProfile p = IntonationProfile::Pythagorean();
    const IntonationProfile j = IntonationProfile::Just();
    // A default-constructed profile is equal temperament, which is why its offsets are compared
    // with 0.0 exactly and not within a tolerance.
    const IntonationProfile e;
    for (int step = 0; step < kChromaticSteps; ++step) {
        EXPECT_NEAR(p.OffsetCents(step), pythagorean[step], kExact) << step;
        EXPECT_NEAR(j.OffsetCents(step), just[step], kExact) << step;
        EXPECT_EQ(e.OffsetCents(step), 0.0) << step;
        // Octaves above and below keep the step's offset.
        EXPECT_DOUBLE_EQ(p.OffsetCents(step + 24), p.OffsetCents(step)) << step;
        // Here the argument runs from -36 to -25, where the % operator gives zero or a negative
        // remainder. The lookup has to wrap upward: -35 must read step 1, not index -11.
        EXPECT_DOUBLE_EQ(j.OffsetCents(step - 36), j.OffsetCents(step)) << step;
    }
}

// Covers the two other ways to get a profile: by name, where case does not matter, and from a
// caller's table, whose values are corrected entry by entry instead of the whole table being
// refused.
TEST(IntonationProfile, NamedAndCustom) {
    EXPECT_EQ(IntonationProfile::Named("pythagorean")->Kind(), ProfileKind::Pythagorean);
    EXPECT_EQ(IntonationProfile::Named("JUST")->Kind(), ProfileKind::Just);
    EXPECT_TRUE(IntonationProfile::Named("Equal")->IsEqual());
    // An unknown name gives an empty result and does not fall back to equal temperament, so a
    // caller can tell a misspelling from a choice.
    EXPECT_FALSE(IntonationProfile::Named("meantone"));
    EXPECT_FALSE(IntonationProfile::Named(""));

    // The braces zero the table, so the steps not set below stay at equal temperament.
    StepOffsets table{};
    table[0] = 7.0;  // "1" never moves
    table[4] = -14.0;
    table[6] = 80.0;  // beyond the next note: held just inside
    // Finite but absurd, so it takes the same path as 80.0 with the other sign and ends at the
    // lower limit.
    table[9] = -1e300;
    // NaN compares false with everything, so a plain range check can let it through. It must come
    // out as 0, leaving the step equal-tempered.
    table[11] = std::nan("");
    const IntonationProfile custom = IntonationProfile::Custom(table);
    EXPECT_EQ(custom.Kind(), ProfileKind::Custom);
    EXPECT_EQ(custom.OffsetCents(0), 0.0);
    EXPECT_EQ(custom.OffsetCents(4), -14.0);
    // The limit lies just under half a semitone, which keeps neighbouring steps in order: step 6
    // raised fully is at 649.99 cents, step 7 lowered fully at 650.01.
    EXPECT_NEAR(custom.OffsetCents(6), 49.99, 1e-9);
    EXPECT_NEAR(custom.OffsetCents(9), -49.99, 1e-9);
    EXPECT_EQ(custom.OffsetCents(11), 0.0);
}

// Cents of a note's reference above its equal-tempered pitch under the same A4.
double ReferenceAboveEqual(const DegreeReference& reference, const NoteTable& table, int note) {
    // Both pitches come from the same A4, so it cancels out and what remains is the profile's
    // offset in cents, positive when the reference is the higher one.
    return CentsBetween(reference.NoteReferenceHz(note),
                        EqualTemperedFrequency(table.FreqOfA4(), note));
}

TEST(DegreeReference, ProfilesAcrossKeysOctavesAndA4) {
    const struct {
        const char* what;
        ProfileKind kind;
        MusicKey key;
        int note;  // note index: A4 = 48, D4 = 41
        double cents;
    } cases[] = {
        {"Pythagorean E4 over 1 = D", ProfileKind::Pythagorean, kKeyD, 43, 3.91},
        {"Pythagorean E2 over 1 = D", ProfileKind::Pythagorean, kKeyD, 19, 3.91},
        {"Pythagorean E7 over 1 = D", ProfileKind::Pythagorean, kKeyD, 79, 3.91},
        {"Pythagorean #F4 over 1 = D", ProfileKind::Pythagorean, kKeyD, 45, 7.82},
        {"Pythagorean #C5 over 1 = D", ProfileKind::Pythagorean, kKeyD, 52, 9.78},
        {"Pythagorean A4 over 1 = D", ProfileKind::Pythagorean, kKeyD, 48, 1.96},
        {"Pythagorean D4 over 1 = D", ProfileKind::Pythagorean, kKeyD, 41, 0.0},
        {"just #F4 over 1 = D", ProfileKind::Just, kKeyD, 45, -13.69},
        {"just #F1 over 1 = D", ProfileKind::Just, kKeyD, 9, -13.69},
        {"just B4 over 1 = D", ProfileKind::Just, kKeyD, 50, -15.64},
        {"just C5 over 1 = D (the flat 7)", ProfileKind::Just, kKeyD, 51, 17.60},
        {"just B3 over 1 = G", ProfileKind::Just, MusicKey(7), 38, -13.69},
        {"just E4 over 1 = C", ProfileKind::Just, kKeyC, 43, -13.69},
        {"just D4 over 1 = bB", ProfileKind::Just, MusicKey(10), 41, -13.69},
        {"just A3 over 1 = bB (the 7)", ProfileKind::Just, MusicKey(10), 36, -11.73},
        {"Pythagorean A3 over 1 = bB (the 7)", ProfileKind::Pythagorean, MusicKey(10), 36, 9.78},
        {"Pythagorean bE4 over 1 = bB (the 4)", ProfileKind::Pythagorean, MusicKey(10), 42, -1.96},
        {"just G4 over 1 = B (the flat 6)", ProfileKind::Just, MusicKey(11), 46, 13.69},
    };
    for (const double a4 : {440.0, 435.0, 442.5, 445.0}) {
        const NoteTable table(a4);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at A4 = " + std::to_string(a4));
            const DegreeReference reference(a4, c.key,
                                            c.kind == ProfileKind::Just
                                                ? IntonationProfile::Just()
                                                : IntonationProfile::Pythagorean());
            EXPECT_NEAR(ReferenceAboveEqual(reference, table, c.note), c.cents, kExact);
            // A pitch on the equal-tempered note reads the offset with its sign turned.
            const double equalHz = EqualTemperedFrequency(a4, c.note);
            EXPECT_NEAR(reference.CentsFromNoteReference(equalHz, c.note), -c.cents, kExact);
            EXPECT_NEAR(reference.FromEqualDeviation(0.0, c.note), -c.cents, kExact);
        }
    }
}

TEST(DegreeReference, DegreesSoundAtTheirRatiosAboveTheTonic) {
    const NoteTable table(443.0);
    const DegreeReference just(443.0, kKeyD, IntonationProfile::Just());
    const DegreeReference pythagorean(443.0, kKeyD, IntonationProfile::Pythagorean());
    const double d4 = table.NoteFrequency(41);
    // "1" stays where A4 puts it; the others are pure intervals above it.
    EXPECT_DOUBLE_EQ(just.ReferenceHz(1, 4), d4);
    EXPECT_NEAR(just.ReferenceHz(3, 4), d4 * 5.0 / 4.0, 1e-9);
    EXPECT_NEAR(just.ReferenceHz(6, 4), d4 * 5.0 / 3.0, 1e-9);
    EXPECT_NEAR(just.ReferenceHz(3, 5), d4 * 5.0 / 2.0, 1e-9);
    EXPECT_NEAR(pythagorean.ReferenceHz(5, 4), d4 * 3.0 / 2.0, 1e-9);
    EXPECT_NEAR(pythagorean.ReferenceHz(7, 3), d4 * 243.0 / 256.0, 1e-9);
    EXPECT_NEAR(just.CentsFromReference(d4 * 1.25, 3, 4), 0.0, 1e-9);
    EXPECT_NEAR(just.CentsFromReference(table.NoteFrequency(45), 3, 4), 13.686, kExact);
    // Equal temperament, the default, is the table itself.
    const DegreeReference equal(443.0, kKeyD);
    for (int note = 0; note < 88; ++note) {
        EXPECT_NEAR(equal.NoteReferenceHz(note) / table.NoteFrequency(note), 1.0, 1e-12);
    }
}

}  // namespace
}  // namespace tonvara

namespace tonvara {
namespace {

TEST(DroneFrequency, DegreesAtTheirReferenceStringsEqualTempered) {
    const NoteTable table(442.0);
    const double d3 = table.NoteFrequency(29);
    const DegreeReference just(442.0, kKeyD, IntonationProfile::Just());
    EXPECT_DOUBLE_EQ(DroneFrequency(just, 0, {DroneSource::Tonic, 3, 50}), d3);
    EXPECT_NEAR(DroneFrequency(just, 0, {DroneSource::Fifth, 3, 50}), d3 * 1.5, 1e-9);
    EXPECT_NEAR(DroneFrequency({442.0, kKeyD}, 0, {DroneSource::Fifth, 3, 50}),
                table.NoteFrequency(36), 1e-9);
    // The zhonghu's strings, G3 and D4, whatever the profile.
    EXPECT_NEAR(DroneFrequency(just, -7, {DroneSource::InnerString, 3, 50}),
                table.NoteFrequency(34), 1e-9);
    EXPECT_NEAR(DroneFrequency(just, -7, {DroneSource::OuterString, 4, 50}),
                table.NoteFrequency(41), 1e-9);
}

TEST(DroneFrequency, ANamedNoteSoundsAsTheDronesOneOrFiveOrElseEqualTempered) {
    const NoteTable table;
    constexpr MusicKey kKeyG{7};
    const DegreeReference just(440.0, kKeyG, IntonationProfile::Just());
    // D4 is the "5" of G: a pure fifth above G3; A4 is no drone note of G.
    EXPECT_NEAR(DroneFrequencyOfNote(just, 41), table.NoteFrequency(34) * 1.5, 1e-9);
    EXPECT_NEAR(DroneFrequencyOfNote(just, 48), 440.0, 1e-9);
    EXPECT_NEAR(DroneFrequencyOfNote({440.0, kKeyG}, 41), table.NoteFrequency(41), 1e-9);
}

}  // namespace
}  // namespace tonvara
