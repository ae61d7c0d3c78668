#pragma once
// The scale layer of the graph: note lines, grid, amplitude labels, open-string lines and
// captions, degree and note-name rows and the harmonic marker tiles. Drawn into its own
// surface only when something it shows has changed. UI thread only.

#include <QImage>
#include <QRect>
#include <QString>
#include <array>

#include "music/degree_reference.h"
#include "ui/graph/graph_geometry.h"

namespace tonvara {

// Everything the layer depends on besides the note table.
struct ScaleLayerParams {
    // "1 =", which the degree row counts from, and where every note line stands: at its
    // reference, moved from its equal-tempered place (10/3 cents a pixel).
    DegreeReference degrees;
    int notationKind = 0;      // 0..2
    int amplitudeIndex = 3;    // 0..6
    bool threeD = false;       // no open-string colours, captions or markers
    int openStringOffset = 0;  // -12..12
    int harmonicsKind = 0;     // 0 by order, 1 by interval
    int innerHarmonicShift = 0;
    int outerHarmonicShift = 0;
    QString innerCaption;  // "(Inner Open String)" in the UI language
    QString outerCaption;
};

// Pixels a note's line moves from its equal-tempered place to its reference.
int ReferenceShift(const ScaleLayerParams& params, int note);

// Canvas rectangles of the marker tiles drawn by the last scale redraw, per harmonic table
// row; empty where no tile is drawn (beyond line 88, or in 3D mode).
struct HarmonicHitAreas {
    std::array<QRect, kHarmonicRowCount> upper;  // outer string
    std::array<QRect, kHarmonicRowCount> lower;  // inner string

    // Row whose tile contains p, searched like the graph's hit test: every row in order, a
    // later match replacing an earlier one, lower checked after upper within a row.
    struct Hit {
        int row = -1;
        bool upper = false;
    };
    Hit At(QPoint p) const;
};

// Note index of each string's fundamental, where its "H" marker stands.
int OuterFundamental(const ScaleLayerParams& params);
int InnerFundamental(const ScaleLayerParams& params);

// Loads the marker tiles from the program's resources; safe to call more than once.
void InitGraphResources();

// Redraws the whole scale layer into surface (2701 x 331, RGB32) and records the hit areas.
void DrawScaleLayer(QImage& surface, const ScaleLayerParams& params, HarmonicHitAreas& hits);

// Text of the amplitude label j (0 = top .. 10 = baseline) for full scale F percent,
// "%5.1f%%" of F / 10 * (10 - j).
QString AmplitudeLabel(int fullScalePercent, int j);

}  // namespace tonvara
