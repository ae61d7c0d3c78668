// The fingerboard's numbers: fret spacing on a 377-pixel picture, the degree and letter of
// every position, and the markers of the normal and the held-down look.
#include "training/fingerboard.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "music/key.h"
#include "music/open_strings.h"

namespace tonvara {
namespace {

TEST(Fingerboard, GeometryOfA377PixelPicture) {
    const FingerboardGeometry g = FingerboardGeometryFor(0, 377);
    EXPECT_EQ(g.h, 357);
    EXPECT_EQ(g.length, 535);
    EXPECT_EQ(g.Y(0), 20);
    EXPECT_EQ(g.Y(1), 50);
    EXPECT_EQ(g.Y(2), 78);
    EXPECT_EQ(g.Y(18), 365);
    EXPECT_EQ(g.ry, 5);
    EXPECT_EQ(g.rx, 6);
    // The spacing shrinks up the string, so every marker fits between its neighbours.
    for (int n = 1; n < kFingerboardPositions; ++n) {
        EXPECT_GE(g.Y(n) - g.Y(n - 1), 2 * g.ry) << n;
    }
}

TEST(Fingerboard, DegreeAndLetterOfEveryReadPosition) {
    // C major degrees above the open D and A strings, with period 12; indices 0..29 are read.
    constexpr std::array<int, 12> kInnerDegrees = {2, 0, 3, 4, 0, 5, 0, 6, 0, 7, 1, 0};
    constexpr std::array<int, 12> kOuterDegrees = {6, 0, 7, 1, 0, 2, 0, 3, 4, 0, 5, 0};
    for (int i = 0; i < 30; ++i) {
        EXPECT_EQ(StringDegree(kKeyC, FingerString::Inner, i), kInnerDegrees[i % 12]) << i;
        EXPECT_EQ(StringDegree(kKeyC, FingerString::Outer, i), kOuterDegrees[i % 12]) << i;
    }
    constexpr std::array<std::string_view, 12> kInnerLetters = {"D", "",  "E", "F", "",  "G",
                                                                "",  "A", "",  "B", "C", ""};
    constexpr std::array<std::string_view, 12> kOuterLetters = {"A", "",  "B", "C", "",  "D",
                                                                "",  "E", "F", "",  "G", ""};
    for (int i = 0; i < kFingerboardPositions; ++i) {
        EXPECT_EQ(StringNoteLabel(FingerString::Inner, i), kInnerLetters[i % 12]) << i;
        EXPECT_EQ(StringNoteLabel(FingerString::Outer, i), kOuterLetters[i % 12]) << i;
    }
}

// Position -> text on one string; positions without a marker are absent.
std::vector<std::pair<int, std::string>> OnString(const std::vector<FingerMarker>& markers,
                                                  FingerString string) {
    std::vector<std::pair<int, std::string>> found;
    for (const FingerMarker& m : markers) {
        if (m.string == string) {
            found.emplace_back(m.position, m.text);
        }
    }
    return found;
}

TEST(Fingerboard, KeyGMarksTheGMajorDegreesOfTheInnerString) {
    const auto inner = OnString(FingerboardMarkers(MusicKey(7), false), FingerString::Inner);
    const std::vector<std::pair<int, std::string>> expected = {
        {0, "5"},  {2, "6"},  {4, "7"},  {5, "1"},  {7, "2"}, {9, "3"},
        {10, "4"}, {12, "5"}, {14, "6"}, {16, "7"}, {17, "1"}};
    EXPECT_EQ(inner, expected);
}

TEST(Fingerboard, OpenStringsByKey) {
    const struct {
        MusicKey key;
        std::string inner, outer;  // "" where the open string carries no marker
    } cases[] = {
        {kKeyD, "1", "5"}, {kKeyC, "2", "6"}, {MusicKey(11), "", ""}, {MusicKey(6), "", ""}};
    for (const auto& c : cases) {
        const auto markers = FingerboardMarkers(MusicKey(c.key), false);
        auto openText = [&](FingerString string) {
            const auto found = OnString(markers, string);
            return !found.empty() && found.front().first == 0 ? found.front().second
                                                              : std::string();
        };
        EXPECT_EQ(openText(FingerString::Inner), c.inner) << KeyName(MusicKey(c.key));
        EXPECT_EQ(openText(FingerString::Outer), c.outer) << KeyName(MusicKey(c.key));
    }
    // Key "bG": E flat, a semitone above the open inner string, is its 6.
    const auto bG = OnString(FingerboardMarkers(MusicKey(6), false), FingerString::Inner);
    ASSERT_FALSE(bG.empty());
    EXPECT_EQ(bG.front(), std::make_pair(1, std::string("6")));
}

TEST(Fingerboard, TheZhonghuShowsItsOwnStrings) {
    // G3 and D4: held down the open strings read G and D; in "1 = G" they are its 1 and 5, in
    // "1 = C" its 5 and 2.
    const std::vector<FingerMarker> letters = FingerboardMarkers(MusicKey(7), true, kZhonghuTuning);
    EXPECT_EQ(letters[0].text, "G");
    EXPECT_EQ(letters[1].text, "D");
    EXPECT_EQ(letters[4].text, "A");  // two semitones up the inner string
    EXPECT_EQ(letters[2].text, "#/b");
    const struct {
        MusicKey key;
        std::string inner, outer;
    } cases[] = {{MusicKey(7), "1", "5"}, {MusicKey(0), "5", "2"}, {kKeyD, "4", "1"}};
    for (const auto& c : cases) {
        const auto inner = OnString(FingerboardMarkers(MusicKey(c.key), false, kZhonghuTuning),
                                    FingerString::Inner);
        const auto outer = OnString(FingerboardMarkers(MusicKey(c.key), false, kZhonghuTuning),
                                    FingerString::Outer);
        EXPECT_EQ(inner.front(), std::make_pair(0, c.inner)) << KeyName(MusicKey(c.key));
        EXPECT_EQ(outer.front(), std::make_pair(0, c.outer)) << KeyName(MusicKey(c.key));
    }
}

TEST(Fingerboard, HeldDownEveryPositionShowsItsLetter) {
    const std::vector<FingerMarker> markers = FingerboardMarkers(kKeyD, true);
    ASSERT_EQ(markers.size(), 2u * kFingerboardPositions);
    // Drawing order: position by position, inner string first.
    for (std::size_t i = 0; i < markers.size(); ++i) {
        EXPECT_EQ(markers[i].position, static_cast<int>(i / 2));
        EXPECT_EQ(markers[i].string, i % 2 == 0 ? FingerString::Inner : FingerString::Outer);
    }
    EXPECT_EQ(markers[0].text, "D");
    EXPECT_EQ(markers[1].text, "A");
    std::vector<int> betweenNaturals;
    for (const FingerMarker& m : markers) {
        EXPECT_EQ(m.smallText, m.text == "#/b");
        if (m.string == FingerString::Inner && m.smallText) {
            betweenNaturals.push_back(m.position);
        }
    }
    EXPECT_EQ(betweenNaturals, (std::vector<int>{1, 4, 6, 8, 11, 13, 16, 18}));
}

}  // namespace
}  // namespace tonvara
