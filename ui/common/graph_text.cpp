/*
 * Makes fonts sized by cell height and draws labels on their own background; a cell of 16 gives 16
 * * 0.895 = 14.3, so a pixel size of 14.
 */
#include "ui/common/graph_text.h"

#include <QPainter>
#include <cmath>

namespace tonvara {
namespace {
// Arial's em is 2048 units and its cell (ascent 1854 + descent 434) 2288 units.
constexpr double kEmPerCell = 2048.0 / 2288.0;
}  // namespace

QFont GraphFont(int cellHeight, int weight) {
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(std::lround(cellHeight * kEmPerCell)));
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    return font;
}

void DrawOpaqueText(QPainter& painter, const QRect& rect, int flags, const QString& text,
                    const QColor& textColour, const QColor& background) {
    const int lineFlags = flags | Qt::TextSingleLine;
    // Measured with the same rectangle, flags and font as the drawing below, so the filled box
    // lies under the text; the caller sets the font beforehand.
    const QRect box = painter.boundingRect(rect, lineFlags, text);
    painter.fillRect(box, background);
    painter.setPen(textColour);
    painter.drawText(rect, lineFlags, text);
}

}  // namespace tonvara
