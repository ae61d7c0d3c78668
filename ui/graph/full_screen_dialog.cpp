#include "ui/full_screen_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace tonvara {

QImage StretchCanvasPart(const QImage& canvas, QRect part, QSize target, qreal targetRatio) {
    if (target.isEmpty()) {
        return {};
    }
    const QSize targetPixels = (QSizeF(target) * targetRatio).toSize();
    QImage stretched;
    if (part.isEmpty()) {
        stretched = QImage(targetPixels, QImage::Format_RGB32);
        stretched.fill(Qt::white);
    } else {
        // The canvas has nothing beyond its edges (a view taller than the canvas asks for rows
        // below it); those parts show the canvas background, white, so the stretch stays exact.
        // The piece keeps every device pixel the canvas has.
        const qreal canvasRatio = canvas.devicePixelRatio();
        QImage piece((QSizeF(part.size()) * canvasRatio).toSize(), QImage::Format_RGB32);
        piece.setDevicePixelRatio(canvasRatio);
        piece.fill(Qt::white);
        const QRect inside = part & QRect(QPoint(0, 0), canvas.deviceIndependentSize().toSize());
        if (!inside.isEmpty()) {
            QPainter painter(&piece);
            painter.drawImage(inside.topLeft() - part.topLeft(), canvas,
                              QRectF(QPointF(inside.topLeft()) * canvasRatio,
                                     QSizeF(inside.size()) * canvasRatio));
        }
        // Smooth scaling averages neighbouring pixels when shrinking and interpolates when
        // enlarging; the aspect ratio is deliberately not kept.
        stretched = piece.scaled(targetPixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    stretched.setDevicePixelRatio(targetRatio);
    return stretched;
}

FullScreenDialog::FullScreenDialog(const QImage& source, QRect sourceRect, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      source_(source),
      sourceRect_(sourceRect) {
    setObjectName("fullScreenView");
    // Every paint covers the whole client area, so there is nothing to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Maximised over the work area of the screen the graph is on; the geometry is set as
    // well, since without a window manager a maximise request alone changes nothing.
    QScreen* screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen != nullptr) {
        setGeometry(screen->availableGeometry());
    }
    setWindowState(Qt::WindowMaximized);
}

FullScreenDialog::~FullScreenDialog() = default;

bool FullScreenDialog::event(QEvent* event) {
    const bool closes = event->type() == QEvent::KeyPress ||
                        (event->type() == QEvent::MouseButtonPress &&
                         (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton ||
                          static_cast<QMouseEvent*>(event)->button() == Qt::RightButton));
    if (closes) {
        done(0);
        return true;
    }
    return QDialog::event(event);
}

void FullScreenDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, StretchCanvasPart(source_, sourceRect_, size(), devicePixelRatioF()));
}

}  // namespace tonvara
