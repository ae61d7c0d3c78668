#pragma once
// The seven meters the metronome offers, indexed as the metronome window's meter buttons are
// ordered: the label of each button, the beats of a bar and the accent each beat's click is
// scaled by. The first beat of a bar sounds at full strength, one secondary beat of the longer
// meters at 30 %, every other beat at 10 %.

#include <array>
#include <string_view>

namespace tonvara {

inline constexpr int kMaxBeatsPerBar = 6;

struct MeterRow {
    std::string_view label;
    int beatsPerBar;
    std::array<double, kMaxBeatsPerBar> accents;
};

inline constexpr std::array<MeterRow, 7> kMeterTable{{
    {"1", 1, {1.0}},
    {"2", 2, {1.0, 0.1}},
    {"3", 3, {1.0, 0.1, 0.1}},
    {"4", 4, {1.0, 0.1, 0.3, 0.1}},
    {"3+2", 5, {1.0, 0.1, 0.1, 0.3, 0.1}},
    {"2+3", 5, {1.0, 0.1, 0.3, 0.1, 0.1}},
    {"6", 6, {1.0, 0.1, 0.1, 0.3, 0.1, 0.1}},
}};

inline constexpr int kMeterCount = static_cast<int>(kMeterTable.size());

}  // namespace tonvara
