/*
 * Draws the history of a piece into a rectangle of any painter: a plot of its runs by day above, a
 * list of its weakest bars below, or a single message when there are no runs. PaintPieceHistory
 * clears the area, divides it and hands each part to a helper. Both helpers measure deviation
 * against the same range in cents and take their colours from DeviationColour, so a length and a
 * colour mean the same in either half. The helpers leave pen, font and brush changed, and the
 * outer save and restore undo that for the caller.
 */
#include "ui/practice/piece_history_paint.h"

#include <QDate>
#include <algorithm>
#include <cmath>

#include "history/piece_figures.h"
#include "ui/common/ui_text.h"
#include "ui/practice/practice_paint.h"

namespace tonvara {

namespace {

const QColor kInk(40, 40, 40);
const QColor kGrid(220, 220, 220);
const QColor kMissed(150, 150, 150);
constexpr double kMargin = 12.0;
// Top of the deviation scale in both halves. Larger values are drawn at this limit, but their
// colour and printed figure still come from the real value.
constexpr double kRangeCents = 30.0;

// Sized in pixels rather than points, so text keeps its proportion to the fixed pixel offsets used
// here whatever the device's resolution.
QFont Font(double pixels, bool bold = false) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(std::lround(pixels)));
    font.setBold(bold);
    return font;
}

void PaintRuns(QPainter& p, const QRectF& area, const std::vector<StoredPieceRun>& runs,
               std::int64_t firstDay, std::int64_t lastDay,
               const std::function<std::int64_t(std::int64_t)>& dayOf, UiLanguage language) {
    p.setPen(kInk);
    p.setFont(Font(13, true));
    p.drawText(QRectF(area.left(), area.top(), area.width(), 18), Qt::AlignLeft,
               UiText(TextId::PracticePieceRuns, language));
    // Leaves room for the cents labels on the left, the heading above and the dates below.
    const QRectF plot = area.adjusted(50, 26, -kMargin, -22);
    p.setFont(Font(11));
    // The small tolerance keeps the topmost line, at 30, from being lost to rounding.
    for (double c = 0.0; c <= kRangeCents + 1e-9; c += 10.0) {
        const double y = plot.bottom() - c / kRangeCents * plot.height();
        p.setPen(kGrid);
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        p.setPen(kInk);
        p.drawText(QRectF(plot.left() - 48, y - 7, 44, 14), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(c, 'f', 0));
    }
    p.save();
    // Moving the origin before turning makes the label rotate about its own centre, reading
    // upwards beside the middle of the plot.
    p.translate(area.left() + 8, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-60, -8, 120, 16), Qt::AlignCenter, UiText(TextId::PracticeCents, language));
    p.restore();
    // At least 1, so that a range of a single day does not divide by zero; that day then falls on
    // the left edge.
    const double span = std::max<double>(1.0, static_cast<double>(lastDay - firstDay));
    auto x = [&](std::int64_t day) {
        return plot.left() + static_cast<double>(day - firstDay) / span * plot.width();
    };
    // Weeks are counted back from the last day, so the newest date has a line and label even when
    // the range is not a whole number of weeks.
    for (std::int64_t day = lastDay; day >= firstDay; day -= 7) {
        p.setPen(kGrid);
        p.drawLine(QPointF(x(day), plot.top()), QPointF(x(day), plot.bottom()));
        p.setPen(kInk);
        p.drawText(QRectF(x(day) - 30, plot.bottom() + 4, 60, 14), Qt::AlignCenter,
                   QDate::fromJulianDay(day).toString("M/d"));
    }
    // Runs of one day stand side by side about it.
    std::int64_t day = 0;
    int ofDay = 0;
    for (const StoredPieceRun& run : runs) {
        const std::int64_t its = dayOf(run.record.startedMs);
        // Compares with the previous run only, so runs of one day must be neighbours in the list,
        // as they are when sorted by time.
        ofDay = its == day ? ofDay + 1 : 0;
        day = its;
        const RunFigures figures = FiguresOfRun(run.record);
        // Successive runs of a day are shifted by -10, -5, 0, 5 and 10 pixels; a sixth starts
        // again at -10, over the first. The day range only sets the scale and filters nothing, so
        // a run from before firstDay would land left of the plot.
        const double cx = x(its) + (ofDay % 5) * 5.0 - 10.0;
        // With 18 notes played and 6 missed the share is 0.25, and the bar takes 0.25 * 0.3, or
        // 7.5 percent, of the plot's height. The lower bound of 1 covers a run without notes.
        const double share =
            static_cast<double>(figures.missed) / std::max(1, figures.played + figures.missed);
        p.fillRect(QRectF(cx - 2, plot.bottom() - share * plot.height() * 0.3, 4,
                          share * plot.height() * 0.3),
                   kMissed);
        // A run with nothing played has no mean to show, so only its missed bar appears. The dot
        // comes after that bar and stays visible where they overlap.
        if (figures.played > 0) {
            const double y = plot.bottom() - std::min(figures.meanAbsCents, kRangeCents) /
                                                 kRangeCents * plot.height();
            p.setPen(QPen(kInk, 1.0));
            p.setBrush(DeviationColour(figures.meanAbsCents));
            p.drawEllipse(QPointF(cx, y), 4.5, 4.5);
        }
    }
}

void PaintWeakestBars(QPainter& p, const QRectF& area, const std::vector<StoredPieceRun>& runs,
                      UiLanguage language) {
    p.setPen(kInk);
    p.setFont(Font(13, true));
    p.drawText(QRectF(area.left(), area.top(), area.width(), 18), Qt::AlignLeft,
               UiText(TextId::PracticeWeakestBars, language));
    const std::vector<BarStanding> weakest = WeakestBars(runs, kWeakestBarsShown);
    // Divided by the full number of rows even when fewer bars come back, so the row height does
    // not depend on how many there are. An area 150 high gives (150 - 24) / 6 = 21.
    const double rowHeight = std::min(26.0, (area.height() - 24) / kWeakestBarsShown);
    const double left = area.left() + 60;
    const double width = area.width() * 0.6;
    p.setFont(Font(12));
    for (std::size_t i = 0; i < weakest.size(); ++i) {
        const BarStanding& bar = weakest[i];
        const double y = area.top() + 24 + i * rowHeight;
        p.setPen(kInk);
        p.drawText(QRectF(area.left(), y, 54, rowHeight - 4), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("%1").arg(bar.bar));
        const double length = std::min(bar.meanAbsCents, kRangeCents) / kRangeCents * width;
        // At least one pixel long, so a bar with no deviation still leaves a mark.
        p.fillRect(QRectF(left, y + 3, std::max(1.0, length), rowHeight - 10),
                   DeviationColour(bar.meanAbsCents));
        QString said = QStringLiteral("%1").arg(bar.meanAbsCents, 0, 'f', 1);
        // The missed notes are given out of all the bar's notes: 5 played and 2 missed reads 2/7.
        if (bar.missed > 0) {
            said += QStringLiteral("   %1 %2/%3")
                        .arg(UiText(TextId::PracticeMissedNotes, language))
                        .arg(bar.missed)
                        .arg(bar.played + bar.missed);
        }
        p.drawText(QRectF(left + length + 8, y, area.right() - left - length - 8, rowHeight - 4),
                   Qt::AlignLeft | Qt::AlignVCenter, said);
    }
}

}  // namespace

void PaintPieceHistory(QPainter& p, const QRectF& area, const std::vector<StoredPieceRun>& runs,
                       std::int64_t firstDay, std::int64_t lastDay,
                       const std::function<std::int64_t(std::int64_t)>& dayOf,
                       UiLanguage language) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, Qt::white);
    if (runs.empty()) {
        p.setPen(kInk);
        p.setFont(Font(15));
        p.drawText(area.adjusted(20, 0, -20, 0), Qt::AlignCenter | Qt::TextWordWrap,
                   UiText(TextId::PracticeNoPieces, language));
        // The early return needs its own restore to match the save above.
        p.restore();
        return;
    }
    const QRectF inner = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    // An inner height of 400 gives the runs 220, then a gap of 10 and 170 for the weakest bars.
    const double split = inner.top() + inner.height() * 0.55;
    PaintRuns(p, QRectF(inner.left(), inner.top(), inner.width(), split - inner.top()), runs,
              firstDay, lastDay, dayOf, language);
    PaintWeakestBars(p,
                     QRectF(inner.left(), split + 10, inner.width(), inner.bottom() - split - 10),
                     runs, language);
    p.restore();
}

}  // namespace tonvara
