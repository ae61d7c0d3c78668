#include "ui/pieces/score_layout.h"

#include <algorithm>

namespace tonvara {

namespace {

// In units of the digits' size.
constexpr double kMargin = 1.0;
constexpr double kTitleHeight = 2.0;
constexpr double kHeadingHeight = 1.8;
// A line holds two octave dots above the digit, the digit, three underlines and two dots
// below, and the cents under them.
constexpr double kLineHeight = 5.4;
constexpr double kDigitTop = 1.3;  // from the line's top
constexpr double kDigitWidth = 0.75;
constexpr double kBarPadding = 0.7;  // inside each bar line
// A note's cell by its underlines: a quarter's, an eighth's, a sixteenth's, a 32nd's.
constexpr double kCellWidth[] = {1.8, 1.25, 1.0, 0.95};
constexpr double kAccidentalWidth = 0.45;
constexpr double kDotWidth = 0.35;

double CellWidth(const ScoreNote& note) {
    return kCellWidth[std::clamp(note.shape.underlines, 0, 3)] +
           (note.alteration != 0 ? kAccidentalWidth : 0.0) + note.shape.dots * kDotWidth;
}

}  // namespace

ScoreLayout LayOutScore(const Score& score, double width, double unit) {
    ScoreLayout layout;
    layout.unit = unit;
    const double left = kMargin * unit;
    const double right = std::max(left + 8 * unit, width - kMargin * unit);
    double y = kMargin * unit;
    layout.title = QRectF(left, y, right - left, kTitleHeight * unit);
    y += kTitleHeight * unit;
    layout.heading = QRectF(left, y, right - left, kHeadingHeight * unit);
    y += kHeadingHeight * unit;

    double x = left;
    int line = 0;
    for (const Bar& bar : score.bars) {
        BarCell cell;
        double barWidth = 2 * kBarPadding * unit;
        for (const ScoreNote& note : bar.notes) {
            barWidth += (CellWidth(note) + note.shape.dashes * kCellWidth[0]) * unit;
        }
        // A bar goes to the next line when it does not fit, unless it is the line's first.
        if (x > left && x + barWidth > right) {
            x = left;
            y += kLineHeight * unit;
            ++line;
        }
        cell.line = line;
        cell.box = QRectF(x, y, barWidth, kLineHeight * unit);
        double noteX = x + kBarPadding * unit;
        const double digitTop = y + kDigitTop * unit;
        for (const ScoreNote& note : bar.notes) {
            NoteCell noteCell;
            const double own = CellWidth(note) * unit;
            const double accidental = note.alteration != 0 ? kAccidentalWidth * unit : 0.0;
            noteCell.digit = QRectF(
                noteX + accidental +
                    (own - accidental - note.shape.dots * kDotWidth * unit - kDigitWidth * unit) /
                        2,
                digitTop, kDigitWidth * unit, unit);
            noteX += own;
            for (int d = 0; d < note.shape.dashes; ++d) {
                const double dash = kCellWidth[0] * unit;
                noteCell.dashes.push_back(QRectF(noteX + (dash - kDigitWidth * unit) / 2, digitTop,
                                                 kDigitWidth * unit, unit));
                noteX += dash;
            }
            cell.notes.push_back(std::move(noteCell));
        }
        x += barWidth;
        layout.bars.push_back(std::move(cell));
    }
    layout.height = y + kLineHeight * unit + kMargin * unit;
    return layout;
}

int BarAt(const ScoreLayout& layout, QPointF point) {
    for (std::size_t i = 0; i < layout.bars.size(); ++i) {
        if (layout.bars[i].box.contains(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace tonvara
