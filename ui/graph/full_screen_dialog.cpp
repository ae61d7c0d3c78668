#include "ui/graph/full_screen_dialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "ui/panel/strobe_view.h"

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

void FullScreenDialog::ShowStrobe(const DegreeReference& degrees, const QString& caption) {
    display_.SetReference(degrees, caption);
    if (strobe_ == nullptr) {
        strobe_ = new StrobeView(this);
        // Clicks and keys still close the view: the strobe only shows.
        strobe_->setAttribute(Qt::WA_TransparentForMouseEvents);
        strobe_->setFocusPolicy(Qt::NoFocus);
    }
    strobe_->SetCaption(caption);
    PlaceStrobe();
    strobe_->show();
}

void FullScreenDialog::TakeReading(const PitchReading& reading) {
    if (strobe_ == nullptr)
        return;
    display_.Take(reading);
    const MeterReading shown = display_.Meter();
    strobe_->TakeReading(shown.hasPitch, shown.cents);
}

void FullScreenDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    PlaceStrobe();
}

void FullScreenDialog::PlaceStrobe() {
    if (strobe_ == nullptr)
        return;
    // A third of the screen's height, in the corner above the graph's higher notes.
    const int side = std::max(120, height() / 3);
    const int margin = side / 12;
    strobe_->setGeometry(width() - side - margin, margin, side, side);
}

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
