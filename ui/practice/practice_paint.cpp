/*
 * Draws the practice pictures with a plain QPainter, so the same code serves a widget and an
 * exported image. The session picture turns a session into one bar per degree with a timeline of
 * its notes below; the history picture plots figures already gathered by day. Both use CentsAxis
 * to map cents to a height, and the session picture takes its cents through the chosen intonation
 * before placing or colouring them. The public painters save the painter first and restore it on
 * every way out, so a caller's pen, brush and font survive.
 */
#include "ui/practice/practice_paint.h"

#include <QDate>
#include <QFont>
#include <QFontMetricsF>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "app/texts/texts.h"
#include "music/degree_slot.h"
#include "practice/profile_view.h"

namespace tonvara {
namespace {

constexpr double kInTuneCents = 5.0;
constexpr double kNearlyCents = 15.0;
constexpr double kSessionRangeCents = 50.0;  // the bars' and the timeline's scale, either side
constexpr double kHistoryRangeCents = 30.0;
constexpr double kMargin = 8.0;

const QColor kInk(40, 40, 40);
const QColor kGrid(220, 220, 220);
const QColor kPaper(255, 255, 255);

// The view carries its own length and need not end in a zero, so the size goes along with the
// pointer.
QString Tr(TextId id, UiLanguage language) {
    const std::string_view text = Text(id, language);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont PictureFont(double pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Sized in pixels, because the offsets around the text are fixed pixels too and a point size
    // would change with the screen's resolution. Qt takes no pixel size below 1, hence the floor.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

// A cents scale: a vertical axis with its grid lines and labels, at the left of `plot`.
struct CentsAxis {
    QRectF plot;
    double range;
    double Y(double cents) const {
        // Cents beyond the scale are held at its edge rather than drawn outside the plot. With a
        // range of 50 and a plot 200 high, +25 lies 50 above the centre, and +80 lies 100 above
        // it, just as +50 does.
        const double clamped = std::clamp(cents, -range, range);
        return plot.center().y() - clamped / range * plot.height() / 2.0;
    }
    void Draw(QPainter& p, double step, const QString& unit) const {
        p.setFont(PictureFont(11));
        // Runs from the bottom of the scale to the top: a range of 50 in steps of 10 gives 11
        // lines. The small allowance keeps rounding from dropping the top line. The zero line is
        // found by exact comparison, which holds for the whole-number steps used here.
        for (double c = -range; c <= range + 1e-9; c += step) {
            p.setPen(QPen(c == 0.0 ? QColor(150, 150, 150) : kGrid, c == 0.0 ? 1.5 : 1.0));
            p.drawLine(QPointF(plot.left(), Y(c)), QPointF(plot.right(), Y(c)));
            p.setPen(kInk);
            // The numbers and the turned unit text stand up to 56 pixels left of the plot, which
            // is why the callers inset their plots by 60.
            p.drawText(QRectF(plot.left() - 46, Y(c) - 8, 40, 16),
                       Qt::AlignRight | Qt::AlignVCenter, (c > 0 ? "+" : "") + QString::number(c));
        }
        p.save();
        // The origin moves to the middle of the axis before the turn, so the text is centred on
        // the axis and reads upwards. The restore undoes both for whatever is drawn next.
        p.translate(plot.left() - 56, plot.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-60, 0, 120, 14), Qt::AlignCenter, unit);
        p.restore();
    }
};

// The eight colours the history tells the degrees of the scale apart by, #/b ones in grey.
QColor StepColour(int step) {
    // Indexed directly by the step in semitones, so a step must be from 0 to 11.
    static const QColor kColours[] = {
        QColor(200, 40, 40),   QColor(160, 160, 160), QColor(230, 130, 20),  QColor(160, 160, 160),
        QColor(190, 170, 0),   QColor(40, 150, 60),   QColor(160, 160, 160), QColor(30, 150, 170),
        QColor(160, 160, 160), QColor(40, 80, 200),   QColor(160, 160, 160), QColor(140, 60, 180)};
    return kColours[step];
}

void Caption(QPainter& p, const QRectF& area, const QString& text) {
    p.setPen(kInk);
    p.setFont(PictureFont(13, true));
    p.drawText(area, Qt::AlignLeft | Qt::AlignTop, text);
}

void PaintBars(QPainter& p, const QRectF& area, const std::vector<DegreeBar>& bars,
               UiLanguage language) {
    const CentsAxis axis{area.adjusted(60, 6, -kMargin, -40), kSessionRangeCents};
    axis.Draw(p, 10.0, Tr(TextId::PracticeCents, language));
    // Each bar stands in the middle of an equal column and takes half of it, up to 48 pixels. A
    // plot 600 wide with 12 bars has columns of 50 and bars of 25; with 5 bars the columns are 120
    // and the bars stop at 48.
    const double column = axis.plot.width() / static_cast<double>(bars.size());
    const double barWidth = std::min(48.0, column * 0.5);
    int i = 0;
    for (const DegreeBar& bar : bars) {
        const double x = axis.plot.left() + column * (i++ + 0.5);
        const double mean = bar.meanCents;
        const QColor colour = DeviationColour(mean);
        // Heights grow downwards and a mean may lie on either side of zero, so the two ends are
        // sorted first. The minimum of 2 pixels keeps a mean of zero visible.
        const double top = std::min(axis.Y(0.0), axis.Y(mean));
        const double bottom = std::max(axis.Y(0.0), axis.Y(mean));
        p.fillRect(QRectF(x - barWidth / 2, top, barWidth, std::max(bottom - top, 2.0)), colour);
        // The spread: mean plus and minus one standard deviation.
        const double sd = bar.sdCents;
        p.setPen(QPen(kInk, 1.5));
        p.drawLine(QPointF(x, axis.Y(mean - sd)), QPointF(x, axis.Y(mean + sd)));
        for (const double c : {mean - sd, mean + sd})
            p.drawLine(QPointF(x - barWidth / 4, axis.Y(c)), QPointF(x + barWidth / 4, axis.Y(c)));
        p.setFont(PictureFont(11));
        // The number goes beyond the end of the spread line, above it for a mean of zero or more
        // and below it for a negative one, so the two don't overlap. It is the mean itself: a mean
        // of 62.3 has a bar that stops at 50 but still reads +62.3.
        const double labelY = mean >= 0 ? axis.Y(mean + sd) - 16 : axis.Y(mean - sd) + 2;
        p.drawText(QRectF(x - column / 2, labelY, column, 14), Qt::AlignCenter,
                   (mean > 0 ? "+" : "") + QString::number(mean, 'f', 1));
        p.setFont(PictureFont(15, true));
        p.drawText(QRectF(x - column / 2, axis.plot.bottom() + 4, column, 18), Qt::AlignCenter,
                   bar.label);
        p.setFont(PictureFont(11));
        p.drawText(QRectF(x - column / 2, axis.plot.bottom() + 22, column, 14), Qt::AlignCenter,
                   QStringLiteral("n=%1").arg(bar.count));
    }
}

void PaintTimeline(QPainter& p, const QRectF& area, const PracticeSession& session,
                   UiLanguage language, const IntonationProfile& shownIn) {
    Caption(p, area.adjusted(60, 0, 0, 0), Tr(TextId::PracticeTimeline, language));
    const CentsAxis axis{area.adjusted(60, 24, -kMargin, -18), kSessionRangeCents};
    axis.Draw(p, 25.0, Tr(TextId::PracticeCents, language));
    const std::vector<NoteEvent>& notes = session.Notes();
    // Needs at least one note, which PaintSession checks before it comes here. The span runs from
    // the start of the first note to the end of the last and is at least one second, so the
    // division in x never meets zero. A lone note of 0.4 seconds fills 40% of the width.
    const double first = notes.front().startSeconds;
    const double last = std::max(notes.back().startSeconds + notes.back().seconds, first + 1.0);
    auto x = [&](double t) {
        return axis.plot.left() + (t - first) / (last - first) * axis.plot.width();
    };
    const DegreeReference view = ViewReference(session.Setup().reference, shownIn);
    for (const NoteEvent& e : notes) {
        // The stored cents are read anew in the chosen intonation, so choosing another one can
        // move a note and change its colour.
        const double cents = InView(view, e.equalCents, e.slot);
        p.setPen(QPen(DeviationColour(cents), 4.0, Qt::SolidLine, Qt::FlatCap));
        const double y = axis.Y(cents);
        p.drawLine(QPointF(x(e.startSeconds), y),
                   QPointF(std::max(x(e.startSeconds + e.seconds), x(e.startSeconds) + 2.0), y));
    }
    p.setPen(kInk);
    p.setFont(PictureFont(11));
    const double minutes = (last - first) / 60.0;
    p.drawText(QRectF(axis.plot.left(), axis.plot.bottom() + 2, axis.plot.width(), 14),
               Qt::AlignRight, QStringLiteral("%1 min").arg(minutes, 0, 'f', 1));
}

}  // namespace

QColor DeviationColour(double cents) {
    // The sign doesn't matter and both limits belong to the better colour: -5 is green, 5.1 and 15
    // are amber, 15.1 is red.
    const double off = std::abs(cents);
    if (off <= kInTuneCents)
        return QColor(46, 157, 74);
    if (off <= kNearlyCents)
        return QColor(224, 160, 32);
    return QColor(208, 64, 48);
}

QString DegreeLabel(int step, Notation notation) {
    // The name is that of the written degree; the sign of the alteration puts "#" or "b" in front
    // of it, and zero puts nothing.
    const std::string_view name = DegreeName(WrittenDegree(step), notation);
    const int alteration = Alteration(step);
    const QString prefix = alteration > 0 ? "#" : alteration < 0 ? "b" : "";
    return prefix + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

std::vector<DegreeBar> SessionBars(const PracticeSession& session, Notation notation,
                                   const IntonationProfile& shownIn) {
    std::vector<DegreeBar> bars;
    // Notes of one step in different octaves share a bar. The mean is moved into the chosen
    // intonation, but the deviation is taken as it is, since moving all values alike leaves their
    // spread unchanged.
    const DegreeReference view = ViewReference(session.Setup().reference, shownIn);
    // A step's reference is moved alike in every octave.
    for (const auto& [step, stats] : DegreesByStep(session.Degrees()))
        bars.push_back({step, DegreeLabel(step, notation), stats.Count(),
                        InView(view, stats.MeanCents(), {.step = step}), stats.SdCents()});
    return bars;
}

void PaintSession(QPainter& p, const QRectF& area, const PracticeSession* session,
                  Notation notation, UiLanguage language, const IntonationProfile& shownIn) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, kPaper);
    // A null session and one without notes get the same message. This also guards PaintTimeline,
    // which reads the first and last note unasked.
    if (session == nullptr || session->Notes().empty()) {
        p.setPen(kInk);
        p.setFont(PictureFont(15));
        p.drawText(area.adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap,
                   Tr(TextId::PracticeNoNotes, language));
        p.restore();
        return;
    }
    // With an area 400 high, the bars take 8 to 248 and the timeline 256 to 392, which leaves a
    // margin of 8 at the bottom.
    const QRectF bars(area.left(), area.top() + kMargin, area.width(), area.height() * 0.6);
    const QRectF timeline(area.left(), bars.bottom() + kMargin, area.width(),
                          area.bottom() - bars.bottom() - 2 * kMargin);
    PaintBars(p, bars, SessionBars(*session, notation, shownIn), language);
    PaintTimeline(p, timeline, *session, language, shownIn);
    p.restore();
}

void PaintHistory(QPainter& p, const QRectF& area, const std::vector<DayFigures>& days,
                  std::int64_t firstDay, std::int64_t lastDay, Notation notation,
                  UiLanguage language) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, kPaper);
    if (days.empty()) {
        p.setPen(kInk);
        p.setFont(PictureFont(15));
        p.drawText(area, Qt::AlignCenter, Tr(TextId::PracticeNoHistory, language));
        p.restore();
        return;
    }
    // The legend: the degrees of the scale, the daily mean and the training average.
    const QRectF legend(area.left() + 60, area.top() + kMargin, area.width() - 70, 20);
    p.setFont(PictureFont(12));
    // The legend is laid out from left to right: lx is where the next entry starts and moves on by
    // the measured width of each text, so longer names in another language push the rest along.
    double lx = legend.left();
    for (const int step : kMajorSteps) {
        p.setPen(QPen(StepColour(step), 2.5));
        p.drawLine(QPointF(lx, legend.center().y()), QPointF(lx + 16, legend.center().y()));
        p.setPen(kInk);
        const QString label = DegreeLabel(step, notation);
        p.drawText(QPointF(lx + 20, legend.center().y() + 5), label);
        lx += 28 + QFontMetricsF(p.font()).horizontalAdvance(label);
    }
    lx += 8;
    p.setPen(QPen(kInk, 4.0));
    p.drawLine(QPointF(lx, legend.center().y()), QPointF(lx + 22, legend.center().y()));
    p.drawText(QPointF(lx + 28, legend.center().y() + 5), Tr(TextId::PracticeDailyMean, language));
    lx += 40 + QFontMetricsF(p.font()).horizontalAdvance(Tr(TextId::PracticeDailyMean, language));
    // Used for the legend and for the days. fillPath and strokePath take their own brush and pen,
    // so the painter's current ones stay as they were.
    auto diamond = [&p](QPointF at, double r) {
        QPainterPath path;
        path.moveTo(at.x(), at.y() - r);
        path.lineTo(at.x() + r, at.y());
        path.lineTo(at.x(), at.y() + r);
        path.lineTo(at.x() - r, at.y());
        path.closeSubpath();
        p.fillPath(path, Qt::white);
        p.strokePath(path, QPen(kInk, 2.0));
    };
    diamond(QPointF(lx + 6, legend.center().y()), 6);
    p.setPen(kInk);
    p.drawText(QPointF(lx + 18, legend.center().y() + 5),
               Tr(TextId::PracticeTrainingMean, language));

    const CentsAxis axis{area.adjusted(60, 40, -kMargin - 20, -30), kHistoryRangeCents};
    axis.Draw(p, 10.0, Tr(TextId::PracticeCents, language));
    // The first day lies on the left edge and the last on the right. A view of a single day would
    // have a span of zero, so at least 1 is used and that day falls on the left edge.
    const double span = std::max<double>(1.0, static_cast<double>(lastDay - firstDay));
    auto x = [&](std::int64_t day) {
        return axis.plot.left() + static_cast<double>(day - firstDay) / span * axis.plot.width();
    };
    // A label each week, at the days of the last one.
    p.setFont(PictureFont(11));
    // Counts back from the last day, so that day has a label whatever the length of the view. A
    // view of 28 days is labelled at the last day and 7, 14 and 21 days before it.
    for (std::int64_t day = lastDay; day >= firstDay; day -= 7) {
        p.setPen(kGrid);
        p.drawLine(QPointF(x(day), axis.plot.top()), QPointF(x(day), axis.plot.bottom()));
        p.setPen(kInk);
        p.drawText(QRectF(x(day) - 30, axis.plot.bottom() + 4, 60, 14), Qt::AlignCenter,
                   QDate::fromJulianDay(day).toString("M/d"));
    }
    for (const int step : kMajorSteps) {
        QPainterPath line;
        bool started = false;
        for (const DayFigures& d : days) {
            // A day without this degree, or outside the view, is passed over and the line joins
            // the days on either side of it. This relies on the days coming in order.
            const auto found = d.meanByStep.find(step);
            if (found == d.meanByStep.end() || d.day < firstDay || d.day > lastDay)
                continue;
            const QPointF at(x(d.day), axis.Y(found->second));
            // The first point must be a move: a path that begins with lineTo starts at the origin.
            started ? line.lineTo(at) : line.moveTo(at);
            started = true;
            p.setPen(QPen(StepColour(step), 1.0));
            p.setBrush(StepColour(step));
            p.drawEllipse(at, 2.5, 2.5);
        }
        // drawPath fills as well as strokes, so with the dots' brush still set the area under the
        // line would be coloured in.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(StepColour(step), 1.5));
        p.drawPath(line);
    }
    // A dot on each day as well as the line, so that a first day of practice has its mean too.
    QPainterPath mean;
    bool started = false;
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    for (const DayFigures& d : days) {
        if (!d.meanAbsCents || d.day < firstDay || d.day > lastDay)
            continue;
        const QPointF at(x(d.day), axis.Y(*d.meanAbsCents));
        started ? mean.lineTo(at) : mean.moveTo(at);
        started = true;
        p.drawEllipse(at, 3.5, 3.5);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 3.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(mean);
    // Drawn last, so the diamonds lie on top of the lines and dots.
    for (const DayFigures& d : days) {
        if (d.trainingCents && d.day >= firstDay && d.day <= lastDay)
            diamond(QPointF(x(d.day), axis.Y(*d.trainingCents)), 5);
    }
    p.restore();
}

void PaintPictureCaption(QPainter& p, const QRectF& area, const QString& caption) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, kPaper);
    p.setPen(kGrid);
    // Half a pixel up from the edge, so the line falls on the last row of the band and isn't cut
    // off by its border.
    p.drawLine(QPointF(area.left(), area.bottom() - 0.5),
               QPointF(area.right(), area.bottom() - 0.5));
    p.setPen(kInk);
    p.setFont(PictureFont(13));
    const QRectF line = area.adjusted(10, 0, -10, 0);
    // The font has to be set before this, because the text is measured with the painter's font to
    // find where it must be shortened.
    p.drawText(line, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(caption, Qt::ElideRight, line.width()));
    p.restore();
}

}  // namespace tonvara
