/*
 * Holds the table of harmonic markers and small lookups on it, on degree names and on the scroll
 * position. Hit testing and the dialogs refer to table rows by index, so the order of the rows
 * matters.
 */
#include "ui/graph/graph_geometry.h"

#include <algorithm>

#include "music/degree.h"
#include "music/key.h"
#include "music/open_strings.h"

namespace tonvara {

// The first number is the marker's distance from the fundamental, the second what a click adds to
// the note there. At 7 the tone is 7 + 12 = 19, the same as at 19 with nothing added.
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

std::string_view DegreeLabel(int note, MusicKey key, int notationKind) {
    return DegreeName(PlaceInKey(key, note).degree, NotationAt(notationKind));
}

// Distance 0 finds the last row, the fundamental's "H". Check for -1 before using the result as an
// index.
int HarmonicRowAt(int position) {
    for (int r = 0; r < kHarmonicRowCount; ++r) {
        if (kHarmonicTable[r].position == position) {
            return r;
        }
    }
    return -1;
}

int ScrollShowingOpenStrings(int scroll, int viewWidth, int openStringOffset) {
    constexpr int kCaptionHalfWidth = 65;
    const OpenStrings open = TunedStrings(openStringOffset);
    const int left = NoteLineX(open.inner) - kCaptionHalfWidth;
    const int right = NoteLineX(open.outer) + kCaptionHalfWidth;
    if (left >= scroll && right <= scroll + viewWidth) {
        return scroll;
    }
    // Puts the middle of both captions in the middle of the view: edges 600 and 1000 in a view 800
    // wide give 800 - 400 = 400.
    const int centred = (left + right) / 2 - viewWidth / 2;
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a view
    // wider than the canvas gets 0.
    return std::clamp(centred, 0, std::max(0, kCanvasWidth - viewWidth));
}

}  // namespace tonvara
