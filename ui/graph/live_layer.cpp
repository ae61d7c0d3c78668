/*
 * Turns a magnitude spectrum into a polygon in canvas pixels and paints it on a QImage, either as
 * a blue outline with marks of recent pitch readings over it, or as a filled shape whose colour
 * moves on with each paint. Both draw methods start with BuildPolygon, which refills the one
 * points_ buffer they share, so its span must be used before the next call. Frequencies become
 * columns by their cents above note 0. Besides the buffer, only the colour phase lives on between
 * paints, and DrawRelief alone advances it.
 */
#include "ui/graph/live_layer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

#include "app/core/settings.h"
#include "music/note_table.h"
#include "ui/graph/graph_geometry.h"

namespace tonvara {
namespace {

constexpr double kHzPerBin = static_cast<double>(kSampleRate) / kTransformSize;
// 270 / 327.68: a magnitude of 327.68 * F (F percent of 32768) reaches the top of the axis.
constexpr double kPixelsPerPercentMagnitude = 0.823974609375;
constexpr double kReliefPhaseStep = 0.2;
constexpr double kReliefChannelShift = 2.0933333333333333;  // 2 * 3.14 / 3, as first tuned
const QColor kFlatOutline(0, 0, 255);
const QColor kReliefOutline(96, 96, 96);

}  // namespace

double CentsPerPixel(const NoteTable& notes) {
    // Rows 87 and 0 lie 2610 px apart; the ratio is 10/3 whatever the reference A4.
    return CentsBetween(notes.NoteFrequency(87), notes.NoteFrequency(0)) /
           (NoteLineX(87) - NoteLineX(0));
}

bool MakeTraceMark(int k, double hz, double f0, double centsPerPixel, TraceMark& mark) {
    // Written as a negated test so that NaN is turned down too; `hz <= 0.0` would let it through
    // to the logarithm and the int conversion.
    if (!(hz > 0.0)) {
        return false;
    }
    const double cents = 1200.0 * std::log2(hz / f0);
    // The mark is 5 pixels wide, so starting at 48 centres it on column 50, where note 0 stands.
    // An octave above f0 is 1200 cents or 360 pixels: x = 408, centre 410.
    const int x = 48 + static_cast<int>(cents / centsPerPixel + 0.5);
    // Multiplies before dividing, as k / 40 alone would be 0 in int arithmetic. Entry 0 lies at
    // the plot's top and entry 19 is 270 * 19 / 40 = 128 pixels lower, so the trace keeps to the
    // upper half.
    const int y = kPlotTop + kPlotHeight * k / 40;
    // Distance to the nearest note in whole cents. The magnitude keeps readings below A0
    // (negative cents) from passing as in tune.
    int d = std::abs(static_cast<int>(cents) % 100);
    // Folds the remainder to the nearer note, leaving 0..50: 1270 cents gives 70, which is 30 from
    // the note above.
    if (d > 50) {
        d = 100 - d;
    }
    // Runs from 160 at k = 0 down to 8 at k = 19. Beyond k = 20 it would be negative, which QColor
    // does not accept.
    const int l = 160 - 8 * k;
    mark.rect = QRect(x, y, 5, 7);
    if (d < 15) {
        mark.colour = QColor(l, 240, l);
    } else if (d < 30) {
        mark.colour = QColor(200, 200, l);
    } else {
        mark.colour = QColor(255, l, l);
    }
    return true;
}

bool MakeRecordingTraceMark(int k, double hz, double f0, double centsPerPixel, TraceMark& mark) {
    if (!MakeTraceMark(k, hz, f0, centsPerPixel, mark)) {
        return false;
    }
    const int l = 190 - 9 * k;
    // Grows the 5 x 7 mark by one pixel on each side; x 408..412 becomes 407..413, still centred
    // on 410.
    mark.rect.adjust(-1, -1, 1, 1);
    mark.colour = QColor(l, l, 255);
    return true;
}

LiveLayer::LiveLayer() {
    points_.reserve(kMaxSpectrumPoints);
}

QColor LiveLayer::ReliefColour(double phase) {
    // The sine keeps the result within 193..255, so no clamp is needed. Phase 0 gives (224, 250,
    // 197).
    auto channel = [](double s) { return static_cast<int>(s * 31 + 224); };
    return QColor(channel(std::sin(phase)), channel(std::sin(phase + kReliefChannelShift)),
                  channel(std::sin(phase - kReliefChannelShift)));
}

std::span<const QPoint> LiveLayer::BuildPolygon(const NoteTable& notes,
                                                std::span<const double> magnitude,
                                                int amplitudeIndex) {
    // Pixels per unit of magnitude. With a full scale of 50 percent, magnitude 16384 comes to 270
    // pixels, the whole height.
    const double a =
        kPixelsPerPercentMagnitude / kFullScalePercent[ClampVerticalRatioKey(amplitudeIndex)];
    const double cpp = CentsPerPixel(notes);
    const double f0 = notes.NoteFrequency(0);

    points_.clear();
    points_.emplace_back(kPlotLeft, kPlotBaseline);
    // No bin can land on column 0, so bin 0 always adds a point.
    int previousX = 0;
    const int bins =
        std::min<int>(static_cast<int>(magnitude.size()), static_cast<int>(kSpectrumBins));
    for (int k = 0; k < bins; ++k) {
        const double fk = k * kHzPerBin;
        int x = kPlotLeft;
        // Bins below note 0 stay on the left edge, where only the first adds a point. This also
        // keeps bin 0, at 0 Hz, away from the logarithm.
        if (fk > 0.0 && fk >= f0) {
            x = kPlotLeft + static_cast<int>(1200.0 * std::log2(fk / f0) / cpp);
        }
        // Columns never decrease as k grows, so no later bin can fit either.
        if (x >= kPlotRight) {
            break;
        }
        if (x != previousX) {
            const double scaled = magnitude[k] * a;
            // Compare before converting: a huge magnitude must not overflow the int.
            const int h = scaled >= kPlotHeight ? kPlotHeight
                          : scaled > 0.0        ? static_cast<int>(scaled)
                                                : 0;
            points_.emplace_back(x, kPlotBaseline - h);
            // Stopping here keeps the buffer within the capacity reserved by the constructor, so
            // it never reallocates.
            if (static_cast<int>(points_.size()) == kMaxSpectrumPoints) {
                break;
            }
        }
        previousX = x;
    }
    // The last point gives up its height so that the closing edge back to point 0 runs along the
    // baseline. With no bins, point 0 is itself the last one and nothing changes.
    points_.back().setY(kPlotBaseline);
    return points_;
}

void LiveLayer::DrawFlat(QImage& surface, const NoteTable& notes, std::span<const double> magnitude,
                         std::span<const double> history, int amplitudeIndex,
                         std::span<const double> recording, QRect part) {
    const auto polygon = BuildPolygon(notes, magnitude, amplitudeIndex);
    QPainter painter(&surface);
    if (!part.isEmpty())
        painter.setClipRect(part);
    // The surface was just filled white, so the white fill of the outline would change
    // nothing; leaving it out saves a full-height scan conversion per paint.
    painter.setPen(kFlatOutline);
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(polygon.data(), static_cast<int>(polygon.size()));

    const double cpp = CentsPerPixel(notes);
    const double f0 = notes.NoteFrequency(0);
    const int recorded =
        std::min<int>(static_cast<int>(recording.size()), static_cast<int>(kPitchHistoryLength));
    // The recording's marks go down first: the player's smaller mark then covers the middle and
    // leaves the blue rim showing.
    for (int k = 0; k < recorded; ++k) {
        TraceMark mark;
        if (MakeRecordingTraceMark(k, recording[k], f0, cpp, mark)) {
            painter.fillRect(mark.rect, mark.colour);
        }
    }
    const int count =
        std::min<int>(static_cast<int>(history.size()), static_cast<int>(kPitchHistoryLength));
    for (int k = 0; k < count; ++k) {
        TraceMark mark;
        if (MakeTraceMark(k, history[k], f0, cpp, mark)) {
            painter.fillRect(mark.rect, mark.colour);
        }
    }
}

void LiveLayer::DrawRelief(QImage& surface, const NoteTable& notes,
                           std::span<const double> magnitude, int amplitudeIndex) {
    const auto polygon = BuildPolygon(notes, magnitude, amplitudeIndex);
    // Advanced before the fill, so the first paint uses phase 0.2, not 0. A full colour cycle
    // takes about 31 paints.
    colourPhase_ += kReliefPhaseStep;
    QPainter painter(&surface);
    painter.setPen(kReliefOutline);
    painter.setBrush(ReliefColour(colourPhase_));
    painter.drawPolygon(polygon.data(), static_cast<int>(polygon.size()));
}

}  // namespace tonvara
