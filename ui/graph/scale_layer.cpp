/*
 * Paints the graph's background: note lines with harmonic tiles, the horizontal grid, amplitude
 * labels, string captions and two rows of text under the plot. DrawScaleLayer clears the surface
 * and the hit areas, then runs the painters in turn, so text goes down after the lines. Note lines
 * move by ReferenceShift, while captions and rows stay at the unshifted NoteLineX columns.
 * DrawNoteLines records each tile's rectangle as it draws it, and HarmonicHitAreas::At later
 * searches those rectangles, so a hit answers for the last redraw. The tile pictures are cached
 * across redraws.
 */
#include "ui/graph/scale_layer.h"

#include <QHash>
#include <QPainter>
#include <QPen>
#include <cmath>

#include "app/core/settings.h"
#include "music/note_table.h"
#include "music/open_strings.h"
#include "res/sharp_picture.h"
#include "ui/common/graph_text.h"

// Keeps the resource initialiser at global scope, where Q_INIT_RESOURCE needs it.
static void InitGraphQrc() {
    Q_INIT_RESOURCE(graph);
}

namespace tonvara {
namespace {

const QColor kWhite(255, 255, 255);
const QColor kGrid(128, 128, 128);
const QColor kInnerString(255, 0, 0);
const QColor kOuterString(0, 128, 0);
const QColor kAmplitudeLabel(16, 16, 128);
const QColor kDegreeRow(0, 0, 255);
const QColor kNameRow(16, 16, 64);

// One canvas pixel wide, so a high-density surface draws the lines as heavy as a plain one.
// Square caps end a solid line on its last pixel, as a one-pixel line always did; flat caps
// keep a dot one canvas pixel long at any density.
QPen SolidPen(const QColor& colour) {
    return QPen(colour, 1, Qt::SolidLine, Qt::SquareCap);
}

QPen GridPen(bool dotted) {
    return dotted ? QPen(kGrid, 1, Qt::DotLine, Qt::FlatCap) : SolidPen(kGrid);
}

// Loads each picture once per pixel ratio, since the ratio is part of the key. The reference
// points into the hash, which a later insertion may rearrange, so use it before asking for another
// tile.
const QImage& MarkerTile(std::string_view name, qreal ratio) {
    static QHash<QString, QImage> tiles;
    const QString tileName = QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    const QString key = QStringLiteral("%1@%2").arg(tileName).arg(ratio);
    auto it = tiles.find(key);
    if (it == tiles.end()) {
        // The ":/images" path can be opened only after the resources are registered; repeated
        // calls do no further work.
        InitGraphResources();
        const QImage tile =
            SharpImage(QStringLiteral(":/images/marker_%1.png").arg(tileName), ratio);
        it = tiles.insert(key, tile.convertToFormat(QImage::Format_RGB32));
    }
    return *it;
}

// Draws one tile with its top-left corner on (x - 6, top) and returns its hit area.
QRect DrawMarker(QPainter& painter, int lineX, int top, std::string_view picture) {
    // The hit area stays in canvas pixels whatever the device ratio, which serves only to choose
    // the tile.
    const QRect area(lineX - kMarkerLeftOfLine, top, kMarkerWidth, kMarkerHeight);
    painter.drawImage(area.topLeft(), MarkerTile(picture, painter.device()->devicePixelRatioF()));
    return area;
}

void DrawNoteLines(QPainter& painter, const ScaleLayerParams& p, HarmonicHitAreas& hits) {
    const OpenStrings open = TunedStrings(p.openStringOffset);
    // Tiles count from these shifted fundamentals, while the red and green lines stay on the tuned
    // strings themselves. A harmonic shift therefore moves the tiles and leaves the colours in
    // place.
    const int outerBase = OuterFundamental(p);
    const int innerBase = InnerFundamental(p);
    // Any nonzero kind reads as 1, which keeps the picture index to the two kinds.
    const int kind = p.harmonicsKind == 0 ? 0 : 1;
    for (int i = 0; i <= kBorderNote; ++i) {
        const bool border = i == 0 || i == kBorderNote;
        // The two border lines ignore the reference shift, so the plot's frame stays put.
        const int x = NoteLineX(i) + (border ? 0 : ReferenceShift(p, i));
        // Tested before the strings, so a string tuned to a border note still gets the grey frame
        // line.
        if (border) {
            painter.setPen(GridPen(false));
        } else if (!p.threeD && i == open.inner) {
            painter.setPen(SolidPen(kInnerString));
        } else if (!p.threeD && i == open.outer) {
            painter.setPen(SolidPen(kOuterString));
        } else {
            painter.setPen(GridPen(true));
        }
        // The end point is left out, as a line to the baseline always was.
        painter.drawLine(x, kPlotTop, x, kPlotBaseline - 1);
        // The hit areas were emptied before this loop, so skipping the tiles leaves nothing to hit
        // in 3D mode.
        if (p.threeD) {
            continue;
        }
        // The row is looked up by semitones above the fundamental. The lookup also runs for notes
        // below it, and `i >= outerBase` turns those down whatever row came back. The tile uses
        // the shifted x, so it moves with its line.
        if (const int r = HarmonicRowAt(i - outerBase); i >= outerBase && r >= 0) {
            hits.upper[r] =
                DrawMarker(painter, x, kOuterMarkerTop, kHarmonicTable[r].upperPicture[kind]);
        }
        if (const int r = HarmonicRowAt(i - innerBase); i >= innerBase && r >= 0) {
            hits.lower[r] =
                DrawMarker(painter, x, kInnerMarkerTop, kHarmonicTable[r].lowerPicture[kind]);
        }
    }
}

void DrawHorizontalLines(QPainter& painter) {
    for (int j = 0; j <= 10; ++j) {
        // Ten steps of 27 pixels make up the 270-pixel plot height. DrawAmplitudeLabels uses the
        // same step, so the two must change together.
        const int y = kPlotTop + 27 * j;
        painter.setPen(GridPen(j != 0 && j != 10));
        painter.drawLine(kPlotLeft, y, kPlotRight - 1, y);
    }
}

void DrawAmplitudeLabels(QPainter& painter, int fullScale) {
    painter.setFont(GraphFont(14, 400));
    for (int j = 0; j <= 10; ++j) {
        // The boxes end at x = 42, which leaves a gap before the plot's left edge at 50.
        DrawOpaqueText(painter, QRect(0, 6 + 27 * j, 42, 16), Qt::AlignRight | Qt::AlignTop,
                       AmplitudeLabel(fullScale, j), kAmplitudeLabel, kWhite);
    }
}

void DrawCaptions(QPainter& painter, const ScaleLayerParams& p) {
    painter.setFont(GraphFont(18, 700));
    const OpenStrings open = TunedStrings(p.openStringOffset);
    const int xi = NoteLineX(open.inner);
    const int xo = NoteLineX(open.outer);
    // The English captions are wider than their 130-pixel boxes; they overflow the box
    // evenly on both sides rather than losing their first and last letters.
    const int flags = Qt::AlignCenter | Qt::TextDontClip;
    DrawOpaqueText(painter, QRect(xi - 65, 10, 130, 40), flags, p.innerCaption, kInnerString,
                   kWhite);
    DrawOpaqueText(painter, QRect(xo - 65, 10, 130, 40), flags, p.outerCaption, kOuterString,
                   kWhite);
}

void DrawDegreeAndNameRows(QPainter& painter, const ScaleLayerParams& p) {
    painter.setFont(GraphFont(18, 700));
    for (int n = 0; n <= kBorderNote; ++n) {
        const std::string_view label = DegreeLabel(n, p.degrees.Key(), p.notationKind);
        // Lines stand 30 pixels apart and the boxes are 60 wide, so a label may be wider than its
        // own column. The length is passed on because a string_view need not end in a null
        // character.
        DrawOpaqueText(painter, QRect(NoteLineX(n) - 30, 288, 60, 18),
                       Qt::AlignHCenter | Qt::AlignTop,
                       QString::fromLatin1(label.data(), static_cast<qsizetype>(label.size())),
                       kDegreeRow, kWhite);
    }
    // The names stop at kLastNamedNote, whereas the degree row above runs on to the border line.
    for (int n = 0; n <= kLastNamedNote; ++n) {
        const std::string_view name = NoteShortDisplayName(n);
        DrawOpaqueText(painter, QRect(NoteLineX(n) - 30, 308, 60, 20),
                       Qt::AlignHCenter | Qt::AlignTop,
                       QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())),
                       kNameRow, kWhite);
    }
}

}  // namespace

HarmonicHitAreas::Hit HarmonicHitAreas::At(QPoint p) const {
    Hit hit;
    // The loop does not stop at a match, which is what lets a later row win where tiles overlap.
    // Rows without a tile hold an empty QRect, which contains no point; if nothing matches, row
    // stays -1.
    for (int r = 0; r < kHarmonicRowCount; ++r) {
        if (upper[r].contains(p)) {
            hit = {r, true};
        }
        if (lower[r].contains(p)) {
            hit = {r, false};
        }
    }
    return hit;
}

int ReferenceShift(const ScaleLayerParams& params, int note) {
    const double cents = params.degrees.NoteOffsetCents(note);
    // Rounds to the nearest pixel, alike in both directions: at 30 pixels a semitone, 5 cents is
    // 1.5 and gives 2, and -5 cents gives -2.
    return static_cast<int>(std::lround(cents * kPixelsPerSemitone / 100.0));
}

int OuterFundamental(const ScaleLayerParams& params) {
    // The sum is not clamped and may lie outside the drawn lines. DrawNoteLines never uses it as
    // an index, so notes off the graph simply get no tile.
    return TunedStrings(params.openStringOffset).outer + params.outerHarmonicShift;
}

int InnerFundamental(const ScaleLayerParams& params) {
    return TunedStrings(params.openStringOffset).inner + params.innerHarmonicShift;
}

void InitGraphResources() {
    // A static local is initialised once, on the first call; the comma expression runs the
    // registration and yields true.
    static const bool loaded = (InitGraphQrc(), true);
    (void)loaded;
}

QString AmplitudeLabel(int fullScalePercent, int j) {
    // Dividing by 10.0 keeps the fraction: 25 percent at j = 9 reads 2.5, where int division would
    // give 2.
    return QString::asprintf("%5.1f%%", fullScalePercent / 10.0 * (10 - j));
}

void DrawScaleLayer(QImage& surface, const ScaleLayerParams& params, HarmonicHitAreas& hits) {
    surface.fill(kWhite);
    // DrawNoteLines writes only the rows it draws, so without this reset rectangles from an
    // earlier tuning or from flat mode would still answer hits.
    hits = HarmonicHitAreas{};
    QPainter painter(&surface);
    DrawNoteLines(painter, params, hits);
    DrawHorizontalLines(painter);
    // Reads the full scale through the same clamp and table as LiveLayer::BuildPolygon, so the
    // labels agree with the height of the spectrum.
    DrawAmplitudeLabels(painter, kFullScalePercent[ClampVerticalRatioKey(params.amplitudeIndex)]);
    if (!params.threeD) {
        DrawCaptions(painter, params);
    }
    DrawDegreeAndNameRows(painter, params);
}

}  // namespace tonvara
