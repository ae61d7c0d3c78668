/*
 * Draws a laid-out score in numbered notation through a QPainter, together with the marks left by
 * practice: cents off pitch, lag, missed and extra notes, the loop, the current note and the
 * cursor. The entry point paints title, heading and loop tint, then goes bar by bar, handing bar
 * lines, endings, underlines, tuplets, notes and ties to helpers. Positions come from the layout's
 * boxes and sizes are nearly all multiples of its unit, so the layout must have been made from the
 * same score, with bar and note indexes matching. The helpers share one painter and leave its pen,
 * brush and font changed, so a new helper has to set what it uses.
 */
#include "ui/pieces/score_paint.h"

#include <QFontMetricsF>
#include <QPainterPath>
#include <QPolygonF>
#include <cmath>

#include "music/key.h"
#include "ui/practice/practice_paint.h"

namespace tonvara {

namespace {

const QColor kInk(30, 30, 30);
const QColor kMissedInk(150, 150, 150);
const QColor kCross(208, 64, 48);
// The fourth number is the alpha out of 255. The current note's and the loop's washes are
// translucent, so one laid over the other still shows both.
const QColor kCurrent(70, 130, 220, 60);
const QColor kLoop(250, 220, 90, 70);
const QColor kLag(110, 110, 110);
// An ending's bracket line, from the top of its bars' line, in digits.
constexpr double kEndingLineTop = -0.1;

// Rounds to whole pixels and keeps at least 1, because Qt accepts only a pixel size above zero. A
// size of 0.3 would otherwise round to 0.
QFont ScoreFont(double pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

// The length is passed along because a string_view need not end in a nul.
QString KeyText(MusicKey key) {
    const std::string_view name = KeyName(key);
    return "1=" + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

QString TimeText(const TimeSignature& time) {
    return QStringLiteral("%1/%2").arg(time.beats).arg(time.beatUnit);
}

QString TempoText(double bpm) {
    return QStringLiteral("\u2669=%1").arg(bpm, 0, 'g', 4);
}

void Dot(QPainter& p, QPointF centre, double radius) {
    p.drawEllipse(centre, radius, radius);
}

// What changes at a bar, drawn above it: "1=G", "3/4", "♩=90".
QString ChangeText(const Bar& bar, const Bar& before) {
    QStringList changes;
    if (bar.key != before.key) {
        changes << KeyText(bar.key);
    }
    if (!(bar.time == before.time)) {
        changes << TimeText(bar.time);
    }
    if (bar.quarterBpm != before.quarterBpm) {
        changes << TempoText(bar.quarterBpm);
    }
    return changes.join(QStringLiteral("  "));
}

// Neighbouring bars on a line share an edge, so a bar draws its right line and leaves the left one
// out unless it opens a line. The right line is also left out where the next bar's repeat sign
// will stand at the same x. If that bar is on the next line, this line still needs its closing
// stroke.
void PaintBarLines(QPainter& p, const ScoreLayout& layout, const Score& score, int b) {
    const double u = layout.unit;
    const Bar& bar = score.bars[b];
    const QRectF& box = layout.bars[b].box;
    // The digits lie from 1.3 to 2.3 units below the box's top, so strokes from 0.9 to 2.9 reach
    // past them above and below.
    const double top = box.top() + 0.9 * u;
    const double bottom = box.top() + 2.9 * u;
    const double middle = (top + bottom) / 2;
    const bool lineStart = b == 0 || layout.bars[b - 1].line != layout.bars[b].line;
    // A repeat sign stands in the place of the plain line between two bars.
    const bool nextStartsRepeat = b + 1 < static_cast<int>(layout.bars.size()) &&
                                  score.bars[b + 1].repeatStart &&
                                  layout.bars[b + 1].line == layout.bars[b].line;
    p.setPen(QPen(kInk, 0.06 * u));
    // The brush fills the repeat dots. The thick strokes use fillRect and don't depend on it.
    p.setBrush(kInk);
    if (lineStart && !bar.repeatStart) {
        p.drawLine(QPointF(box.left(), top), QPointF(box.left(), bottom));
    }
    if (bar.repeatStart) {
        p.fillRect(QRectF(box.left(), top, 0.16 * u, bottom - top), kInk);
        p.drawLine(QPointF(box.left() + 0.3 * u, top), QPointF(box.left() + 0.3 * u, bottom));
        Dot(p, QPointF(box.left() + 0.5 * u, middle - 0.3 * u), 0.08 * u);
        Dot(p, QPointF(box.left() + 0.5 * u, middle + 0.3 * u), 0.08 * u);
    }
    if (bar.repeatEnd) {
        // Drawn inward from the right edge, as a start sign is from the left. Where one repeat
        // ends and the next begins, the two thick strokes therefore touch without overlapping and
        // the dots face outward into their own bars.
        p.fillRect(QRectF(box.right() - 0.16 * u, top, 0.16 * u, bottom - top), kInk);
        p.drawLine(QPointF(box.right() - 0.3 * u, top), QPointF(box.right() - 0.3 * u, bottom));
        Dot(p, QPointF(box.right() - 0.5 * u, middle - 0.3 * u), 0.08 * u);
        Dot(p, QPointF(box.right() - 0.5 * u, middle + 0.3 * u), 0.08 * u);
    } else if (bar.finalLine) {
        p.fillRect(QRectF(box.right() - 0.16 * u, top, 0.16 * u, bottom - top), kInk);
        p.drawLine(QPointF(box.right() - 0.32 * u, top), QPointF(box.right() - 0.32 * u, bottom));
    } else if (!nextStartsRepeat) {
        p.drawLine(QPointF(box.right(), top), QPointF(box.right(), bottom));
    }
}

// Underline `level` (1, 2, 3) joined over the notes of a beat that have as many.
void PaintUnderlines(QPainter& p, const ScoreLayout& layout, const Bar& bar, int b) {
    const double u = layout.unit;
    p.setPen(QPen(kInk, 0.07 * u, Qt::SolidLine, Qt::FlatCap));
    // Each level is a separate pass that looks for runs of notes with at least that many
    // underlines. An eighth and two sixteenths in one beat get one level 1 line under all three,
    // then a level 2 line under the last two.
    for (int level = 1; level <= 3; ++level) {
        std::size_t i = 0;
        while (i < bar.notes.size()) {
            if (bar.notes[i].shape.underlines < level) {
                ++i;
                continue;
            }
            // The beat is a quarter whatever the time signature, found by whole division of the
            // start tick. A run stops at the next quarter, so notes of two beats are not joined.
            const int beat = bar.notes[i].startTick / kTicksPerQuarter;
            std::size_t last = i;
            while (last + 1 < bar.notes.size() && bar.notes[last + 1].shape.underlines >= level &&
                   bar.notes[last + 1].startTick / kTicksPerQuarter == beat) {
                ++last;
            }
            const QRectF& first = layout.bars[b].notes[i].digit;
            const QRectF& end = layout.bars[b].notes[last].digit;
            const double y = first.bottom() + (0.1 + 0.2 * (level - 1)) * u;
            // The line is lengthened to take in the last note's augmentation dot, which stands to
            // the right of the digit's box.
            const double right = end.right() + (bar.notes[last].shape.dots > 0 ? 0.35 * u : 0.0);
            p.drawLine(QPointF(first.left() - 0.08 * u, y), QPointF(right + 0.08 * u, y));
            // Continues after the run. The run holds at least note i, so the loop moves forward
            // each time.
            i = last + 1;
        }
    }
}

// A tuplet's bracket over its notes with its number in a gap at the middle, clear of their
// octave dots.
void PaintTuplets(QPainter& p, const ScoreLayout& layout, const Bar& bar, int b) {
    const double u = layout.unit;
    const std::vector<NoteCell>& cells = layout.bars[b].notes;
    std::size_t i = 0;
    while (i < bar.notes.size() && i < cells.size()) {
        const int number = bar.notes[i].tuplet;
        if (number == 0) {
            ++i;
            continue;
        }
        std::size_t last = i;
        // The group ends at the note flagged endsTuplet, which keeps two triplets in a row apart
        // although their numbers are equal. Without the flag it ends at a different number or at
        // the bar's end.
        while (!bar.notes[last].endsTuplet && last + 1 < bar.notes.size() &&
               last + 1 < cells.size() && bar.notes[last + 1].tuplet == number) {
            ++last;
        }
        double top = cells[i].digit.top();
        for (std::size_t k = i; k <= last; ++k) {
            // OctaveDots is positive for dots above and negative for dots below, and only those
            // above push the bracket up. With two dots the allowance is 0.12 + 0.27 * 2 = 0.66
            // units, while the upper dot's edge is at 0.2 + 0.27 + 0.085 = 0.555. The highest note
            // of the group sets the height for the whole bracket.
            const int above = std::max(0, bar.notes[k].OctaveDots());
            top = std::min(top, cells[k].digit.top() - (above > 0 ? 0.12 + 0.27 * above : 0.0) * u);
        }
        const double y = top - 0.3 * u;
        const double left = cells[i].digit.left() - 0.05 * u;
        const double right = cells[last].digit.right() + 0.05 * u +
                             (bar.notes[last].shape.dots > 0 ? 0.35 * u : 0.0);
        const QString text = QString::number(number);
        p.setFont(ScoreFont(u * 0.5));
        // Half the gap in the bracket: half the number's width plus 0.1 units of air on each side.
        // The font has to be set first, since the width is measured with the painter's font.
        const double half = QFontMetricsF(p.font()).horizontalAdvance(text) / 2 + 0.1 * u;
        const double middle = (left + right) / 2;
        p.setPen(QPen(kInk, 0.045 * u, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(
            QPolygonF{QPointF(left, y + 0.18 * u), QPointF(left, y), QPointF(middle - half, y)});
        p.drawPolyline(
            QPolygonF{QPointF(middle + half, y), QPointF(right, y), QPointF(right, y + 0.18 * u)});
        p.drawText(QRectF(middle - half, y - 0.35 * u, 2 * half, 0.7 * u), Qt::AlignCenter, text);
        i = last + 1;
    }
}

void PaintNote(QPainter& p, const ScoreLayout& layout, const ScoreNote& note, const NoteCell& cell,
               const NoteMark& mark) {
    const double u = layout.unit;
    const QRectF& digit = cell.digit;
    const QColor ink = mark.state == NoteMark::State::Played   ? DeviationColour(mark.cents)
                       : mark.state == NoteMark::State::Missed ? kMissedInk
                                                               : kInk;
    p.setPen(ink);
    p.setBrush(ink);
    p.setFont(ScoreFont(u * 1.05, mark.state == NoteMark::State::Played));
    // The box is widened equally on opposite sides, which gives the glyph room and keeps it
    // centred on the digit's cell. A rest is written as 0.
    p.drawText(digit.adjusted(-0.3 * u, -0.2 * u, 0.3 * u, 0.2 * u), Qt::AlignCenter,
               QString::number(note.rest ? 0 : note.degree));
    if (note.alteration != 0) {
        p.setFont(ScoreFont(u * 0.75));
        // One sign for each step of alteration, so -2 gives two flats. Aligning right keeps the
        // last sign next to the digit however many there are.
        const QString sign = QString(note.alteration > 0 ? QChar(0x266F) : QChar(0x266D))
                                 .repeated(std::abs(note.alteration));
        p.drawText(QRectF(digit.left() - 0.6 * u, digit.top() - 0.25 * u, 0.6 * u, 0.6 * u),
                   Qt::AlignRight | Qt::AlignVCenter, sign);
    }
    p.setPen(Qt::NoPen);
    const double x = digit.center().x();
    // At most one of this loop and the next one below runs, as the count is negative for dots
    // under the digit.
    for (int k = 0; k < note.OctaveDots(); ++k) {
        Dot(p, QPointF(x, digit.top() - (0.2 + 0.27 * k) * u), 0.085 * u);
    }
    // Underlines lie 0.1, 0.3 and 0.5 units below the digit. With two of them the first dot's
    // centre is at 0.1 + 0.4 + 0.18 = 0.68, clear of the line at 0.3.
    const double below = digit.bottom() + (0.1 + 0.2 * note.shape.underlines + 0.18) * u;
    for (int k = 0; k < -note.OctaveDots(); ++k) {
        Dot(p, QPointF(x, below + 0.27 * k * u), 0.085 * u);
    }
    for (int k = 0; k < note.shape.dots; ++k) {
        Dot(p, QPointF(digit.right() + (0.18 + 0.3 * k) * u, digit.center().y() + 0.05 * u),
            0.08 * u);
    }
    p.setPen(QPen(ink, 0.08 * u, Qt::SolidLine, Qt::FlatCap));
    for (const QRectF& dash : cell.dashes) {
        p.drawLine(QPointF(dash.left(), dash.center().y()),
                   QPointF(dash.right(), dash.center().y()));
    }
    // The cents, or a cross for a note missed, under everything else.
    const double under = below + 0.27 * std::max(0, -note.OctaveDots()) * u + 0.05 * u;
    const QRectF text(digit.center().x() - 1.0 * u, under, 2.0 * u, 0.7 * u);
    if (mark.state == NoteMark::State::Played) {
        p.setPen(ink);
        p.setFont(ScoreFont(u * 0.5, true));
        // Rounded before formatting so that halves go away from zero: 12.5 prints as +13, where
        // formatting alone could give the even neighbour.
        p.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                   QString::asprintf("%+.0f", std::round(mark.cents)));
        // NaN stands for no lag to show. It has to be tested before lround, whose result for NaN
        // is unspecified.
        if (!std::isnan(mark.lagSeconds)) {
            // Milliseconds after the beat (→) or before it (←).
            const long ms = std::lround(mark.lagSeconds * 1000.0);
            p.setPen(kLag);
            p.setFont(ScoreFont(u * 0.4));
            // The arrow carries the sign and the number is the absolute value: -0.035 s reads
            // "←35". Zero takes the right arrow.
            p.drawText(text.translated(0, 0.55 * u), Qt::AlignHCenter | Qt::AlignTop,
                       (ms < 0 ? QStringLiteral("\u2190") : QStringLiteral("\u2192")) +
                           QString::number(std::labs(ms)));
        }
        if (mark.worstOfBar) {
            p.setPen(QPen(ink, 0.05 * u));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(digit.center(), 0.55 * u, 0.62 * u);
        }
    } else if (mark.state == NoteMark::State::Missed) {
        p.setPen(QPen(kCross, 0.07 * u));
        const QPointF c(digit.center().x(), under + 0.25 * u);
        p.drawLine(c + QPointF(-0.18 * u, -0.18 * u), c + QPointF(0.18 * u, 0.18 * u));
        p.drawLine(c + QPointF(-0.18 * u, 0.18 * u), c + QPointF(0.18 * u, -0.18 * u));
    }
    // Outside the state branches, so extra notes show after a missed or unmarked note too.
    if (mark.extrasAfter > 0) {
        // Raised after the note and its dashes, where the notes the score lacks came: "+", "+2".
        const double after = cell.dashes.empty() ? digit.right() : cell.dashes.back().right();
        p.setPen(kCross);
        p.setFont(ScoreFont(u * 0.8, true));
        p.drawText(QRectF(after - 0.02 * u, digit.top() - 0.5 * u, 1.2 * u, 0.8 * u),
                   Qt::AlignLeft | Qt::AlignVCenter,
                   mark.extrasAfter > 1 ? QStringLiteral("+%1").arg(mark.extrasAfter)
                                        : QStringLiteral("+"));
    }
}

// The passes of the ending bar `b` starts ("1.", "1.2."), empty unless it starts one.
QString EndingLabel(const Score& score, int b) {
    const Bar& bar = score.bars[b];
    const bool starts = !bar.endingPasses.empty() &&
                        (b == 0 || score.bars[b - 1].endingPasses != bar.endingPasses ||
                         score.bars[b - 1].repeatEnd);
    QString passes;
    for (const int pass : starts ? bar.endingPasses : std::vector<int>{}) {
        passes += QString::number(pass) + QLatin1Char('.');
    }
    return passes;
}

// Shared by the drawing of the passes and the measuring of their width in PaintScore. With two
// separate fonts the change text could run into the label.
QFont EndingFont(double unit) {
    return ScoreFont(unit * 0.5);
}

// A first or second ending's bracket over its bars: a line from the ending's first bar to its
// last, hooked down at its start with its passes ("1." "1.2."), and at its end when the ending
// repeats. Drawn bar by bar, so one that goes on to the next line goes on there.
void PaintEnding(QPainter& p, const ScoreLayout& layout, const Score& score, int b) {
    const Bar& bar = score.bars[b];
    if (bar.endingPasses.empty()) {
        return;
    }
    const double u = layout.unit;
    const QRectF& box = layout.bars[b].box;
    const QString label = EndingLabel(score, b);
    const bool starts = !label.isEmpty();
    // The order matters: the test for the last bar keeps the next one from being read past the
    // end. A repeat end closes the bracket here just as it opens a new one in EndingLabel.
    const bool ends = bar.repeatEnd || b + 1 == static_cast<int>(score.bars.size()) ||
                      score.bars[b + 1].endingPasses != bar.endingPasses;
    const double y = box.top() + kEndingLineTop * u;
    // The inset of 0.15 units on either side leaves a gap of 0.3 between adjoining endings. Bars
    // inside one ending have no inset, so their pieces meet in a continuous line.
    const double left = box.left() + (starts ? 0.15 * u : 0.0);
    const double right = box.right() - (ends ? 0.15 * u : 0.0);
    p.setPen(QPen(kInk, 0.05 * u, Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawLine(QPointF(left, y), QPointF(right, y));
    const double hook = 0.55 * u;
    if (starts) {
        p.drawLine(QPointF(left, y), QPointF(left, y + hook));
        p.setFont(EndingFont(u));
        p.drawText(QRectF(left + 0.15 * u, y + 0.05 * u, box.width(), 0.6 * u),
                   Qt::AlignLeft | Qt::AlignTop, label);
    }
    if (ends && bar.repeatEnd) {
        p.drawLine(QPointF(right, y), QPointF(right, y + hook));
    }
}

// Arcs from one digit to the next, over the bar line if need be. `to` may be null when no
// following cell exists. The arc then ends at the right edge of `barBox`, as it does when the next
// note is on another line.
void PaintTie(QPainter& p, const ScoreLayout& layout, const QRectF& from, const QRectF* to,
              const QRectF& barBox) {
    const double u = layout.unit;
    const double y = from.top() - 0.15 * u;
    const double start = from.center().x() + 0.1 * u;
    // Digits on one line share their top, while lines are 5.4 units apart, so a difference under 1
    // means the same line.
    const double end =
        to && std::abs(to->top() - from.top()) < 1.0 ? to->center().x() - 0.1 * u : barBox.right();
    QPainterPath arc(QPointF(start, y));
    arc.cubicTo(QPointF(start + 0.3 * (end - start), y - 0.45 * u),
                QPointF(end - 0.3 * (end - start), y - 0.45 * u), QPointF(end, y));
    p.setPen(QPen(kInk, 0.05 * u));
    p.setBrush(Qt::NoBrush);
    p.drawPath(arc);
}

}  // namespace

// Joins key, time and tempo and, if the score has strings, the inner string's degree followed by
// the outer's: degrees 1 and 5 give "15弦".
QString ScoreHeading(const Score& score) {
    QStringList parts{KeyText(score.Key()), TimeText(score.Time()), TempoText(score.QuarterBpm())};
    if (score.strings) {
        parts << QStringLiteral("%1%2\u5f26")
                     .arg(InnerStringDegree(*score.strings))
                     .arg(OuterStringDegree(*score.strings));
    }
    return parts.join(QStringLiteral("   "));
}

// Within a bar the order is from back to front: the current note's wash goes down before the
// digits, so the ink stays on top of it. Marks may cover fewer bars or notes than the score.
void PaintScore(QPainter& p, const ScoreLayout& layout, const Score& score,
                const ScoreMarks& marks) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double u = layout.unit;
    p.setPen(kInk);
    p.setFont(ScoreFont(u * 1.1, true));
    p.drawText(layout.title, Qt::AlignHCenter | Qt::AlignVCenter,
               QString::fromStdString(score.title));
    p.setFont(ScoreFont(u * 0.8));
    p.drawText(layout.heading, Qt::AlignLeft | Qt::AlignVCenter, ScoreHeading(score));

    // The smaller of the two counts bounds the indexes into both the score's and the layout's
    // bars.
    const int barCount = static_cast<int>(std::min(score.bars.size(), layout.bars.size()));
    // A negative loopFirst means no loop. Both ends are included, and the tint is painted for the
    // whole range before any bar, so that it lies under the notes.
    if (marks.loopFirst >= 0) {
        for (int b = marks.loopFirst; b <= marks.loopLast && b < barCount; ++b) {
            const QRectF& box = layout.bars[b].box;
            p.fillRect(QRectF(box.left(), box.top() + 0.5 * u, box.width(), 3.9 * u), kLoop);
        }
    }
    // A long piece is repainted as every note ends: only the bars that show are drawn (what a
    // bar draws stays within a few units of its box).
    const QRectF shown = p.hasClipping() ? p.clipBoundingRect() : QRectF();
    for (int b = 0; b < barCount; ++b) {
        const Bar& bar = score.bars[b];
        const BarCell& cell = layout.bars[b];
        if (!shown.isNull() && !shown.intersects(cell.box.adjusted(-3 * u, -3 * u, 3 * u, 3 * u))) {
            continue;
        }
        // The first bar has none before it to compare with. The heading gives the score's key,
        // time and tempo.
        if (b > 0) {
            const QString change = ChangeText(bar, score.bars[b - 1]);
            if (!change.isEmpty()) {
                // Beside an ending's passes, not over them.
                const QString label = EndingLabel(score, b);
                // The label begins 0.3 units inside the box and the change text at 0.2 + its width
                // + 0.6, which leaves half a unit between them.
                const double after =
                    label.isEmpty()
                        ? 0.0
                        : QFontMetricsF(EndingFont(u)).horizontalAdvance(label) + 0.6 * u;
                p.setPen(kInk);
                p.setFont(ScoreFont(u * 0.55));
                p.drawText(QRectF(cell.box.left() + 0.2 * u + after, cell.box.top() - 0.1 * u,
                                  cell.box.width() + 4 * u, 0.7 * u),
                           Qt::AlignLeft | Qt::AlignTop, change);
            }
        }
        if (b == marks.currentBar && marks.currentNote >= 0 &&
            marks.currentNote < static_cast<int>(cell.notes.size())) {
            const NoteCell& current = cell.notes[marks.currentNote];
            QRectF area = current.digit.adjusted(-0.25 * u, -0.75 * u, 0.25 * u, 0.9 * u);
            // The wash is stretched over the note's dashes, so a held note is marked for its whole
            // length.
            for (const QRectF& dash : current.dashes) {
                area = area.united(dash);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(kCurrent);
            p.drawRoundedRect(area, 0.2 * u, 0.2 * u);
        }
        PaintBarLines(p, layout, score, b);
        PaintEnding(p, layout, score, b);
        PaintUnderlines(p, layout, bar, b);
        PaintTuplets(p, layout, bar, b);
        for (std::size_t n = 0; n < bar.notes.size() && n < cell.notes.size(); ++n) {
            // A note without an entry in the marks gets a default NoteMark, so a score can be
            // drawn with no marks at all.
            const NoteMark mark =
                b < static_cast<int>(marks.notes.size()) && n < marks.notes[b].size()
                    ? marks.notes[b][n]
                    : NoteMark{};
            PaintNote(p, layout, bar.notes[n], cell.notes[n], mark);
            if (bar.notes[n].tiedToNext) {
                // The next note is looked for in this bar, then as the first of the following bar.
                // A null pointer tells PaintTie that there is none to reach.
                const QRectF* next = n + 1 < cell.notes.size() ? &cell.notes[n + 1].digit
                                     : b + 1 < barCount && !layout.bars[b + 1].notes.empty()
                                         ? &layout.bars[b + 1].notes[0].digit
                                         : nullptr;
                PaintTie(p, layout, cell.notes[n].digit, next, cell.box);
            }
        }
        if (b < static_cast<int>(marks.bars.size()) && marks.bars[b].played) {
            const double mean = marks.bars[b].meanAbsCents;
            p.setPen(DeviationColour(mean));
            p.setFont(ScoreFont(u * 0.45));
            // At the bar's top right, clear of its notes and of the key and tempo changes.
            p.drawText(QRectF(cell.box.left() + 0.2 * u, cell.box.top() + 0.05 * u,
                              cell.box.width() - 0.4 * u, 0.55 * u),
                       Qt::AlignRight | Qt::AlignVCenter,
                       QString::fromUtf8("\u2300 %1").arg(mean, 0, 'f', 1));
        }
        if (b == marks.cursorBar) {
            // The pen is 1.0 wide, not a multiple of the unit, so the dotted frame stays thin as
            // the score is enlarged.
            p.setPen(QPen(kInk, 1.0, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(cell.box.adjusted(1, 0.5 * u, -1, -0.2 * u));
        }
    }
    // Gives the caller back the pen, brush, font and render hints saved at the start. Bars skipped
    // as hidden only continue the loop, so this is still reached.
    p.restore();
}

}  // namespace tonvara
