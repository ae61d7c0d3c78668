/*
 * Runs one drawing callback for two targets, the widget on screen and a white image.
 */
#include "practice_canvas.h"

#include <QPainter>

namespace tonvara {

PracticeCanvas::PracticeCanvas(Painter painter, QWidget* parent)
    : QWidget(parent), painter_(std::move(painter)) {
    setMinimumSize(480, 320);
}

QImage PracticeCanvas::Render(QSize size, qreal pixelRatio) const {
    // The image is measured in device pixels: 480 x 320 at a ratio of 2 gives 960 x 640.
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter_(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void PracticeCanvas::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter_(painter, QRectF(rect()));
}

}  // namespace tonvara
