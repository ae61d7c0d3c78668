#include "ui/full_screen.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

namespace tonvara {
namespace {

CDlgFullScreen* openView = nullptr;

}  // namespace

CDlgFullScreen* OpenFullScreenView() {
    return openView;
}

QImage StretchCanvasPart(const QImage& canvas, QRect part, QSize target) {
    if (target.isEmpty()) {
        return {};
    }
    if (part.isEmpty()) {
        QImage blank(target, QImage::Format_RGB32);
        blank.fill(Qt::white);
        return blank;
    }
    // The canvas has nothing beyond its edges (a view taller than the canvas asks for rows
    // below it); those parts show the canvas background, white, so the stretch stays exact.
    QImage piece(part.size(), QImage::Format_RGB32);
    piece.fill(Qt::white);
    const QRect inside = part & canvas.rect();
    if (!inside.isEmpty()) {
        QPainter painter(&piece);
        painter.drawImage(inside.topLeft() - part.topLeft(), canvas, inside);
    }
    // Smooth scaling averages neighbouring pixels when shrinking and interpolates when
    // enlarging; the aspect ratio is deliberately not kept.
    return piece.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

CDlgFullScreen::CDlgFullScreen(const QImage& source, QRect sourceRect, QWidget* parent)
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

CDlgFullScreen::~CDlgFullScreen() {
    if (openView == this) {
        openView = nullptr;
    }
}

void CDlgFullScreen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    openView = this;
}

void CDlgFullScreen::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    if (openView == this) {
        openView = nullptr;
    }
}

bool CDlgFullScreen::event(QEvent* event) {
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

void CDlgFullScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, StretchCanvasPart(source_, sourceRect_, size()));
}

}  // namespace tonvara
