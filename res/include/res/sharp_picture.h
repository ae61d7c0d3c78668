#pragma once
// The program's pictures at any device pixel ratio. Each picture is a bitmap drawn for one
// device pixel per pixel (a ".png" in the resources) with its SVG source beside it (the same
// path ending in ".svg"). At ratio 1 the bitmap is used as it is; at any other ratio the source
// is rendered for that ratio, so the picture keeps its size in device-independent pixels and
// stays sharp on a high-density screen.
//
// A QGuiApplication must exist (drawings carry text); UI thread only.

#include <QImage>
#include <QPixmap>
#include <QString>

namespace tonvara {

// The picture `pngPath` for `ratio`, carrying that device pixel ratio. A picture without an SVG
// source is the bitmap at every ratio; a path that names nothing gives a null image.
QImage SharpImage(const QString& pngPath, qreal ratio);

// SharpImage as a pixmap, kept in QPixmapCache so that a picture painted again and again is
// rendered once per ratio.
QPixmap SharpPixmap(const QString& pngPath, qreal ratio);

}  // namespace tonvara
