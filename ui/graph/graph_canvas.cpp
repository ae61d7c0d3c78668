/*
 * Builds the graph picture from layers joined by bitwise AND, where white leaves the other layer
 * as it is. The scale layer is cached and redrawn only when marked dirty, while the live layer is
 * drawn anew for each Compose(). In 3D the live layer accumulates in history_, which scrolls up
 * with every call; in flat mode it goes straight onto a whitened composite_.
 */
#include "ui/graph/graph_canvas.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "ui/graph/graph_geometry.h"
#include "ui/graph/hover_box.h"

namespace tonvara {

// Both images must have 32-bit pixels, and part is in device pixels; an empty part means the whole
// common area. For example, 0xFFFF0000 AND 0xFFFFFFFF stays red, while red AND 0xFF00FF00 gives
// black.
void AndCombine(QImage& dst, const QImage& src, QRect part) {
    const QRect common(0, 0, std::min(dst.width(), src.width()),
                       std::min(dst.height(), src.height()));
    part = part.isEmpty() ? common : part & common;
    for (int y = part.top(); y <= part.bottom(); ++y) {
        auto* d = reinterpret_cast<quint32*>(dst.scanLine(y));
        const auto* s = reinterpret_cast<const quint32*>(src.constScanLine(y));
        for (int x = part.left(); x <= part.right(); ++x) {
            d[x] &= s[x];
        }
    }
}

void ScrollUp(QImage& image, int rows) {
    if (rows <= 0 || rows >= image.height()) {
        return;
    }
    const qsizetype stride = image.bytesPerLine();
    uchar* bits = image.bits();
    // The ranges overlap, hence memmove. With 600 rows and a scroll of 2, rows 2 to 599 land on 0
    // to 597, and the last two keep their old pixels.
    std::memmove(bits, bits + rows * stride, (image.height() - rows) * stride);
}

GraphCanvas::GraphCanvas(qreal ratio) {
    MakeSurfaces(ratio);
}

// True means that the surfaces were replaced by white ones: the relief so far is gone, and the
// caller must mark the scale dirty before composing.
bool GraphCanvas::SetDevicePixelRatio(qreal ratio) {
    if (ratio == composite_.devicePixelRatio()) {
        return false;
    }
    MakeSurfaces(ratio);
    return true;
}

void GraphCanvas::MakeSurfaces(qreal ratio) {
    const QSize pixels = (QSizeF(kCanvasWidth, kCanvasHeight) * ratio).toSize();
    // Compose() copies history_ into composite_ byte for byte, so the surfaces must keep the same
    // size and format.
    for (QImage* surface : {&scale_, &composite_, &history_}) {
        *surface = QImage(pixels, QImage::Format_RGB32);
        surface->setDevicePixelRatio(ratio);
        surface->fill(Qt::white);
    }
}

void GraphCanvas::Compose(const ScaleLayerParams& params, const NoteTable& notes, bool& scaleDirty,
                          std::span<const double> spectrum, std::span<const double> history,
                          int hoverNote, std::span<const double> recording, QRect visible) {
    const QRect canvas(0, 0, kCanvasWidth, kCanvasHeight);
    visible = visible.isEmpty() ? canvas : visible & canvas;
    const qreal ratio = composite_.devicePixelRatio();
    // QPainter works in canvas units, but AndCombine() addresses raw pixels: at ratio 2, x 100
    // becomes 200.
    const QRect devicePart((QPointF(visible.topLeft()) * ratio).toPoint(),
                           (QSizeF(visible.size()) * ratio).toSize());
    if (scaleDirty) {
        DrawScaleLayer(scale_, params, hits_);
        scaleDirty = false;
    }
    if (params.threeD) {
        // Every paint moves the relief, whatever caused it.
        ScrollUp(history_, qRound(kReliefStep * history_.devicePixelRatio()));
        live_.DrawRelief(history_, notes, spectrum, params.amplitudeIndex);
        // White AND history is the history itself: a plain copy does both steps at once. The
        // relief moves everywhere, so all of it is shown.
        std::memcpy(composite_.bits(), history_.constBits(), history_.sizeInBytes());
        AndCombine(composite_, scale_);
    } else {
        QPainter white(&composite_);
        white.fillRect(visible, Qt::white);
        // Ended before the next drawing, as an image takes one active painter at a time.
        white.end();
        live_.DrawFlat(composite_, notes, spectrum, history, params.amplitudeIndex, recording,
                       visible);
        AndCombine(composite_, scale_, devicePart);
    }
    // Drawn last and only on the composite, so the scale lines do not cut through the box and it
    // never enters the relief history.
    DrawHoverBox(composite_, notes, hoverNote);
}

}  // namespace tonvara
