// The scale model against the circle-of-fourths key table and the way a scale is read off the
// fingerboard: from the open inner string D4 upwards, only notes of the scale, none skipped.
#include "training/scale_model.h"
#include "music/open_strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace tonvara {
namespace {

// Rebuilds the seven-note and five-note scales from semitone steps and compares the result with
// the target lists and degree codes the scale model hands out. Notes are whole semitone numbers in
// which multiples of 12 are A, so D4 is 41 and A4 is 48. The first test walks the key table
// through the helpers; the later ones pin lists written out by hand, other tunings, the key box
// order and single codes. The helpers share no state, and the tests can run in any order.
struct KeyRow {
    std::string_view label;
    int tonicFromA;  // pitch class of the tonic, A = 0
    // Counts from C where tonicFromA counts from A. C lies 3 semitones above A, so the two add up
    // to 3 modulo 12: for D, 5 + 10 = 15. A changed row has to keep that sum.
    int offset;      // semitones from the tonic up to the next C
    // A code's last digit is the degree and the rest is the octave, with none written for the low
    // one. In bD the first target 42 is 12, since its tonic 40 lies just below; in bA the same 42
    // is 5, since its tonic 47 is still to come.
    int sevenFirst, sevenCode;
    int fiveFirst, fiveCode;
};

// Key box order, with each kind's first target and its numbered-notation code.
constexpr std::array<KeyRow, kKeyCount> kKeys = {{
    {"B", 2, 1, 42, 3, 42, 3},
    {"E", 7, 8, 42, 7, 43, 11},
    {"A", 0, 3, 41, 4, 43, 5},
    {"D", 5, 10, 41, 11, 41, 11},
    {"G", 10, 5, 41, 5, 41, 5},
    {"C", 3, 0, 41, 12, 41, 12},
    {"F", 8, 7, 41, 6, 41, 6},
    {"bB", 1, 2, 41, 3, 41, 3},
    {"bE", 6, 9, 41, 7, 42, 11},
    {"bA", 11, 4, 42, 5, 42, 5},
    {"bD", 4, 11, 42, 12, 42, 12},
    {"bG", 9, 6, 42, 6, 42, 6},
}};

// Ascending semitones above the tonic. DegreesOf gives the degree number at the same index, so the
// two lists must change together; the five-note scale leaves out degrees 4 and 7.
std::vector<int> StepsOf(ScaleKind kind) {
    if (kind == ScaleKind::SevenNotes) {
        return {0, 2, 4, 5, 7, 9, 11};
    }
    return {0, 2, 4, 7, 9};
}

std::vector<int> DegreesOf(ScaleKind kind) {
    if (kind == ScaleKind::SevenNotes) {
        return {1, 2, 3, 4, 5, 6, 7};
    }
    return {1, 2, 3, 5, 6};
}

bool InScale(ScaleKind kind, const KeyRow& key, int note) {
    // In C++ the remainder of a negative number is negative, so 12 is added and the remainder
    // taken again to keep the step in 0 to 11. For D4 in B, 41 - 2 = 39 gives step 3, which is no
    // scale step; 42 gives 4, the third degree.
    const int step = ((note - key.tonicFromA) % 12 + 12) % 12;
    for (int s : StepsOf(kind)) {
        if (s == step) {
            return true;
        }
    }
    return false;
}

// The code after `code` in the kind's sequence 1 2 3 … 11 12 13 … 21 ….
int NextCode(ScaleKind kind, int code) {
    const std::vector<int> degrees = DegreesOf(kind);
    // Stops one short of the end because the last degree has no successor in its own octave; it
    // falls through to the return below.
    for (std::size_t i = 0; i + 1 < degrees.size(); ++i) {
        if (degrees[i] == code % 10) {
            return code - code % 10 + degrees[i + 1];
        }
    }
    // The step over the octave: 17 becomes 21 in the seven-note scale, and a low 6 becomes 11 in
    // the five-note one.
    return (code / 10 + 1) * 10 + degrees.front();
}

TEST(ScaleModel, EveryKindAndKeyFollowsTheRuleAndTheKeyTable) {
    for (ScaleKind kind : {ScaleKind::SevenNotes, ScaleKind::FiveNotes}) {
        const bool seven = kind == ScaleKind::SevenNotes;
        for (int entry = 0; entry < kKeyCount; ++entry) {
            const KeyRow& row = kKeys[entry];
            const MusicKey key = kTrainingKeys[entry];
            SCOPED_TRACE(std::string(row.label) + (seven ? " seven-note" : " five-note"));
            EXPECT_EQ(KeyName(key), row.label);
            EXPECT_EQ((key.Tonic() + row.offset) % 12, 0);
            EXPECT_EQ(TrainingKeyEntry(key), entry);

            const std::span<const int> targets = ScaleTargets(kind, key);
            // Two octaves and the closing note: 2 * 7 + 1 = 15, or 2 * 5 + 1 = 11. It is an ASSERT
            // because the lines below index into the list.
            ASSERT_EQ(static_cast<int>(targets.size()), seven ? 15 : 11);
            EXPECT_EQ(DegreeCount(kind), static_cast<int>(targets.size()));
            EXPECT_EQ(targets.front(), seven ? row.sevenFirst : row.fiveFirst);
            EXPECT_EQ(DegreeCode(key, targets.front()), seven ? row.sevenCode : row.fiveCode);
            // The highest start is 43, in the five-note scales of E and A, and two octaves above
            // it is 67.
            EXPECT_LE(targets.back(), 67);

            // From D4 up, every note of the scale and nothing else.
            int position = 0;
            for (int note = 41; note <= targets.back(); ++note) {
                if (InScale(kind, row, note)) {
                    // Stops at the first mismatch. position moves on only after a match, and
                    // matching the last target also ends the loop, so the index stays inside the
                    // list.
                    ASSERT_EQ(targets[position], note) << "position " << position;
                    ++position;
                }
            }
            for (std::size_t i = 1; i < targets.size(); ++i) {
                EXPECT_EQ(DegreeCode(MusicKey(key), targets[i]),
                          NextCode(kind, DegreeCode(MusicKey(key), targets[i - 1])))
                    << "note " << targets[i];
            }
            EXPECT_EQ(TargetAt(kind, MusicKey(key), static_cast<int>(targets.size()) - 1),
                      targets.back());
            // One past the last index yields 0 rather than a note.
            EXPECT_EQ(TargetAt(kind, MusicKey(key), static_cast<int>(targets.size())), 0);
        }
    }
}

std::vector<int> Codes(MusicKey key, std::span<const int> targets) {
    std::vector<int> codes;
    for (int note : targets) {
        codes.push_back(DegreeCode(MusicKey(key), note));
    }
    return codes;
}

TEST(ScaleModel, WorkedScales) {
    // Keys count semitones from C, unlike KeyRow::tonicFromA, which counts from A: E is 4 here and
    // 7 there.
    constexpr int kC = 0, kE = 4, kB = 11;
    const auto cSeven = ScaleTargets(ScaleKind::SevenNotes, MusicKey(kC));
    EXPECT_EQ(std::vector<int>(cSeven.begin(), cSeven.end()),
              (std::vector<int>{41, 43, 44, 46, 48, 50, 51, 53, 55, 56, 58, 60, 62, 63, 65}));
    EXPECT_EQ(Codes(MusicKey(kC), cSeven),
              (std::vector<int>{12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 31, 32}));

    const auto eFive = ScaleTargets(ScaleKind::FiveNotes, MusicKey(kE));
    EXPECT_EQ(std::vector<int>(eFive.begin(), eFive.end()),
              (std::vector<int>{43, 45, 47, 50, 52, 55, 57, 59, 62, 64, 67}));
    EXPECT_EQ(Codes(MusicKey(kE), eFive),
              (std::vector<int>{11, 12, 13, 15, 16, 21, 22, 23, 25, 26, 31}));

    // B major has no D: the list starts on D#4 as a low 3.
    const auto bSeven = ScaleTargets(ScaleKind::SevenNotes, MusicKey(kB));
    EXPECT_EQ(bSeven.front(), 42);
    EXPECT_EQ(DegreeCode(MusicKey(kB), 42), 3);
    EXPECT_EQ(std::count(bSeven.begin(), bSeven.end(), 41), 0);
}

TEST(ScaleModel, TargetsStartFromTheTuningsInnerString) {
    const struct {
        const char* what;
        int tuning, key;
        ScaleKind kind;
        std::vector<int> firstNotes;
    } cases[] = {
        {"zhonghu, G major from G3", kZhonghuTuning, 7, ScaleKind::SevenNotes, {34, 36, 38, 39}},
        {"zhonghu, C major from A3", kZhonghuTuning, 0, ScaleKind::SevenNotes, {34, 36, 38, 39}},
        {"zhonghu, D pentatonic from A3", kZhonghuTuning, 2, ScaleKind::FiveNotes, {36, 38, 41}},
        {"zhonghu, bE major from G3", kZhonghuTuning, 3, ScaleKind::SevenNotes, {34, 35, 37}},
        {"erhu, D major from D4", kErhuTuning, 2, ScaleKind::SevenNotes, {41, 43, 45}},
        {"an octave up, D from D5", 12, 2, ScaleKind::SevenNotes, {53, 55, 57}},
        {"out of range is held at the highest", 40, 2, ScaleKind::SevenNotes, {53, 55, 57}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto targets = ScaleTargets(c.kind, MusicKey(c.key), c.tuning);
        ASSERT_EQ(static_cast<int>(targets.size()), DegreeCount(c.kind));
        // Compares just the opening notes; the count asserted above keeps the end iterator within
        // the list.
        EXPECT_EQ(std::vector<int>(targets.begin(), targets.begin() + c.firstNotes.size()),
                  c.firstNotes);
        // At least, not equal, because the key may lack the open string's note: on the zhonghu
        // tuning D pentatonic starts at 36 while G major starts at 34. The clamp is for the case
        // with tuning 40, which is held at 12.
        EXPECT_GE(targets.front(), TunedStrings(std::clamp(c.tuning, -12, 12)).inner);
        EXPECT_EQ(TargetAt(c.kind, MusicKey(c.key), 0, c.tuning), targets.front());
    }
    // The erhu's tuning is the classic table.
    for (int key = 0; key < kKeyCount; ++key) {
        const auto classic = ScaleTargets(ScaleKind::SevenNotes, MusicKey(key));
        // The call above leaves the tuning out, so this ties the default to the erhu's tuning.
        const auto erhu = ScaleTargets(ScaleKind::SevenNotes, MusicKey(key), kErhuTuning);
        EXPECT_TRUE(std::equal(classic.begin(), classic.end(), erhu.begin(), erhu.end()));
    }
}

TEST(ScaleModel, TheKeyBoxListsTheKeysUsualOnTheTuningFirst) {
    auto names = [](int tuning) {
        std::vector<std::string_view> listed;
        for (MusicKey key : TrainingKeysFor(tuning)) {
            listed.push_back(KeyName(key));
        }
        return listed;
    };
    using Names = std::vector<std::string_view>;
    EXPECT_EQ(names(kErhuTuning),
              (Names{"B", "E", "A", "D", "G", "C", "F", "bB", "bE", "bA", "bD", "bG"}));
    EXPECT_EQ(names(kZhonghuTuning),
              (Names{"G", "C", "F", "bB", "bE", "D", "bA", "bD", "bG", "B", "E", "A"}));
    EXPECT_EQ(names(-2), (Names{"C", "F", "bB", "bE", "bA", "G", "bD", "bG", "B", "E", "A", "D"}));
    for (int tuning = -12; tuning <= 12; ++tuning) {
        std::array<MusicKey, kKeyCount> keys = TrainingKeysFor(tuning);
        // The order differs by tuning, so sorting first and then comparing with 0 to 11 shows that
        // no key is missing or listed twice.
        std::sort(keys.begin(), keys.end());
        for (int key = 0; key < kKeyCount; ++key) {
            EXPECT_EQ(keys[key], MusicKey(key)) << "tuning " << tuning;
        }
    }
}

// The octave digit turns at the key's tonic, not at C: note 50 is 11 in B, while in C note 38 is
// still a low 7 and 41 is already 12.
TEST(ScaleModel, DegreeCodesOfD4AndD6) {
    const struct {
        MusicKey key;
        int note;
        int code;
    } cases[] = {{MusicKey(2), 41, 11}, {MusicKey(7), 41, 5}, {MusicKey(0), 41, 12},
                 {MusicKey(0), 65, 32}, {MusicKey(0), 38, 7}, {MusicKey(11), 50, 11}};
    for (const auto& c : cases) {
        EXPECT_EQ(DegreeCode(MusicKey(c.key), c.note), c.code)
            << KeyName(MusicKey(c.key)) << " note " << c.note;
    }
}

}  // namespace
}  // namespace tonvara
