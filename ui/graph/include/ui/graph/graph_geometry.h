#pragma once
// Coordinates and tables of the scale graph canvas, shared by its drawing layers, the view
// and the tools that read the view (control bar, full-screen view, harmonics dialog).
//
// Canvas: 2701 x 331 pixels, (0, 0) top-left. Note index i has its line at x = 50 + 30 * i
// (one semitone = 30 px, so one pixel is 10/3 cents); the plot runs from y = 10 (top of the
// amplitude axis) down to the baseline y = 280.

#include <array>
#include <string_view>

#include "music/key.h"
#include "music/note_table.h"

namespace tonvara {

inline constexpr int kCanvasWidth = 2701;
inline constexpr int kCanvasHeight = 331;
inline constexpr int kPlotLeft = 50;
inline constexpr int kPlotRight = 2690;  // line of note 88, the right border
inline constexpr int kPlotTop = 10;
inline constexpr int kPlotBaseline = 280;
inline constexpr int kPlotHeight = kPlotBaseline - kPlotTop;
inline constexpr int kPixelsPerSemitone = 30;
inline constexpr int kBorderNote = 88;  // drawn and clickable, but never hovered or named

// Horizontal distance within which a point belongs to a note line (|dx| < 13).
inline constexpr int kNoteZoneHalfWidth = 12;
// Client y range in which a point can hit a note (inclusive).
inline constexpr int kHitTopY = 11;
inline constexpr int kHitBottomY = 329;
// The control bar drops down when the pointer is above this client y.
inline constexpr int kControlBarTriggerY = 10;
inline constexpr int kControlBarHeight = 80;
// 3D mode: rows the relief moves up per paint.
inline constexpr int kReliefStep = 6;

// First-run horizontal scroll position, in pixels.
inline constexpr int kDefaultScrollPos = 1160;

constexpr int NoteLineX(int note) {
    return kPlotLeft + kPixelsPerSemitone * note;
}

// The horizontal scroll position after the open strings were retuned: the same when both
// strings' lines and their captions (65 px either side) are in view, else the one that centres
// the two lines, within the canvas. viewWidth in pixels, openStringOffset -12..12.
int ScrollShowingOpenStrings(int scroll, int viewWidth, int openStringOffset);

// Full scale of the amplitude axis, in percent of 16-bit full scale, by amplitude index 0..6.
inline constexpr std::array<int, 7> kFullScalePercent = {100, 50, 20, 10, 5, 2, 1};
inline constexpr int kDefaultAmplitudeIndex = 3;

// The degree row's label of a note index under the graph's key and its notation box index
// (brought into 0..2); notes outside the key's major scale read ":".
std::string_view DegreeLabel(int note, MusicKey key, int notationKind);

// One point of an open string where a light touch sounds a natural harmonic. Pictures are the
// marker tile names (":/images/marker_<name>.png"), indexed by harmonics kind (0 by order,
// 1 by interval). Upper = outer string (green), lower = inner string (red).
struct HarmonicRow {
    int position;  // semitones above the string's fundamental where the marker stands
    int rise;      // semitones from the marker up to the pitch that sounds
    std::array<std::string_view, 2> upperPicture;
    std::array<std::string_view, 2> lowerPicture;
};

inline constexpr int kHarmonicRowCount = 10;
inline constexpr int kFundamentalRow = 9;  // the "H" marker
extern const std::array<HarmonicRow, kHarmonicRowCount> kHarmonicTable;

// First row whose position equals the given one, or -1.
int HarmonicRowAt(int position);

// Marker bands (top y) and tile size.
inline constexpr int kOuterMarkerTop = 42;
inline constexpr int kInnerMarkerTop = 69;
inline constexpr int kMarkerWidth = 15;
inline constexpr int kMarkerHeight = 16;
inline constexpr int kMarkerLeftOfLine = 6;

}  // namespace tonvara
