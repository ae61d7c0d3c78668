/*
 * Supplies the harmonic table and the two lookups with which the scale layer labels its lines and
 * finds their markers.
 */
#include "ui/graph_geometry.h"

#include <algorithm>

namespace tonvara {

// A row's index is its identity: DrawNoteLines stores the hit areas under it and
// HarmonicHitAreas::At returns it, so reordering rows changes what callers receive.
const std::array<HarmonicRow, kHarmonicRowCount> kHarmonicTable = {{
    {4, 24, {"green_hollow_5", "green_hollow_3"}, {"red_hollow_5", "red_hollow_3"}},
    {5, 19, {"green_hollow_4", "green_hollow_4"}, {"red_hollow_4", "red_hollow_4"}},
    {7, 12, {"green_hollow_3", "green_hollow_5"}, {"red_hollow_3", "red_hollow_5"}},
    {9, 19, {"green_hollow_5", "green_hollow_3"}, {"red_hollow_5", "red_hollow_3"}},
    {12, 0, {"green_solid_2", "green_solid_8"}, {"red_solid_2", "red_solid_8"}},
    {16, 12, {"green_hollow_5", "green_hollow_3"}, {"red_hollow_5", "red_hollow_3"}},
    {19, 0, {"green_solid_3", "green_solid_5"}, {"red_solid_3", "red_solid_5"}},
    {24, 0, {"green_solid_4", "green_solid_4"}, {"red_solid_4", "red_solid_4"}},
    {28, 0, {"green_solid_5", "green_solid_3"}, {"red_solid_5", "red_solid_3"}},
    {0, 0, {"green_H", "green_H"}, {"red_H", "red_H"}},
}};

std::string_view DegreeLabel(int note, int musicKey, int notationKind) {
    // Slot 0 is the pitch class nine semitones above the key's tonic ("6", the relative minor's
    // root), because note 0 is an A and key 0 is C.
    static constexpr std::array<std::array<std::string_view, 12>, kNotationKindCount> kLabels = {{
        {"6", ":", "7", "1", ":", "2", ":", "3", "4", ":", "5", ":"},
        {"la", ":", "si", "do", ":", "re", ":", "mi", "fa", ":", "so", ":"},
        {"a", ":", "b", "c", ":", "d", ":", "e", "f", ":", "g", ":"},
    }};
    // Out-of-range settings are pulled to the nearest valid value, so the table lookup stays in
    // bounds.
    const int key = std::clamp(musicKey, 0, kMusicKeyCount - 1);
    const int kind = std::clamp(notationKind, 0, kNotationKindCount - 1);
    // The remainder of a negative number is negative in C++, hence the added 12. Note 0 in key 7
    // gives -7, then slot 5, labelled "2".
    const int slot = ((note - key) % 12 + 12) % 12;
    return kLabels[kind][slot];
}

// Position 12 gives row 4 and position 0 the last row, 9; a position not in the table, negative
// ones included, gives -1.
int HarmonicRowAt(int position) {
    for (int r = 0; r < kHarmonicRowCount; ++r) {
        if (kHarmonicTable[r].position == position) {
            return r;
        }
    }
    return -1;
}

}  // namespace tonvara
