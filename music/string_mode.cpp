/*
 * Keeps one row per mode with just the inner string's degree, from which the outer degree and the
 * key are computed and by which a key's mode is found.
 */
#include "music/string_mode.h"

#include "music/degree.h"

namespace tonvara {
namespace {

struct ModeRow {
    StringMode mode;
    std::string_view name;
    int innerDegree;
};

constexpr std::array<ModeRow, 6> kRows = {{{StringMode::OneFive, "1–5", 1},
                                           {StringMode::FiveTwo, "5–2", 5},
                                           {StringMode::SixThree, "6–3", 6},
                                           {StringMode::TwoSix, "2–6", 2},
                                           {StringMode::ThreeSeven, "3–7", 3},
                                           {StringMode::FourOne, "4–1", 4}}};

// The enum value is the index, so kRows must keep StringMode's order.
const ModeRow& RowOf(StringMode mode) {
    return kRows[static_cast<int>(mode)];
}

}  // namespace

std::string_view StringModeName(StringMode mode) {
    return RowOf(mode).name;
}

int InnerStringDegree(StringMode mode) {
    return RowOf(mode).innerDegree;
}

int OuterStringDegree(StringMode mode) {
    // Four degrees up, wrapping past 7: 1 gives 5, 4 gives 1.
    return (InnerStringDegree(mode) + 3) % kDegreeCount + 1;
}

MusicKey KeyOfStringMode(StringMode mode, int innerString) {
    // Steps down to the tonic: 5–2 on D4 is 41 - 7 = 34, pitch class 7, G.
    return MusicKey(PitchClass(innerString - kMajorSteps[InnerStringDegree(mode) - 1]));
}

std::optional<StringMode> StringModeOfKey(MusicKey key, int innerString) {
    const int degree = PlaceInKey(key, innerString).degree;
    for (const ModeRow& row : kRows) {
        if (row.innerDegree == degree)
            return row.mode;
    }
    // Degree 7 ends here: the fifth above it lies outside the major scale.
    return std::nullopt;
}

}  // namespace tonvara
