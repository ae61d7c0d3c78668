#pragma once
// A widget that is one picture: whatever its painter draws into its whole area, on screen or
// into an image of any size and pixel ratio.

#include <QImage>
#include <QWidget>
#include <functional>

namespace tonvara {

class PracticeCanvas : public QWidget {
  public:
    using Painter = std::function<void(QPainter&, const QRectF&)>;

    PracticeCanvas(Painter painter, QWidget* parent);

    // The picture as an image of `size` logical pixels at `pixelRatio` device pixels each.
    QImage Render(QSize size, qreal pixelRatio) const;

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    Painter painter_;
};

}  // namespace tonvara
