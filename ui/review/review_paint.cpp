/*
 * Paints a stretch of an analysed take as pitch over time, and maps between pixels, notes and
 * seconds for whoever handles the mouse. A Plot joins the drawing rectangle to the ReviewPicture,
 * and the painting helpers place their marks through it. PaintTakeReview runs those helpers from
 * back to front: lines, axis, boxes, contour, labels, playing position. NoteBox and SecondsAt
 * start from the same PlotRect, so a hit test agrees with what was drawn. The picture's time and
 * pitch ranges must not be empty, since the mapping divides by both; PitchRangeOf supplies a pitch
 * range that meets this.
 */
#include "ui/review/review_paint.h"

#include <QPainterPath>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <optional>

#include "analysis/pitch_reading.h"
#include "format/audio_format.h"
#include "music/degree_slot.h"
#include "music/note_table.h"
#include "ui/common/graph_text.h"
#include "ui/common/ui_text.h"
#include "ui/practice/practice_paint.h"

namespace tonvara {
namespace {

const QColor kInk(40, 40, 40);
const QColor kPaper(255, 255, 255);
const QColor kScaleLine(205, 205, 205);
const QColor kChromaticLine(236, 236, 236);
const QColor kTonicLine(170, 170, 170);
const QColor kContour(40, 90, 160);
const QColor kOtherKind(150, 150, 150);
const QColor kPlaying(200, 30, 30);
// Partly see-through, so the contour stays faintly visible under a label.
const QColor kLabelGround(255, 255, 255, 200);
// Boxes are 60 cents tall, so two notes a semitone apart still leave 40 cents between them.
constexpr double kBoxHalfCents = 30.0;  // a note's box reaches this far either side of it
// Added on both sides by PitchRangeOf, so a take on a single pitch still spans 500 cents and
// Plot::Y has a height to divide by.
constexpr double kRangeMarginCents = 250.0;
constexpr double kLeastLabelledWidth = 8.0;  // pixels of a box for its cents to be shown

// Holds the picture by reference, so a Plot must not outlive the ReviewPicture it was made from.
struct Plot {
    QRectF rect;
    const ReviewPicture& picture;
    double a4;

    // Linear and not clamped: times out of view land outside rect, and the painter's clip cuts
    // them off. With rect from 50, 900 wide, and a view of 10 to 40 s, second 25 gives 50 + 15 /
    // 30 * 900 = 500.
    double X(double seconds) const {
        return rect.left() + (seconds - picture.fromSeconds) /
                                 (picture.toSeconds - picture.fromSeconds) * rect.width();
    }
    // Pixel rows grow downwards, so a higher pitch is taken off the bottom edge and gets a smaller
    // y. Callers comparing heights must mind the reversal.
    double Y(double centsFromA4) const {
        return rect.bottom() - (centsFromA4 - picture.lowCents) /
                                   (picture.highCents - picture.lowCents) * rect.height();
    }
    double YOfHz(double hz) const { return Y(CentsBetween(hz, a4)); }
};

// The one place that sets aside the margins for degree labels on the left and times below.
// Painting and hit testing both go through it, so they stay in step when a margin changes.
QRectF PlotRect(const QRectF& area) {
    return area.adjusted(kReviewLabelWidth, 6.0, -6.0, -kReviewTimeHeight);
}

// The seconds between two labelled ticks: about one per 90 pixels.
double TickStep(double pixelsPerSecond) {
    // The steps ascend, so the first that fits is the finest allowed. A 30 s view over 900 pixels
    // has 30 pixels per second: 2.0 gives 60, too close, and 5.0 gives 150, so labels come every 5
    // s.
    for (const double step : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 15.0, 30.0, 60.0, 120.0, 300.0}) {
        if (step * pixelsPerSecond >= 90.0)
            return step;
    }
    return 600.0;
}

QString TimeLabel(double seconds, double step) {
    // The small allowance keeps a tick lying a rounding error under a whole second from being
    // labelled as the second before.
    const int whole = static_cast<int>(std::floor(seconds + 1e-9));
    // Fine steps need the decimal, or ticks at 0.2 and 0.4 would both read 0. These labels stay in
    // plain seconds past a minute too.
    if (step < 1.0)
        return QString::number(seconds, 'f', 1);
    if (whole < 60)
        return QString::number(whole);
    // Seconds are padded to two digits: 65 reads 1:05.
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QChar('0'));
}

// Draws one line per semitone where the reference places it, so the lines follow the tuning and
// intonation in use and not an even grid.
void PaintDegreeLines(QPainter& p, const Plot& plot) {
    const ReviewPicture& picture = plot.picture;
    // Cents from A4 become note numbers at 100 cents each: a low end of -650 gives -7, and one
    // more note makes -8. The spare note on either side allows for a reference that places notes
    // off the even semitone; lines that miss the plot are skipped below.
    const int lowest = kA4Index + static_cast<int>(std::floor(picture.lowCents / 100.0)) - 1;
    const int highest = kA4Index + static_cast<int>(std::ceil(picture.highCents / 100.0)) + 1;
    p.setFont(GraphFont(13, 400));
    for (int note = lowest; note <= highest; ++note) {
        const double y = plot.YOfHz(picture.reference.NoteReferenceHz(note));
        if (y < plot.rect.top() - 1.0 || y > plot.rect.bottom() + 1.0)
            continue;
        // The slot tells the note's step above the tonic and the octave of that tonic. Step 0 gets
        // the darkest line, other major degrees a lighter one, and the rest a pale dotted line
        // without a label.
        const DegreeSlot slot = SlotOfNote(picture.reference.Key(), note);
        const bool inScale = MajorDegree(slot.step) != kNoDegree;
        p.setPen(QPen(slot.step == 0 ? kTonicLine
                      : inScale      ? kScaleLine
                                     : kChromaticLine,
                      1.0, inScale ? Qt::SolidLine : Qt::DotLine));
        p.drawLine(QPointF(plot.rect.left(), y), QPointF(plot.rect.right(), y));
        if (!inScale)
            continue;
        // The degree in the graph's notation, with a dot above or below for each octave of its
        // tonic away from the fourth, as numbered notation writes it.
        const QRectF label(plot.rect.left() - kReviewLabelWidth + 2.0, y - 8.0,
                           kReviewLabelWidth - 12.0, 16.0);
        p.setPen(kInk);
        p.drawText(label, Qt::AlignRight | Qt::AlignVCenter,
                   DegreeLabel(slot.step, picture.notation));
        // No dots for tonic octave 4, two above for 6, one below for 3. The loop stops at three,
        // so further octaves look alike.
        const int dots = slot.tonicOctave - 4;
        for (int d = 0; d < std::abs(dots) && d < 3; ++d) {
            // The first dot sits 9 pixels from the line, clear of the text, and each further one 3
            // pixels beyond it.
            const double dy = dots > 0 ? -9.0 - 3.0 * d : 9.0 + 3.0 * d;
            p.setBrush(kInk);
            p.drawEllipse(QPointF(label.right() - 4.0, y + dy), 1.2, 1.2);
        }
    }
}

void PaintTimeAxis(QPainter& p, const Plot& plot, const QRectF& area) {
    const ReviewPicture& picture = plot.picture;
    const double pixelsPerSecond =
        plot.rect.width() / std::max(1e-6, picture.toSeconds - picture.fromSeconds);
    const double step = TickStep(pixelsPerSecond);
    p.setFont(GraphFont(12, 400));
    // Starts at the first multiple of the step in view, so ticks keep to round times while the
    // view scrolls. A view from 12.3 s with a step of 5 starts at ceil(2.46) * 5 = 15.
    for (double t = std::ceil(picture.fromSeconds / step) * step; t <= picture.toSeconds;
         t += step) {
        const double x = plot.X(t);
        p.setPen(QPen(kChromaticLine, 1.0));
        p.drawLine(QPointF(x, plot.rect.top()), QPointF(x, plot.rect.bottom()));
        p.setPen(kInk);
        p.drawText(QRectF(x - 40.0, plot.rect.bottom() + 2.0, 80.0, kReviewTimeHeight - 4.0),
                   Qt::AlignHCenter | Qt::AlignTop, TimeLabel(t, step));
    }
    p.setPen(QPen(kInk, 1.0));
    p.drawLine(QPointF(plot.rect.left(), plot.rect.bottom()),
               QPointF(std::min(plot.rect.right(), area.right()), plot.rect.bottom()));
}

// The contour in view: a line through the points heard, broken where none was; where a pixel
// holds several points, their lowest and highest joined, so a long take costs what its width does.
void PaintContour(QPainter& p, const Plot& plot) {
    const ReviewPicture& picture = plot.picture;
    if (picture.contourHz == nullptr || picture.contourHz->empty())
        return;
    const std::vector<float>& hz = *picture.contourHz;
    // Seconds from one contour point to the next.
    const double step = static_cast<double>(kPitchFrameHop) / kSampleRate;
    // Frames are counted from the start of the take. One more on either side lets the line run out
    // through the edges of the view instead of stopping short.
    const auto first = static_cast<std::int64_t>(std::floor(picture.fromSeconds / step)) - 1;
    const auto last = static_cast<std::int64_t>(std::ceil(picture.toSeconds / step)) + 1;
    // contourFirst is the frame number of hz[0], so subtracting it gives an index: frame 100 with
    // contourFirst 40 is hz[60]. Both ends are held within the vector, and the end is exclusive.
    const std::int64_t from = std::max<std::int64_t>(first - picture.contourFirst, 0);
    const std::int64_t to =
        std::min<std::int64_t>(last - picture.contourFirst, static_cast<std::int64_t>(hz.size()));
    if (to <= from)
        return;
    const double pointsPerPixel = static_cast<double>(to - from) / plot.rect.width();
    // A frame far outside the take's notes heard another note's harmonics: a gap, not a line
    // down the picture.
    const double lowest = plot.rect.bottom() + plot.rect.height() * 0.05;
    // As y grows downwards, this is the smaller number of the two limits. A plot 400 pixels high
    // accepts points up to 20 pixels beyond its edges.
    const double highest = plot.rect.top() - plot.rect.height() * 0.05;
    p.setPen(QPen(kContour, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    // With no more than one point per pixel, each point is a vertex of its own. Denser contours
    // take the column path below.
    if (pointsPerPixel <= 1.0) {
        QPolygonF line;
        // Draws the run gathered so far and starts a new one. A run of a single point has nothing
        // to join and is dropped.
        auto draw = [&] {
            if (line.size() > 1)
                p.drawPolyline(line);
            line.clear();
        };
        for (std::int64_t i = from; i < to; ++i) {
            const float f = hz[static_cast<std::size_t>(i)];
            // The 0.0 is a filler: the next test drops every frame without a pitch before y is
            // used.
            const double y = f > 0.0f ? plot.YOfHz(f) : 0.0;
            // Written as a negated comparison so that a NaN counts as a gap too.
            if (!(f > 0.0f) || y > lowest || y < highest) {
                draw();
                continue;
            }
            line.append(QPointF(plot.X(static_cast<double>(picture.contourFirst + i) * step), y));
        }
        // The last run has no gap after it to trigger its drawing.
        draw();
        return;
    }
    // Each pixel's column from its lowest to its highest point, joined to the next column heard.
    p.setRenderHint(QPainter::Antialiasing, false);
    QVector<QLineF> lines;
    // -1 means no column is being gathered.
    int column = -1;
    // These are pixel rows, so low is the smaller y and thus the higher pitch.
    double low = 0.0, high = 0.0;
    // Where the last finished column ended, for joining the next one to it. A gap clears it, so
    // nothing is drawn across silence.
    std::optional<QPointF> before;
    auto flush = [&] {
        if (column < 0)
            return;
        if (before)
            lines.append(QLineF(*before, QPointF(column, low)));
        lines.append(QLineF(column, low, column, high));
        before = QPointF(column, high);
        column = -1;
    };
    // Pixels per contour frame, the same mapping as Plot::X but counted in frames. 900 pixels over
    // 3600 frames give 0.25, so four neighbouring frames share a column.
    const double ratio = (plot.rect.width()) / ((picture.toSeconds - picture.fromSeconds) / step);
    for (std::int64_t i = from; i < to; ++i) {
        const float f = hz[static_cast<std::size_t>(i)];
        const double y = f > 0.0f ? plot.YOfHz(f) : 0.0;
        if (!(f > 0.0f) || y > lowest || y < highest) {
            flush();
            before.reset();
            continue;
        }
        const int at = static_cast<int>(
            plot.rect.left() +
            (static_cast<double>(picture.contourFirst + i) - picture.fromSeconds / step) * ratio);
        if (at != column) {
            flush();
            column = at;
            low = high = y;
        } else {
            low = std::min(low, y);
            high = std::max(high, y);
        }
    }
    // The last column is still open when the points run out.
    flush();
    p.drawLines(lines);
    // The labels and the playing line are drawn next with this same painter and expect smoothing.
    p.setRenderHint(QPainter::Antialiasing, true);
}

// Rounds before choosing the sign, so 0.4 and -0.4 both read 0, and 12.6 reads +13.
QString CentsLabel(double cents) {
    const long rounded = std::lround(cents);
    return rounded > 0 ? QStringLiteral("+%1").arg(rounded) : QString::number(rounded);
}

// The box covers the held part of the note, between its slides; the slides are drawn separately up
// to its edges.
QRectF BoxOf(const Plot& plot, const PlayedNote& note) {
    const double centre = CentsBetween(note.centreHz, plot.a4);
    const double left = plot.X(note.onsetSeconds + note.slideIn.seconds);
    // At least 2 pixels wide, even when the slides use up the note. For a note from 1.0 to 1.2 s
    // with slides of 0.15 and 0.1 s, the left edge is at 1.15 and the right would fall at 1.10.
    const double right = std::max(left + 2.0, plot.X(note.endSeconds - note.slideOut.seconds));
    return QRectF(QPointF(left, plot.Y(centre + kBoxHalfCents)),
                  QPointF(right, plot.Y(centre - kBoxHalfCents)));
}

void PaintNoteBox(QPainter& p, const Plot& plot, const PlayedNote& note, bool chosen) {
    const QRectF box = BoxOf(plot, note);
    const bool counted = note.kind == NoteKind::Note;
    const QColor colour = counted ? DeviationColour(note.cents) : kOtherKind;
    // The chosen note is exempt, so its outline can be found at every zoom.
    if (box.width() < kLeastLabelledWidth && !chosen) {
        // A note a few pixels wide in a view of a long take: its colour is all there is room for.
        p.fillRect(box, colour);
        return;
    }
    QColor fill = colour;
    fill.setAlpha(counted ? 110 : 60);
    p.setPen(QPen(colour.darker(130), chosen ? 2.5 : 1.0, counted ? Qt::SolidLine : Qt::DashLine));
    p.setBrush(fill);
    p.drawRoundedRect(box, 3.0, 3.0);
    if (chosen) {
        p.setPen(QPen(kInk, 1.0, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        // A second outline outside the box marks the choice whatever the deviation colour is.
        p.drawRoundedRect(box.adjusted(-3.0, -3.0, 3.0, 3.0), 4.0, 4.0);
    }
    // Slides: from the pitch they began at to the one they reached.
    p.setPen(QPen(colour.darker(120), 2.5, Qt::SolidLine, Qt::RoundCap));
    if (note.slideIn.Exists()) {
        p.drawLine(QPointF(plot.X(note.onsetSeconds), plot.YOfHz(note.slideIn.fromHz)),
                   QPointF(plot.X(note.onsetSeconds + note.slideIn.seconds),
                           plot.YOfHz(note.slideIn.toHz)));
    }
    if (note.slideOut.Exists()) {
        p.drawLine(QPointF(plot.X(note.endSeconds - note.slideOut.seconds),
                           plot.YOfHz(note.slideOut.fromHz)),
                   QPointF(plot.X(note.endSeconds), plot.YOfHz(note.slideOut.toHz)));
    }
}

// The cents and the vibrato's mark of a note, over the contour.
void PaintNoteLabels(QPainter& p, const Plot& plot, const PlayedNote& note) {
    if (note.kind != NoteKind::Note)
        return;
    const QRectF box = BoxOf(plot, note);
    const QColor colour = DeviationColour(note.cents);
    p.setFont(GraphFont(13, 700));
    // The cents on the box when it is wide enough, above it when it is at least a few pixels
    // wide; a view of a long take has no room for them.
    if (box.width() < kLeastLabelledWidth)
        return;
    const QString cents = CentsLabel(note.cents);
    // Measured with the font set above, so the font must be set first.
    const double labelWidth = QFontMetricsF(p.font()).horizontalAdvance(cents) + 4.0;
    QRectF label(box.center().x() - labelWidth / 2.0, box.center().y() - 7.5, labelWidth, 15.0);
    if (box.width() < labelWidth)
        label.moveTop(box.top() - 16.0);
    // Over the contour's swing, on a ground of its own.
    p.setPen(Qt::NoPen);
    p.setBrush(kLabelGround);
    p.drawRoundedRect(label, 3.0, 3.0);
    p.setPen(kInk);
    p.drawText(label, Qt::AlignCenter, cents);
    // A vibrato: a wave over the box, its rate beside it when there is room.
    if (note.vibrato.Exists() && box.width() > 24.0) {
        // When the cents sit above the box they fill the 16 pixels over it, so the wave moves up
        // to 20 to clear them.
        const double top = box.top() - (box.width() < labelWidth ? 20.0 : 6.0);
        QPainterPath wave;
        // One cycle per 14 pixels, from 1 to 12: a box 70 pixels wide shows 5. The wave is a sign
        // for vibrato and its cycles do not count the real ones.
        const double cycles = std::min(12.0, std::max(1.0, box.width() / 14.0));
        const double width = box.width() - 8.0;
        // 48 steps suffice at the limit of 12 cycles: four per cycle, falling on zero, crest, zero
        // and trough.
        for (int i = 0; i <= 48; ++i) {
            const double share = i / 48.0;
            const QPointF point(box.left() + 4.0 + share * width,
                                top - 2.5 * std::sin(2.0 * 3.14159265358979 * cycles * share));
            if (i == 0)
                wave.moveTo(point);
            else
                wave.lineTo(point);
        }
        p.setPen(QPen(colour.darker(140), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        const QString rate = QStringLiteral("%1 Hz").arg(note.vibrato.rateHz, 0, 'f', 1);
        p.setFont(GraphFont(11, 400));
        const double rateWidth = QFontMetricsF(p.font()).horizontalAdvance(rate) + 4.0;
        if (box.width() > rateWidth + 8.0) {
            p.setPen(kInk);
            p.drawText(QRectF(box.left(), top - 17.0, box.width(), 12.0), Qt::AlignCenter, rate);
        }
    }
}

}  // namespace

// Builds the same Plot as PaintTakeReview, so the result is the box as painted, in the coordinates
// of area. It may lie outside the plot for a note out of view.
QRectF NoteBox(const QRectF& area, const ReviewPicture& picture, const PlayedNote& note) {
    return BoxOf({PlotRect(area), picture, picture.reference.FreqOfA4()}, note);
}

// The inverse of Plot::X, also unclamped: an x over the degree labels gives a time before the view
// starts.
double SecondsAt(const QRectF& area, const ReviewPicture& picture, double x) {
    const QRectF plot = PlotRect(area);
    return picture.fromSeconds +
           (x - plot.left()) / plot.width() * (picture.toSeconds - picture.fromSeconds);
}

void PitchRangeOf(const std::vector<PlayedNote>& notes, double a4, double& lowCents,
                  double& highCents) {
    // The held notes set it: a stray short note or glide an octave off would leave the picture
    // mostly empty. Without held notes, every note does.
    auto range = [&](bool heldOnly) {
        // The first pitch found sets both limits, so whatever the caller left in lowCents and
        // highCents has no effect.
        bool any = false;
        for (const PlayedNote& n : notes) {
            if (heldOnly && n.kind != NoteKind::Note)
                continue;
            for (const double hz : {n.centreHz, n.slideIn.fromHz, n.slideOut.toHz}) {
                // A pitch that is not above zero is no pitch and must not stretch the range.
                if (!(hz > 0.0))
                    continue;
                const double cents = CentsBetween(hz, a4);
                lowCents = any ? std::min(lowCents, cents) : cents;
                highCents = any ? std::max(highCents, cents) : cents;
                any = true;
            }
        }
        return any;
    };
    // The second pass runs when the first found no held note. With no pitch at all, the range is
    // an octave either side of A4.
    if (!range(true) && !range(false)) {
        lowCents = -1200.0;
        highCents = 1200.0;
        return;
    }
    // Notes at 0 and 700 cents give a picture from -250 to 950.
    lowCents -= kRangeMarginCents;
    highCents += kRangeMarginCents;
}

void PaintTakeReview(QPainter& p, const QRectF& area, const ReviewPicture& picture) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, kPaper);
    const Plot plot{PlotRect(area), picture, picture.reference.FreqOfA4()};
    PaintDegreeLines(p, plot);
    PaintTimeAxis(p, plot, area);
    // Set after the degree and time labels, which lie outside it. The 20 pixels above leave room
    // for text over the topmost boxes.
    p.setClipRect(plot.rect.adjusted(0.0, -20.0, 0.0, 0.0));
    // Boxes, then the contour over them (a vibrato's swing shows through its box), then what
    // the boxes say.
    auto inView = [&](const PlayedNote& note) {
        // Overlap is enough: a note from 8 to 12 s shows in a view that starts at 10.
        return note.endSeconds >= picture.fromSeconds && note.onsetSeconds <= picture.toSeconds;
    };
    if (picture.notes != nullptr) {
        for (std::size_t i = 0; i < picture.notes->size(); ++i) {
            if (inView((*picture.notes)[i]))
                PaintNoteBox(p, plot, (*picture.notes)[i], picture.chosen == i);
        }
    }
    PaintContour(p, plot);
    if (picture.notes != nullptr) {
        for (const PlayedNote& note : *picture.notes) {
            if (inView(note))
                PaintNoteLabels(p, plot, note);
        }
    }
    if (picture.playingSeconds) {
        const double x = plot.X(*picture.playingSeconds);
        p.setPen(QPen(kPlaying, 1.5));
        p.drawLine(QPointF(x, plot.rect.top()), QPointF(x, plot.rect.bottom()));
    }
    // The message below is laid out in the whole plot and needs no clip.
    p.setClipping(false);
    const bool empty = picture.notes == nullptr || picture.notes->empty();
    // While the analysis runs, its notice keeps to the top right corner so notes already found
    // stay readable. The centred text appears once it has finished without notes.
    if (picture.finding || empty) {
        p.setPen(kInk);
        p.setFont(GraphFont(15, 400));
        p.drawText(
            plot.rect.adjusted(10, 10, -10, -10),
            (picture.finding ? Qt::AlignRight | Qt::AlignTop : Qt::AlignCenter) | Qt::TextWordWrap,
            UiText(picture.finding ? TextId::ReviewFinding : TextId::ReviewNoNotes,
                   picture.language));
    }
    p.restore();
}

}  // namespace tonvara
