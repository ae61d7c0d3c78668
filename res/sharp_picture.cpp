/*
 * Draws a picture for a given pixel ratio from the SVG next to its PNG, and loads the PNG itself
 * at ratio 1 or when no readable SVG is there. SharpPixmap looks in the application-wide
 * QPixmapCache first and calls SharpImage only on a miss. The ratio is part of the cache key, so
 * screens with different ratios do not get each other's bitmaps.
 */
#include "res/sharp_picture.h"

#include <QFile>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <cmath>

namespace tonvara {
namespace {

QString SourcePath(const QString& pngPath) {
    QString path = pngPath;
    if (path.endsWith(QLatin1String(".png"))) {
        path.replace(path.size() - 4, 4, QStringLiteral(".svg"));
    }
    return path;
}

}  // namespace

QImage SharpImage(const QString& pngPath, qreal ratio) {
    if (ratio == 1.0) {
        return QImage(pngPath);
    }
    const QString sourcePath = SourcePath(pngPath);
    if (!QFile::exists(sourcePath)) {
        return QImage(pngPath);
    }
    QSvgRenderer source(sourcePath);
    if (!source.isValid()) {
        return QImage(pngPath);
    }
    // A fractional ratio gives a fractional device size; the last row and column are partly
    // covered rather than the drawing stretched.
    const QSizeF exact = QSizeF(source.defaultSize()) * ratio;
    // Rounded up so that no edge is cut: a width of 25 at ratio 1.5 is 37.5, which needs 38
    // pixels.
    QImage image(std::ceil(exact.width()), std::ceil(exact.height()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    source.render(&painter, QRectF(QPointF(0, 0), exact));
    painter.end();
    // Set only after painting: earlier, the painter would scale the already device-sized rectangle
    // a second time.
    image.setDevicePixelRatio(ratio);
    return image;
}

QPixmap SharpPixmap(const QString& pngPath, qreal ratio) {
    const QString key = QStringLiteral("tonvara:%1@%2").arg(pngPath).arg(ratio);
    QPixmap pixmap;
    if (!QPixmapCache::find(key, &pixmap)) {
        pixmap = QPixmap::fromImage(SharpImage(pngPath, ratio));
        QPixmapCache::insert(key, pixmap);
    }
    return pixmap;
}

}  // namespace tonvara
