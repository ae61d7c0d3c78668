#include "ui/common/focus_frame.h"

#include <QPainter>
#include <QPen>
#include <QRect>

namespace tonvara {
namespace {

constexpr int kFocusInset = 3;

}  // namespace

void DrawFocusFrame(QPainter& painter, const QRect& item) {
    const QRect frame = item.adjusted(kFocusInset, kFocusInset, -kFocusInset - 1, -kFocusInset - 1);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Black dots on white: seen on a light button face and on the meter's dark one alike.
    painter.setPen(QPen(Qt::white, 0));
    painter.drawRect(frame);
    QPen dots(Qt::black, 0);
    dots.setDashPattern({1.0, 1.0});
    painter.setPen(dots);
    painter.drawRect(frame);
    painter.restore();
}

}  // namespace tonvara
