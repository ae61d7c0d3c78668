// Drawing layers of the scale graph, checked on plain QImages.

#include <QtTest>
#include <algorithm>
#include <vector>

#include "music/note_table.h"
#include "music/open_strings.h"
#include "res/sharp_picture.h"
#include "ui/graph/graph_canvas.h"
#include "ui/graph/graph_geometry.h"
#include "ui/graph/hover_box.h"
#include "ui/graph/live_layer.h"
#include "ui/graph/scale_layer.h"

using namespace tonvara;

namespace {

// A new QImage holds undefined pixels, so the fill is what makes "still white" a usable check in
// the tests. White is also the neutral value when layers are combined with a bitwise and.
QImage WhiteCanvas() {
    QImage image(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Looks for an exact colour, with the alpha byte masked off on both sides. The range is half open:
// by default the search stops one row above the baseline, so the baseline's own colour does not
// count. Callers pass top and bottom to leave out captions or to look at a label row only.
bool ColumnHas(const QImage& image, int x, QRgb colour, int top = kPlotTop,
               int bottom = kPlotBaseline) {
    for (int y = top; y < bottom; ++y) {
        if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
            return true;
        }
    }
    return false;
}

// Leftmost and rightmost columns in area with a pixel close to colour (text is antialiased).
QPair<int, int> InkSpan(const QImage& image, const QRect& area, const QColor& colour) {
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                    std::abs(c.blue() - colour.blue()) <
                60) {
                // Columns are visited from left to right, so the first hit fixes the left edge and
                // each later hit moves the right one. One matching pixel settles a column, hence
                // the break.
                first = first < 0 ? x : first;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

// Mean absolute difference per colour channel, 0..255.
double MeanDifference(const QImage& a, const QImage& b) {
    double sum = 0.0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                   std::abs(qBlue(p) - qBlue(q));
        }
    }
    return sum / (3.0 * a.width() * a.height());
}

// Canvas rows (device rows / scale) where runs of the relief outline start in column x.
std::vector<int> OutlineRuns(const QImage& image, int x, int scale) {
    std::vector<int> starts;
    bool inRun = false;
    for (int y = 0; y < image.height(); ++y) {
        const bool outline = (image.pixel(x, y) & 0xFFFFFF) == 0x606060;
        if (outline && !inRun) {
            starts.push_back(y / scale);
        }
        inRun = outline;
    }
    return starts;
}

// Converted to RGB32 because QImage comparison also looks at the format, and the pieces copied
// from the test canvas are RGB32. A name without a picture gives a null image, which differs from
// a copied 15 x 16 piece, so a misspelt name fails the test.
QImage Tile(const char* name) {
    return QImage(QStringLiteral(":/images/marker_%1.png").arg(QLatin1String(name)))
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// Checks the drawing functions one by one on white images, then the composed canvas at two
// densities. The fixed columns rest on note 0 being A0 at column 50 with 30 pixels to a semitone:
// A4 is note 48, so its line is at 50 + 48 * 30 = 1490. The baseline is row 280. LiveLayer keeps
// its colour phase from one call to the next, so tests that draw with it make their own layer;
// only the constant note table is shared.
class GraphDrawingTest : public QObject {
    Q_OBJECT
    const NoteTable notes_;  // A4 = 440 Hz

  private slots:
    // Qt Test calls this once, before the first test function and so before a marker picture is
    // loaded.
    void initTestCase() { InitGraphResources(); }

    // Kind 0 gives digits, 1 solfege syllables and 2 letters. The label follows the distance from
    // the key's tonic, not the absolute pitch: note 42 is D#4, which is "1" in key 3 and, as a
    // letter, "c". A note outside the scale gives ":", as does the border line at note 88.
    void degreeLabels_data() {
        QTest::addColumn<int>("note");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label");
        QTest::newRow("A0 in C") << 0 << 0 << 0 << "6";
        QTest::newRow("C4 in C") << 39 << 0 << 0 << "1";
        QTest::newRow("C#4 in C") << 40 << 0 << 0 << ":";
        QTest::newRow("D#4 in bE") << 42 << 3 << 0 << "1";
        QTest::newRow("solfege G4 in C") << 46 << 0 << 1 << "so";
        QTest::newRow("letters keep C major names") << 42 << 3 << 2 << "c";
        QTest::newRow("border line") << 88 << 0 << 0 << ":";
        // A stored key of 12 reads as "1 = B", one of -3 as "1 = C".
        QTest::newRow("key 12 as B") << 50 << 12 << 0 << "1";
        // Out-of-range keys do not wrap round: wrapping -3 by twelve would give 9, not C, and 12
        // would give C, not B. They are pulled to the nearer end of 0 to 11.
        QTest::newRow("key -3 as C") << 39 << -3 << 0 << "1";
    }
    void degreeLabels() {
        QFETCH(int, note);
        QFETCH(int, key);
        QFETCH(int, kind);
        QFETCH(QString, label);
        QCOMPARE(QString::fromLatin1(DegreeLabel(note, MusicKey(key), kind).data()), label);
    }

    // The first argument is the full scale in percent, the second the number of tenths down from
    // the top: for 10 and 1 the label is 10 * (10 - 1) / 10 = 9.0. Shorter numbers are padded with
    // blanks on the left to the six characters of "100.0%".
    void amplitudeLabels() {
        QCOMPARE(AmplitudeLabel(100, 0), QString("100.0%"));
        QCOMPARE(AmplitudeLabel(100, 10), QString("  0.0%"));
        QCOMPARE(AmplitudeLabel(1, 0), QString("  1.0%"));
        QCOMPARE(AmplitudeLabel(10, 1), QString("  9.0%"));
    }

    void silenceLiesAlongTheBaseline() {
        LiveLayer layer;
        const std::vector<double> silence(kSpectrumBins, 0.0);
        const auto polygon = layer.BuildPolygon(notes_, silence, 3);
        // The outline starts on the baseline at the left edge of the plot, column 50, the line of
        // note 0.
        QCOMPARE(polygon.front(), QPoint(50, 280));
        QVERIFY(std::all_of(polygon.begin(), polygon.end(),
                            [](QPoint p) { return p.y() == kPlotBaseline; }));
        // The last column drawn is the one just inside the right edge.
        QCOMPARE(polygon.back().x(), kPlotRight - 1);
        QVERIFY(static_cast<int>(polygon.size()) <= kMaxSpectrumPoints);
        // One point per column, left to right.
        for (size_t i = 2; i < polygon.size(); ++i) {
            QVERIFY(polygon[i].x() > polygon[i - 1].x());
        }
        QImage image = WhiteCanvas();
        // A history of zeros leaves no trace marks, so the blue outline on the baseline is the
        // only ink to be expected in the column checked below.
        layer.DrawFlat(image, notes_, silence, std::vector<double>(kPitchHistoryLength, 0.0), 3);
        for (int y = 0; y < kCanvasHeight; ++y) {
            const QRgb expected = y == kPlotBaseline ? qRgb(0, 0, 255) : qRgb(255, 255, 255);
            QCOMPARE(image.pixel(1000, y), expected);
        }
    }

    // At index 0 the scale is 100 %, where 32768 * 0.823974609375 / 100 is exactly 270 rows. The
    // peak of 9900 gives 81.57, cut to 81, so its point lies on row 280 - 81 = 199. The cut
    // happens before the subtraction; rounding the final row instead could move the peak by one.
    void a4PeaksOnItsLine() {
        LiveLayer layer;
        std::vector<double> magnitude(kSpectrumBins, 0.0);
        magnitude[327] = 9900.0;  // where a 440 Hz sine peaks
        magnitude[328] = 9550.0;
        const auto polygon = layer.BuildPolygon(notes_, magnitude, 0);
        const auto top = std::min_element(polygon.begin(), polygon.end(),
                                          [](QPoint a, QPoint b) { return a.y() < b.y(); });
        QCOMPARE(top->x(), NoteLineX(kA4Index));
        QCOMPARE(top->y(), 280 - static_cast<int>(9900.0 * 0.823974609375 / 100));
    }

    // 327.68 is 1 % of 32768. Index 3 is the 10 % scale and index 6 the 1 % scale, so the first
    // two rows go just past full height. The huge value is far beyond the range of int, so the
    // height has to be limited before it is converted.
    void loudBinsFlattenAtTheTop_data() {
        QTest::addColumn<int>("amplitudeIndex");
        QTest::addColumn<double>("magnitude");
        QTest::newRow("just above 10 %") << 3 << 327.68 * 10 * 1.001;
        QTest::newRow("just above 1 %") << 6 << 327.68 * 1.001;
        QTest::newRow("huge") << 0 << 1e300;
    }
    void loudBinsFlattenAtTheTop() {
        QFETCH(int, amplitudeIndex);
        QFETCH(double, magnitude);
        LiveLayer layer;
        std::vector<double> spectrum(kSpectrumBins, 0.0);
        // Neighbouring bins share pixel columns here; only the first of a column is drawn.
        std::fill(spectrum.begin() + 1000, spectrum.begin() + 1004, magnitude);
        // Four neighbouring bins are filled so that at least one of them is the first of its
        // column and gets drawn.
        const auto polygon = layer.BuildPolygon(notes_, spectrum, amplitudeIndex);
        QVERIFY(std::any_of(polygon.begin(), polygon.end(),
                            [](QPoint p) { return p.y() == kPlotTop; }));
    }

    // The colour depends on the distance to the nearest note, whichever side it is on: 10 cents is
    // green, 20 yellow, 35 and 45 red. The offsets stay under 50 cents so that C4 remains the
    // nearest note.
    void traceMarks_data() {
        QTest::addColumn<double>("cents");  // from C4
        QTest::addColumn<QString>("colour");
        QTest::newRow("10 above") << 10.0 << "green";
        QTest::newRow("10 below") << -10.0 << "green";
        QTest::newRow("20 above") << 20.0 << "yellow";
        QTest::newRow("35 below") << -35.0 << "red";
        QTest::newRow("45 above") << 45.0 << "red";
    }
    void traceMarks() {
        QFETCH(double, cents);
        QFETCH(QString, colour);
        // Trace marks are placed by their distance in cents from note 0, so its frequency is
        // handed in along with the scale of cents per pixel.
        const double f0 = notes_.NoteFrequency(0);
        const int k = 19;  // newest: l = 8
        TraceMark mark;
        QVERIFY(MakeTraceMark(k, ShiftByCents(notes_.NoteFrequency(39), cents), f0,
                              CentsPerPixel(notes_), mark));
        // The 8 in these colours is the l of the newest mark. In the oldest mark the same channels
        // hold 160, which makes it paler.
        const QColor expected = colour == "green"    ? QColor(8, 240, 8)
                                : colour == "yellow" ? QColor(200, 200, 8)
                                                     : QColor(255, 8, 8);
        QCOMPARE(mark.colour, expected);
        QCOMPARE(mark.rect.size(), QSize(5, 7));
        QCOMPARE(mark.rect.y(), 138);
    }

    void traceMarkIsCentredOnThePitch() {
        TraceMark mark;
        QVERIFY(MakeTraceMark(0, 440.0, notes_.NoteFrequency(0), CentsPerPixel(notes_), mark));
        // The mark is 5 pixels wide, so its middle column is two to the right of its left edge.
        QCOMPARE(mark.rect.x() + 2, NoteLineX(kA4Index));
        QCOMPARE(mark.rect.y(), 10);
        QCOMPARE(mark.colour, QColor(160, 240, 160));  // oldest is palest
        // The rows are 10 + 6.75 * k with the fraction cut off: k = 1 gives 16.75, so 16, k = 4
        // gives 37 and k = 19 gives 138.25, so 138. Steps are 6 or 7 rows and a mark is 7 high, so
        // successive marks touch or overlap by a row and leave no gap.
        const int rows[] = {10, 16, 23, 30, 37,  43,  50,  57,  64,  70,
                            77, 84, 91, 97, 104, 111, 118, 124, 131, 138};
        for (int k = 0; k < static_cast<int>(kPitchHistoryLength); ++k) {
            QVERIFY(MakeTraceMark(k, 440.0, notes_.NoteFrequency(0), CentsPerPixel(notes_), mark));
            QCOMPARE(mark.rect.y(), rows[k]);
        }
        // A frequency of 0 stands for no pitch: the function returns false and there is no mark to
        // draw.
        QVERIFY(!MakeTraceMark(5, 0.0, notes_.NoteFrequency(0), CentsPerPixel(notes_), mark));
    }

    void traceIsDrawnNewestOnTop() {
        LiveLayer layer;
        const std::vector<double> silence(kSpectrumBins, 0.0);
        std::vector<double> history(kPitchHistoryLength, 0.0);
        // Only the newest entry has a pitch. Row 10, where the oldest mark would lie, must
        // therefore stay white.
        history[19] = 440.0;
        QImage image = WhiteCanvas();
        layer.DrawFlat(image, notes_, silence, history, 3);
        QCOMPARE(image.pixelColor(1490, 138), QColor(8, 240, 8));
        QCOMPARE(image.pixelColor(1490, 10), QColor(Qt::white));
    }

    // Played along with, the recording's trace lies under the player's in blue, its marks a
    // pixel larger all round: a player in tune shows a blue rim about the own mark.
    void theRecordingsTraceLiesUnderThePlayersInBlue() {
        LiveLayer layer;
        const std::vector<double> silence(kSpectrumBins, 0.0);
        std::vector<double> mine(kPitchHistoryLength, 0.0);
        std::vector<double> recording(kPitchHistoryLength, 0.0);
        mine[19] = 440.0;
        recording[19] = 440.0;
        // A semitone is 30 pixels wide, so 30 cents are 30 * 30 / 100 = 9 pixels. The player's
        // history has no pitch at index 0, so nothing covers this mark.
        recording[0] = 440.0 * std::exp2(30 / 1200.0);  // 9 pixels to the right, the oldest
        QImage image = WhiteCanvas();
        layer.DrawFlat(image, notes_, silence, mine, 3, recording);
        QCOMPARE(image.pixelColor(1490, 138), QColor(8, 240, 8));        // the player's on top
        // The player's mark covers columns 1488 to 1492 from row 138, the recording's columns 1487
        // to 1493 from row 137. Pixel (1487, 137) is thus the corner of the rim, which shows only
        // if the recording is drawn first and is the larger of the two.
        QCOMPARE(image.pixelColor(1490 - 3, 137), QColor(19, 19, 255));  // the deep blue rim
        TraceMark mark;
        QVERIFY(MakeRecordingTraceMark(0, recording[0], notes_.NoteFrequency(0),
                                       CentsPerPixel(notes_), mark));
        QCOMPARE(mark.rect.size(), QSize(7, 9));
        QCOMPARE(image.pixelColor(mark.rect.center()), QColor(190, 190, 255));  // the palest
        QImage alone = WhiteCanvas();
        // The recording is an optional last argument; left out, the same pixel stays white.
        layer.DrawFlat(alone, notes_, silence, mine, 3);
        QCOMPARE(alone.pixelColor(1490 - 3, 137), QColor(Qt::white));  // none without one
    }

    // The phase moves on by 0.2 per drawing and does so before the fill, so after two drawings the
    // visible fill has the colour of phase 0.4. The channels swing between 193 and 255, about a
    // third of a turn apart, which keeps the relief pale. The magnitude of 1e6 reaches the top of
    // the plot, so row 200 is well inside the filled peak.
    void reliefColourPhaseAdvances() {
        LiveLayer layer;
        std::vector<double> spectrum(kSpectrumBins, 0.0);
        spectrum[400] = 1e6;
        QImage image = WhiteCanvas();
        layer.DrawRelief(image, notes_, spectrum, 3);
        layer.DrawRelief(image, notes_, spectrum, 3);
        QCOMPARE(layer.ColourPhase(), 0.4);
        const QColor c = LiveLayer::ReliefColour(0.4);
        QCOMPARE(c, QColor(int(std::sin(0.4) * 31 + 224),
                           int(std::sin(0.4 + 2.0933333333333333) * 31 + 224),
                           int(std::sin(0.4 - 2.0933333333333333) * 31 + 224)));
        // The filled peak shows the latest colour inside a grey outline.
        const auto polygon = layer.BuildPolygon(notes_, spectrum, 3);
        const auto peak = std::min_element(polygon.begin(), polygon.end(),
                                           [](QPoint a, QPoint b) { return a.y() < b.y(); });
        // This grey is 0x606060, the value OutlineRuns() searches for; the two have to change
        // together.
        QCOMPARE(image.pixelColor(peak->x(), peak->y()), QColor(96, 96, 96));
        QCOMPARE(image.pixelColor(peak->x(), 200), c);
    }

    void openStringLinesFollowTheOffset() {
        ScaleLayerParams params;
        params.openStringOffset = -2;
        params.innerCaption = "(Inner Open String)";
        params.outerCaption = "(Outer Open String)";
        HarmonicHitAreas hits;
        QImage image = WhiteCanvas();
        DrawScaleLayer(image, params, hits);
        QCOMPARE(image.pixelColor(1220, 150), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(1430, 150), QColor(0, 128, 0));
        // The search starts at row 60 because the inner caption, centred on 1220, reaches more
        // than 65 columns to the right and would put red ink into column 1280 higher up.
        QVERIFY(!ColumnHas(image, 1280, qRgb(255, 0, 0), 60));
        // The captions sit centred above their lines, whole.
        const auto inner = InkSpan(image, QRect(1220 - 120, 10, 240, 32), QColor(255, 0, 0));
        QVERIFY(inner.first < 1220 - 65 && inner.second > 1220 + 65);
        // The sum of the two ends is twice the centre, so a limit of 4 allows the caption to be
        // off by 2 pixels. Working with the sum avoids halving an odd number.
        QVERIFY(std::abs(inner.first + inner.second - 2 * 1220) <= 4);
        const auto outer = InkSpan(image, QRect(1430 - 120, 10, 240, 32), QColor(0, 128, 0));
        QVERIFY(std::abs(outer.first + outer.second - 2 * 1430) <= 4);
        // The outer "H" marker moves with the string.
        QCOMPARE(hits.upper[kFundamentalRow].left(), 1430 - 6);
        // A marker box starts 6 columns left of its line, so its left edge shows which line it
        // belongs to.
        QCOMPARE(hits.lower[kFundamentalRow].left(), 1220 - 6);
    }

    // The pictures are in the order of the notes listed in the header comment, from the
    // fundamental on note 48 up to note 76, 28 semitones higher. The kind changes only which
    // picture stands at a place, not the places.
    void markerRows_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("pictures");  // notes 48, 52, 53, 55, 57, 60, 64, 67, 72, 76
        QTest::newRow("by order") << 0
                                  << QStringList{"H",        "hollow_5", "hollow_4", "hollow_3",
                                                 "hollow_5", "solid_2",  "hollow_5", "solid_3",
                                                 "solid_4",  "solid_5"};
        QTest::newRow("by interval")
            << 1 << QStringList{"H",       "hollow_3", "hollow_4", "hollow_5", "hollow_3",
                                "solid_8", "hollow_3", "solid_5",  "solid_4",  "solid_3"};
    }
    // Upper markers occupy rows 42 to 57 and lower ones rows 69 to 84. The pieces are compared
    // pixel by pixel, so the layer must draw the tiles unscaled and draw nothing over them.
    void markerRows() {
        QFETCH(int, kind);
        QFETCH(QStringList, pictures);
        const int notes[] = {48, 52, 53, 55, 57, 60, 64, 67, 72, 76};
        ScaleLayerParams params;
        params.harmonicsKind = kind;
        HarmonicHitAreas hits;
        QImage image = WhiteCanvas();
        DrawScaleLayer(image, params, hits);
        for (int i = 0; i < 10; ++i) {
            const int x = NoteLineX(notes[i]) - 6;
            const QString upper = "green_" + pictures[i];
            QCOMPARE(image.copy(x, 42, 15, 16), Tile(upper.toLatin1()));
            // The inner row is the same pattern seven semitones lower, in red.
            const QString lower = "red_" + pictures[i];
            // Seven semitones at 30 pixels each are 210 columns to the left, the distance between
            // the two open strings.
            QCOMPARE(image.copy(x - 7 * 30, 69, 15, 16), Tile(lower.toLatin1()));
        }
        int drawn = 0;
        for (const QRect& r : hits.upper) {
            drawn += r.isEmpty() ? 0 : 1;
        }
        // Unused rows have an empty rectangle, so counting the others shows that the ten pictures
        // above are the only upper markers.
        QCOMPARE(drawn, 10);
        // Hit rows are numbered differently from the notes array here: the fundamental has its own
        // row, kFundamentalRow, and row 0 is the marker four semitones above it. Row 2 is the one
        // seven semitones up, on note 55.
        QCOMPARE(hits.upper[2], QRect(NoteLineX(55) - 6, 42, 15, 16));
        // The box is 15 x 16 from (line - 6, 42), so line + 8 and row 57 are its last column and
        // row. One column further no marker is hit, which At() reports as row -1.
        QCOMPARE(hits.At(QPoint(NoteLineX(55) + 8, 57)).row, 2);
        QCOMPARE(hits.At(QPoint(NoteLineX(55) + 9, 57)).row, -1);
    }

    void markersBeyondTheBorderGetNoHitArea() {
        ScaleLayerParams params;
        // The border line is note 88. With the fundamental moved to note 80, the marker four
        // semitones up still fits on note 84, while the one twelve up would be on note 92. A
        // marker that does not fit must leave its rectangle empty so that it cannot be clicked.
        params.outerHarmonicShift = 80 - kOuterStringNote;  // fundamental on note 80
        HarmonicHitAreas hits;
        QImage image = WhiteCanvas();
        DrawScaleLayer(image, params, hits);
        QVERIFY(!hits.upper[kFundamentalRow].isEmpty());
        QVERIFY(!hits.upper[0].isEmpty());  // position 4: note 84
        QVERIFY(hits.upper[4].isEmpty());   // position 12: note 92
        QVERIFY(hits.upper[8].isEmpty());
    }

    // In 3D mode the string lines turn grey and the markers go. The layer has to reset the hit
    // areas itself, since the caller passes the same object in again and old rectangles would keep
    // answering clicks on markers that are no longer drawn.
    void threeDDropsColoursCaptionsAndMarkers() {
        ScaleLayerParams params;
        params.threeD = true;
        params.innerCaption = "(Inner Open String)";
        HarmonicHitAreas hits;
        hits.upper[0] = QRect(0, 0, 5, 5);  // stale area from an earlier redraw
        QImage image = WhiteCanvas();
        DrawScaleLayer(image, params, hits);
        for (int r = 0; r < kHarmonicRowCount; ++r) {
            QVERIFY(hits.upper[r].isEmpty());
            QVERIFY(hits.lower[r].isEmpty());
        }
        // The whole height is searched here, so red from a caption or a marker in this column
        // would be found as well as a red line.
        QVERIFY(!ColumnHas(image, NoteLineX(41), qRgb(255, 0, 0), 0, kCanvasHeight));
        QVERIFY(ColumnHas(image, NoteLineX(41), qRgb(128, 128, 128)));
        // Degree and name rows remain.
        bool blue = false;
        // Looks for the blue text in the label rows 288 to 305 around the line of C4. A glyph's
        // exact columns depend on the font, so 20 columns are tried.
        for (int x = NoteLineX(39) - 10; x < NoteLineX(39) + 10; ++x) {
            blue = blue || ColumnHas(image, x, qRgb(0, 0, 255), 288, 306);
        }
        QVERIFY(blue);
    }

    void layersMeetByBitwiseAnd() {
        QImage dst(3, 1, QImage::Format_RGB32);
        QImage src(3, 1, QImage::Format_RGB32);
        dst.setPixel(0, 0, qRgb(200, 100, 50));
        src.setPixel(0, 0, qRgb(255, 255, 255));  // white leaves the pixel as it is
        dst.setPixel(1, 0, qRgb(200, 100, 50));
        src.setPixel(1, 0, qRgb(128, 128, 128));
        dst.setPixel(2, 0, qRgb(255, 255, 255));
        src.setPixel(2, 0, qRgb(0, 0, 255));
        AndCombine(dst, src);
        QCOMPARE(dst.pixel(0, 0), qRgb(200, 100, 50));
        // Bit by bit, 200 & 128 is 128 while 100 & 128 and 50 & 128 are 0, giving (128, 0, 0).
        // Averaging or multiplying the colours would give other values.
        QCOMPARE(dst.pixel(1, 0), qRgb(200 & 128, 100 & 128, 50 & 128));
        QCOMPARE(dst.pixel(2, 0), qRgb(0, 0, 255));
    }

    void reliefScrollKeepsTheBottomRows() {
        QImage image(2, 10, QImage::Format_RGB32);
        for (int y = 0; y < 10; ++y) {
            image.setPixel(0, y, qRgb(y, y, y));
        }
        // Rows 6 to 9 are copied to rows 0 to 3. Nothing is cleared behind them, so row 4 still
        // holds 4; the caller has to paint over what remains at the bottom.
        ScrollUp(image, 6);
        QCOMPARE(qRed(image.pixel(0, 0)), 6);
        QCOMPARE(qRed(image.pixel(0, 3)), 9);
        QCOMPARE(qRed(image.pixel(0, 4)), 4);  // rows 4..9 keep their old content
        QCOMPARE(qRed(image.pixel(0, 9)), 9);
    }

    // A canvas for a screen of device pixel ratio 2 holds twice the pixels of the same picture:
    // shrunk back it matches the plain canvas, the relief moves as far per paint, the markers
    // are their own sharp renders and answer clicks at the same places.
    void highDensityCanvasDrawsTheSamePicture_data() {
        QTest::addColumn<bool>("threeD");
        QTest::newRow("flat") << false;
        QTest::newRow("3D") << true;
    }
    void highDensityCanvasDrawsTheSamePicture() {
        QFETCH(bool, threeD);
        ScaleLayerParams params;
        params.threeD = threeD;
        params.innerCaption = "(Inner Open String)";
        params.outerCaption = "(Outer Open String)";
        std::vector<double> spectrum(kSpectrumBins, 0.0);
        spectrum[327] = 9900.0;
        spectrum[654] = 5000.0;
        // A steady 440 Hz fills the trace, and the two peaks and the hover note add further
        // content for the comparison in flat mode.
        const std::vector<double> history(kPitchHistoryLength, 440.0);
        GraphCanvas plain;
        GraphCanvas dense(2.0);
        // Several paints are needed because the relief builds up over time: each paint scrolls the
        // earlier outlines and adds one, and the check below wants at least three. The scale layer
        // is marked dirty on the first paint only.
        for (int paint = 0; paint < 4; ++paint) {
            bool dirty = paint == 0;
            plain.Compose(params, notes_, dirty, spectrum, history, kA4Index);
            // The flag is set afresh so that both canvases start from the same value, whatever the
            // first call did with its argument.
            dirty = paint == 0;
            dense.Compose(params, notes_, dirty, spectrum, history, kA4Index);
        }

        const QImage& picture = dense.Composite();
        QCOMPARE(picture.size(), QSize(2 * kCanvasWidth, 2 * kCanvasHeight));
        QCOMPARE(picture.deviceIndependentSize(), QSizeF(kCanvasWidth, kCanvasHeight));
        const QImage shrunk = picture.scaled(plain.Composite().size(), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
        // Lines fall half a canvas pixel apart at the two densities, so only a loose match.
        const double difference = MeanDifference(shrunk, plain.Composite());
        // The limit is a mean of 8 out of 255 per channel over the whole canvas.
        QVERIFY2(difference < 8.0, qPrintable(QString::number(difference)));
        if (threeD) {
            // The flat stretch of the relief left of the peak: one outline per paint, as far
            // apart on both canvases.
            const int x = NoteLineX(20) + 15;
            // Column 50 + 20 * 30 + 15 = 665 lies halfway between two note lines and far from the
            // peaks. The dense picture is read at device column 1330, and its rows are halved to
            // compare in canvas units.
            const std::vector<int> expected = OutlineRuns(plain.Composite(), x, 1);
            const std::vector<int> found = OutlineRuns(picture, 2 * x, 2);
            QVERIFY(expected.size() >= 3);
            QCOMPARE(found.size(), expected.size());
            for (size_t i = 0; i < found.size(); ++i) {
                // One row of tolerance covers the half-pixel shift between the densities and the
                // cut in the division by 2.
                QVERIFY(std::abs(found[i] - expected[i]) <= 1);
            }
        }

        // Hit areas stay in canvas units at any density, so mouse positions need no conversion to
        // device pixels.
        QVERIFY(dense.HitAreas().upper == plain.HitAreas().upper);
        QVERIFY(dense.HitAreas().lower == plain.HitAreas().lower);
        if (!threeD) {
            const QRect marker = dense.HitAreas().lower[kFundamentalRow];
            const QImage tile =
                SharpImage(":/images/marker_red_H.png", 2.0).convertToFormat(QImage::Format_RGB32);
            // The canvas rectangle is doubled to reach the device pixels. Comparing with the
            // render made for ratio 2 shows that the marker was not just a small tile enlarged.
            QCOMPARE(picture.copy(QRect(marker.topLeft() * 2, marker.size() * 2))
                         .convertToFormat(QImage::Format_RGB32),
                     tile.copy());
        }
    }

    void hoverBox() {
        QImage image = WhiteCanvas();
        // Note -1 means that the mouse is over no note; the picture has to stay exactly as it was.
        DrawHoverBox(image, notes_, -1);
        QCOMPARE(image, WhiteCanvas());
        DrawHoverBox(image, notes_, kA4Index);
        // 20 columns left of the line and on row 266 the pixel is inside the box but clear of the
        // text, so it shows the plain fill.
        QCOMPARE(image.pixelColor(NoteLineX(kA4Index) - 20, 266), QColor(238, 238, 238));
        bool teal = false;
        for (int x = 1450; x < 1530; ++x) {
            teal = teal || ColumnHas(image, x, qRgb(0, 128, 128), 264, 280);
        }
        QVERIFY(teal);
        // Row 262 lies above the box, so on a white canvas it must still be white.
        QCOMPARE(image.pixelColor(NoteLineX(kA4Index), 262), QColor(Qt::white));
    }
};

// Supplies main() with the Qt application object, which has to exist before text can be drawn into
// an image.
QTEST_MAIN(GraphDrawingTest)
#include "graph_drawing_test.moc"
