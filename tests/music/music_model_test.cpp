// The music model against tables worked out by hand: keys by their tonic, every note of three
// octaves under every key, degree names in the three notations, degree references under A4
// other than 440 Hz, and the open strings under every tuning.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "music/degree.h"
#include "music/degree_reference.h"
#include "music/drone_note.h"
#include "music/key.h"
#include "music/note_table.h"
#include "music/open_strings.h"
#include "music/pitch_class.h"
#include "music/string_mode.h"

namespace tonvara {
namespace {

TEST(MusicKey, EachKeyIsItsTonicAboveC) {
    // The tonic of key k in octave 4 is C4 (39) + k, and its name is that note's name.
    const std::array<std::string_view, kKeyCount> tonicNames = {
        "C4", "#C/bD4", "D4", "#D/bE4", "E4", "F4", "#F/bG4", "G4", "#G/bA4", "A4", "#A/bB4", "B4"};
    for (int key = 0; key < kKeyCount; ++key) {
        EXPECT_EQ(NoteOfDegree(MusicKey(key), 1, 4), 39 + key) << key;
        EXPECT_EQ(NoteDisplayName(NoteOfDegree(MusicKey(key), 1, 4)), tonicNames[key]) << key;
        EXPECT_EQ(PlaceInKey(MusicKey(key), 39 + key).degree, 1) << key;
    }
    EXPECT_EQ(KeyEntry(MusicKey(0)), "1 = C");
    EXPECT_EQ(KeyEntry(MusicKey(6)), "1 = #F/bG");
    EXPECT_EQ(KeyEntry(MusicKey(11)), "1 = B");
    EXPECT_EQ(KeyName(MusicKey(6)), "bG");
    EXPECT_EQ(KeyName(MusicKey(10)), "bB");
    // A number from outside is the nearest key; a tonic in any octave is its key.
    EXPECT_EQ(MusicKey(-3), kKeyC);
    EXPECT_EQ(MusicKey(12).Tonic(), 11);
    EXPECT_EQ(kKeyD.Tonic(), 2);
    EXPECT_EQ(MusicKey::OfTonic(14), kKeyD);
    EXPECT_EQ(MusicKey::OfTonic(-10), kKeyD);
}

TEST(MusicDegree, EveryNoteOfThreeOctavesUnderEveryKey) {
    // Semitones above the tonic -> degree, for the major scale.
    constexpr std::array<int, 12> kDegreeOfStep = {1, 0, 2, 0, 3, 4, 0, 5, 0, 6, 0, 7};
    for (int key = 0; key < kKeyCount; ++key) {
        for (int octave = 3; octave <= 5; ++octave) {
            const int tonic = 39 + key + 12 * (octave - 4);
            for (int step = 0; step < 12; ++step) {
                const DegreePlace place = PlaceInKey(MusicKey(key), tonic + step);
                SCOPED_TRACE("key " + std::to_string(key) + " octave " + std::to_string(octave) +
                             " step " + std::to_string(step));
                EXPECT_EQ(place.degree, kDegreeOfStep[step]);
                EXPECT_EQ(place.octave, octave);
                if (place.degree != kNoDegree) {
                    EXPECT_EQ(NoteOfDegree(MusicKey(key), place.degree, octave), tonic + step);
                }
            }
        }
    }
}

TEST(MusicDegree, OctavesCountFromTheTonicAcrossTheTableEdges) {
    const struct {
        MusicKey key;
        int note, degree, octave;
    } cases[] = {
        {kKeyD, 41, 1, 4},         // D4
        {kKeyD, 52, 7, 4},         // C#5 is still the 7 of the octave that began on D4
        {kKeyD, 53, 1, 5},         // D5
        {kKeyD, 40, 7, 3},         // C#4 belongs to the octave below D4
        {kKeyC, 38, 7, 3},         // B3
        {kKeyC, 0, 6, 0},          // A0
        {kKeyC, -1, 0, 0},         // G#0, below the table
        {kKeyC, -4, 4, 0},         // F0
        {kKeyC, -10, 7, -1},       // B-1, below C0
        {MusicKey(11), 2, 1, 0},   // B0 in "1 = B"
        {MusicKey(11), 1, 7, -1},  // A#0, the 7 of the octave that began on B-1
    };
    for (const auto& c : cases) {
        const DegreePlace place = PlaceInKey(c.key, c.note);
        EXPECT_EQ(place.degree, c.degree) << "key " << c.key.Tonic() << " note " << c.note;
        EXPECT_EQ(place.octave, c.octave) << "key " << c.key.Tonic() << " note " << c.note;
    }
}

TEST(MusicDegree, NamesInTheThreeNotations) {
    const std::array<std::array<std::string_view, 7>, kNotationCount> names = {{
        {"1", "2", "3", "4", "5", "6", "7"},
        {"do", "re", "mi", "fa", "so", "la", "si"},
        {"c", "d", "e", "f", "g", "a", "b"},
    }};
    for (int kind = 0; kind < kNotationCount; ++kind) {
        const Notation notation = NotationAt(kind);
        EXPECT_EQ(static_cast<int>(notation), kind);
        for (int degree = 1; degree <= kDegreeCount; ++degree) {
            EXPECT_EQ(DegreeName(degree, notation), names[kind][degree - 1]);
        }
        EXPECT_EQ(DegreeName(kNoDegree, notation), ":");
    }
    EXPECT_EQ(NotationAt(-1), Notation::Numbered);
    EXPECT_EQ(NotationAt(3), Notation::Letters);
    // Letters move with the key: in "1 = bE" the E flat is "c", the G "e".
    EXPECT_EQ(DegreeName(PlaceInKey(MusicKey(3), 42).degree, Notation::Letters), "c");
    EXPECT_EQ(DegreeName(PlaceInKey(MusicKey(3), 46).degree, Notation::Letters), "e");
}

TEST(MusicPitchClass, LettersAndOctavesOfTheNaturals) {
    const struct {
        int note;
        std::string_view letter;
        int octave;
    } cases[] = {{0, "A", 0},  {1, "", 0},   {2, "B", 0},   {3, "C", 1},  {39, "C", 4},
                 {40, "", 4},  {41, "D", 4}, {48, "A", 4},  {50, "B", 4}, {51, "C", 5},
                 {87, "C", 8}, {-1, "", 0},  {-10, "B", -1}};
    for (const auto& c : cases) {
        EXPECT_EQ(NaturalLetter(PitchClass(c.note)), c.letter) << c.note;
        EXPECT_EQ(OctaveNumber(c.note), c.octave) << c.note;
        EXPECT_EQ(NoteIndexOf(PitchClass(c.note), c.octave), c.note) << c.note;
    }
}

TEST(DegreeReference, EqualTemperedFromTheTablesA4) {
    for (double a4 : {440.0, 442.0, 435.0}) {
        const NoteTable table(a4);
        SCOPED_TRACE(a4);
        // "1 = D": D4 is 7 semitones below A4, its 5 is A4 itself.
        const DegreeReference d(a4, kKeyD);
        EXPECT_EQ(d.Note(1, 4), 41);
        EXPECT_DOUBLE_EQ(d.ReferenceHz(5, 4), a4);
        EXPECT_DOUBLE_EQ(d.ReferenceHz(1, 4), table.NoteFrequency(41));
        EXPECT_NEAR(d.ReferenceHz(1, 4), a4 * std::pow(2.0, -7.0 / 12.0), 1e-9);
        EXPECT_DOUBLE_EQ(d.ReferenceHz(1, 5), 2.0 * d.ReferenceHz(1, 4));
        EXPECT_NEAR(d.CentsFromReference(ShiftByCents(d.ReferenceHz(3, 4), -12.5), 3, 4), -12.5,
                    1e-9);
        EXPECT_NEAR(d.CentsFromReference(a4, 6, 4), -200.0, 1e-9);  // B4
        // Beyond the table's rows the reference goes on by the same rule.
        const DegreeReference c(a4, kKeyC);
        EXPECT_NEAR(c.ReferenceHz(1, 16) / table.NoteFrequency(171), 2.0, 1e-12);  // C16, C15
        EXPECT_NEAR(c.ReferenceHz(7, -1), table.NoteFrequency(2) / 2.0, 1e-9);
    }
}

TEST(OpenStrings, EveryTuningMovesBothStrings) {
    const struct {
        int offset;
        std::string_view inner, outer;
    } cases[] = {{kErhuTuning, "D4", "A4"},
                 {kZhonghuTuning, "G3", "D4"},
                 {kLowestOpenStringOffset, "D3", "A3"},
                 {kHighestOpenStringOffset, "D5", "A5"},
                 {1, "#D/bE4", "#A/bB4"}};
    for (const auto& c : cases) {
        const OpenStrings strings = TunedStrings(c.offset);
        EXPECT_EQ(strings.outer - strings.inner, 7) << c.offset;
        EXPECT_EQ(NoteDisplayName(strings.inner), c.inner) << c.offset;
        EXPECT_EQ(NoteDisplayName(strings.outer), c.outer) << c.offset;
    }
}

}  // namespace
}  // namespace tonvara

namespace tonvara {
namespace {

// The six string modes set "1 =" from the open strings, and every key gives its mode back: on
// the erhu (D4-A4) as players name them, and on the zhonghu (G3-D4) a fifth lower.
TEST(StringMode, EachModeIsTheKeyItsOpenStringsMakeAndBack) {
    const struct {
        StringMode mode;
        const char* name;
        MusicKey erhuKey, zhonghuKey;
    } rows[] = {{StringMode::OneFive, "1–5", MusicKey(2), MusicKey(7)},
                {StringMode::FiveTwo, "5–2", MusicKey(7), MusicKey(0)},
                {StringMode::SixThree, "6–3", MusicKey(5), MusicKey(10)},
                {StringMode::TwoSix, "2–6", MusicKey(0), MusicKey(5)},
                {StringMode::ThreeSeven, "3–7", MusicKey(10), MusicKey(3)},
                {StringMode::FourOne, "4–1", MusicKey(9), MusicKey(2)}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(StringModeName(row.mode), row.name);
        for (const auto& [tuning, key] :
             {std::pair{kErhuTuning, row.erhuKey}, std::pair{kZhonghuTuning, row.zhonghuKey}}) {
            const int inner = TunedStrings(tuning).inner;
            EXPECT_EQ(KeyOfStringMode(row.mode, inner), key);
            EXPECT_EQ(StringModeOfKey(key, inner), row.mode);
            // The outer string, a fifth up, is the mode's second degree.
            const int outerDegree = PlaceInKey(key, TunedStrings(tuning).outer).degree;
            EXPECT_EQ(outerDegree, (InnerStringDegree(row.mode) + 3) % 7 + 1);
        }
    }
    // Keys in which an open string falls outside the scale have no mode: on the erhu the other
    // six, among them "1 = E", where the inner D is the flat 7.
    int withoutMode = 0;
    for (int key = 0; key < kKeyCount; ++key)
        withoutMode += !StringModeOfKey(MusicKey(key), kInnerStringNote).has_value();
    EXPECT_EQ(withoutMode, 6);
    EXPECT_FALSE(StringModeOfKey(MusicKey(4), kInnerStringNote).has_value());
}

TEST(DroneNote, TonicFifthAndOpenStringsInTheChosenOctave) {
    const struct {
        DroneSource source;
        MusicKey key;
        int octave, tuning, note;
    } cases[] = {
        {DroneSource::Tonic, kKeyD, 4, kErhuTuning, 41},           // D4
        {DroneSource::Tonic, kKeyD, 3, kErhuTuning, 29},           // D3
        {DroneSource::Fifth, kKeyD, 3, kErhuTuning, 36},           // A3
        {DroneSource::Fifth, MusicKey(7), 3, kErhuTuning, 41},     // "5" of "1 = G" in 3 is D4
        {DroneSource::Tonic, MusicKey(10), 2, kErhuTuning, 25},    // bB2
        {DroneSource::InnerString, kKeyC, 4, kErhuTuning, 41},     // D4
        {DroneSource::OuterString, kKeyC, 3, kErhuTuning, 36},     // A3
        {DroneSource::InnerString, kKeyC, 3, kZhonghuTuning, 34},  // G3
        {DroneSource::OuterString, kKeyC, 4, kZhonghuTuning, 41},  // D4
        {DroneSource::OuterString, kKeyC, 5, kZhonghuTuning, 53},  // D5
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DroneNote(c.source, c.key, c.octave, c.tuning), c.note)
            << static_cast<int>(c.source) << " key " << c.key.Tonic() << " octave " << c.octave;
    }
}

}  // namespace
}  // namespace tonvara
