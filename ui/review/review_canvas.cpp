/*
 * Turns Qt's paint, mouse, wheel and key events into calls on the callbacks in actions_. It keeps
 * no view state: each paint, key press and Ctrl+wheel asks for the current picture. The callbacks
 * are called unchecked, so all of them must be set.
 */
#include "review_canvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "ui/common/focus_frame.h"

namespace tonvara {

ReviewCanvas::ReviewCanvas(Actions actions, QWidget* parent)
    : QWidget(parent), actions_(std::move(actions)) {
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 220);
    // Qt no longer clears the background, so the painting must cover the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReviewCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintTakeReview(painter, rect(), actions_.picture());
    if (hasFocus())
        DrawFocusFrame(painter, rect());
}

void ReviewCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        setFocus(Qt::MouseFocusReason);
        actions_.click(event->position());
    }
}

void ReviewCanvas::wheelEvent(QWheelEvent* event) {
    const QPoint turned = event->angleDelta();
    // A usual wheel notch is 120 units, so one notch up gives 1.0 step: with Ctrl a zoom about the
    // time under the pointer, otherwise a scroll of -0.125, an eighth of a view back.
    const double steps = (turned.y() != 0 ? turned.y() : turned.x()) / 120.0;
    if (event->modifiers() & Qt::ControlModifier) {
        actions_.zoom(steps, SecondsAt(rect(), actions_.picture(), event->position().x()));
    } else {
        actions_.scroll(-steps / 8.0);
    }
    event->accept();
}

void ReviewCanvas::keyPressEvent(QKeyEvent* event) {
    const ReviewPicture picture = actions_.picture();
    // Keys have no pointer position, so they zoom about the middle: 15 for a view from 10 to 20
    // seconds.
    const double middle = 0.5 * (picture.fromSeconds + picture.toSeconds);
    switch (event->key()) {
        case Qt::Key_Left:
            actions_.choose(-1);
            break;
        case Qt::Key_Right:
            actions_.choose(1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            actions_.play();
            break;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            actions_.zoom(1.0, middle);
            break;
        case Qt::Key_Minus:
            actions_.zoom(-1.0, middle);
            break;
        case Qt::Key_PageUp:
            actions_.scroll(-0.9);
            break;
        case Qt::Key_PageDown:
            actions_.scroll(0.9);
            break;
        case Qt::Key_Home:
            actions_.scroll(-1e9);
            break;
        case Qt::Key_End:
            actions_.scroll(1e9);
            break;
        default:
            QWidget::keyPressEvent(event);
            // Leaves without accepting, so an unused key can still reach the parent.
            return;
    }
    event->accept();
}

}  // namespace tonvara
