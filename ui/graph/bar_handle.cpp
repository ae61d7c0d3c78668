/*
 * Draws a small tab with a chevron and lets the keyboard press it. Tab gives it the focus, and
 * Enter, Return or the base class's own keys click it, so whoever connects to the button's signals
 * hears of it. Mouse events pass through to the widget beneath.
 */
#include "ui/graph/bar_handle.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include "ui/common/focus_frame.h"

namespace tonvara {
namespace {

constexpr int kWidth = 44;
constexpr int kHeight = 10;
const QColor kTab(208, 216, 240);
const QColor kEdge(120, 130, 170);
const QColor kChevron(40, 60, 160);

}  // namespace

BarHandle::BarHandle(QWidget* parent) : QAbstractButton(parent) {
    setObjectName("barHandle");
    setFocusPolicy(Qt::TabFocus);
    // Without this the handle would take clicks and moves meant for its parent; it also means
    // clicked() comes only from keys or code.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setCursor(Qt::ArrowCursor);
    resize(sizeHint());
}

QSize BarHandle::sizeHint() const {
    return {kWidth, kHeight};
}

void BarHandle::keyPressEvent(QKeyEvent* event) {
    // Enter too, as the panel's picture buttons take it.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        click();
        // Returning without the base class leaves the event accepted, so the parent does not see
        // the key as well.
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void BarHandle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, true);
    // A tab hanging from the top edge, a chevron pointing down into the graph.
    QPainterPath tab;
    // At 44 x 10 this spans 0.5 to 43.5 across and -4 to 9.5 down. The rounded top corners fall
    // outside the widget and are clipped, and the half pixels set the one-pixel edge on whole
    // pixels.
    const QRectF r = QRectF(rect()).adjusted(0.5, -4.0, -0.5, -0.5);
    tab.addRoundedRect(r, 4.0, 4.0);
    p.fillPath(tab, kTab);
    p.setPen(QPen(kEdge, 1.0));
    p.drawPath(tab);
    const QPointF centre(width() / 2.0, height() / 2.0);
    p.setPen(QPen(kChevron, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Around the centre (22, 5) the chevron runs (17, 3), (22, 7), (27, 3).
    p.drawPolyline(QPolygonF(
        {centre + QPointF(-5.0, -2.0), centre + QPointF(0.0, 2.0), centre + QPointF(5.0, -2.0)}));
    p.setRenderHint(QPainter::Antialiasing, false);
    if (hasFocus())
        DrawFocusFrame(p, rect().adjusted(-2, -2, 2, 2));
}

}  // namespace tonvara
