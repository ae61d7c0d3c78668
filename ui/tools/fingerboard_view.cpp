#include "ui/tools/fingerboard_view.h"

#include <QPainter>
#include <optional>

#include "music/open_strings.h"
#include "music/string_mode.h"
#include "training/fingerboard.h"
#include "ui/common/graph_text.h"

namespace tonvara {
namespace {

const QColor kBoard(192, 192, 160);
const QColor kSemitoneLine(128, 128, 128);
const QColor kMarkerPen(255, 0, 0);
const QColor kMarkerFill(128, 255, 255);
constexpr int kMarkerPenWidth = 2;

// A line stops one pixel short of its end point: a string drawn to the bottom edge ends on the
// last row.
void Line(QPainter& painter, int x1, int y1, int x2, int y2) {
    // Only an end beyond its start is pulled back, so a horizontal line keeps its row: from (10,
    // 5) to (30, 5) it covers x = 10 to 29.
    painter.drawLine(x1, y1, x2 - (x2 > x1 ? 1 : 0), y2 - (y2 > y1 ? 1 : 0));
}

}  // namespace

FingerboardView::FingerboardView(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // Every pixel is painted, so nothing needs erasing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void FingerboardView::SetKey(MusicKey key) {
    key_ = key;
    update();
}

void FingerboardView::SetTuning(int openStringOffset) {
    tuning_ = openStringOffset;
    update();
}

void FingerboardView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int w = width();
    const int bottom = height();
    const FingerboardGeometry g = FingerboardGeometryFor(0, bottom);
    const int quarter = w / 4;
    const int threeQuarters = 3 * w / 4;

    painter.fillRect(rect(), kBoard);
    QPen dotted(kSemitoneLine, 1, Qt::DotLine);
    painter.setPen(dotted);
    for (int n = 0; n < kFingerboardPositions; ++n) {
        Line(painter, quarter, g.Y(n), threeQuarters, g.Y(n));
    }
    // Nut and strings: each a white line above or left of a black one.
    painter.setPen(Qt::black);
    Line(painter, quarter, kNutY + 1, threeQuarters, kNutY + 1);
    for (int j = 0; j < 2; ++j) {
        const int x = (w * j) / 2 + quarter + 1;
        Line(painter, x, kNutY + 1, x, bottom);
    }
    painter.setPen(Qt::white);
    Line(painter, quarter, kNutY, threeQuarters, kNutY);
    for (int j = 0; j < 2; ++j) {
        const int x = (w * j) / 2 + quarter - 1;
        Line(painter, x, kNutY, x, bottom);
    }

    const QFont labelFont = GraphFont(2 * g.ry, 700);
    const QFont smallFont = GraphFont(g.rx, 400);
    for (const FingerMarker& marker : FingerboardMarkers(key_, isDown(), tuning_)) {
        const int x = (w * static_cast<int>(marker.string)) / 2 + quarter;
        const QRect box(x - g.rx, g.Y(marker.position) - g.ry, 2 * g.rx, 2 * g.ry);
        painter.setPen(QPen(kMarkerPen, kMarkerPenWidth));
        painter.setBrush(kMarkerFill);
        painter.drawEllipse(box);
        painter.setPen(kMarkerPen);
        painter.setFont(marker.smallText ? smallFont : labelFont);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                         QString::fromStdString(marker.text));
    }
    // The string mode the key makes on these strings, in the corner above the nut.
    const std::optional<StringMode> mode = StringModeOfKey(key_, TunedStrings(tuning_).inner);
    if (mode) {
        const std::string_view name = StringModeName(*mode);
        painter.setPen(Qt::black);
        painter.setFont(GraphFont(kNutY - 4, 700));
        painter.drawText(QRect(0, 0, w, kNutY), Qt::AlignCenter,
                         QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    }
}

}  // namespace tonvara
