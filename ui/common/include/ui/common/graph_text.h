#pragma once
// Text drawing shared by the scale layer and the hover box. UI thread only.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace tonvara {

// "Arial" (a metric twin where Arial is missing) whose cell, ascent plus descent, is
// cellHeight pixels. weight: 400 normal, 700 bold.
QFont GraphFont(int cellHeight, int weight);

// Draws text on one line in rect, aligned by flags (Qt::Alignment), over a box of the
// background colour as large as the text itself: each label blanks the grid only behind its
// own text, not across the whole rectangle.
void DrawOpaqueText(QPainter& painter, const QRect& rect, int flags, const QString& text,
                    const QColor& textColour, const QColor& background);

}  // namespace tonvara
