#pragma once
// The three off-screen surfaces of the scale graph and the composition of one picture:
//
//   scale surface    grid, labels and markers; redrawn only when the scale is dirty
//   history surface  the 3D relief, moved up 6 rows per paint
//   composite        the picture of the last paint, what the screen (or full screen) shows
//
// The layers meet by a bitwise AND, so white is transparent and per channel the darker pixel
// wins. Drawing is in canvas coordinates; on a high-density screen the surfaces hold that many
// more device pixels per canvas pixel. No widgets: usable from tests and benchmarks with a
// QGuiApplication. UI thread only.

#include <QImage>
#include <QRect>
#include <span>

#include "ui/graph/live_layer.h"
#include "ui/graph/scale_layer.h"

namespace tonvara {

// dst &= src, pixel by pixel over the common area, or only over `part` of it (device pixels);
// both RGB32.
void AndCombine(QImage& dst, const QImage& src, QRect part = {});
// Moves every row of pixels up by `rows`; the bottom `rows` rows keep their old content.
void ScrollUp(QImage& image, int rows);

class GraphCanvas {
  public:
    // Three white 2701 x 331 surfaces for a screen of the given device pixel ratio.
    explicit GraphCanvas(qreal ratio = 1.0);

    // Makes the surfaces again, white, for another device pixel ratio, keeping them the same
    // objects (the full-screen view holds the composite). True when the ratio changed: the
    // scale layer must then be drawn again.
    bool SetDevicePixelRatio(qreal ratio);

    // Composes one picture into the composite. Redraws the scale layer first when scaleDirty
    // is set, and clears it. notes: where frequencies lie on the axis; spectrum: 16384
    // magnitudes; history: 20 Hz values, oldest first; hoverNote: -1 or 0..87; recording: the
    // recording's history while the player plays along with it ("both"), else empty. visible:
    // the part of the canvas on show (canvas pixels); the flat picture is composed only there,
    // since composing all of it at every pass cost more than the rest of the window's work
    // together. Empty: all of it.
    void Compose(const ScaleLayerParams& params, const NoteTable& notes, bool& scaleDirty,
                 std::span<const double> spectrum, std::span<const double> history, int hoverNote,
                 std::span<const double> recording = {}, QRect visible = {});

    const QImage& Composite() const { return composite_; }
    const QImage& HistorySurface() const { return history_; }
    // Marker hit areas of the last scale redraw (canvas coordinates).
    const HarmonicHitAreas& HitAreas() const { return hits_; }

  private:
    void MakeSurfaces(qreal ratio);

    QImage scale_;
    QImage composite_;
    QImage history_;
    HarmonicHitAreas hits_;
    LiveLayer live_;
};

}  // namespace tonvara
