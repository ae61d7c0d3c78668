#pragma once
// The visible part of the scale graph stretched over the whole screen, kept live while open.
// Any key press or mouse click closes it. UI thread only.

#include <QDialog>
#include <QImage>
#include <QRect>

namespace tonvara {

class FullScreenDialog : public QDialog {
    Q_OBJECT
  public:
    // source: the graph view's composite picture, which must outlive the dialog; sourceRect:
    // the part of it to show, in canvas pixels (fixed while the dialog is open).
    FullScreenDialog(const QImage& source, QRect sourceRect, QWidget* parent = nullptr);
    ~FullScreenDialog() override;

    QRect SourceRect() const { return sourceRect_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    const QImage& source_;
    QRect sourceRect_;
};

// part of canvas (canvas pixels; may reach beyond it, where white is shown) stretched to
// exactly target, aspect ratio not kept.
QImage StretchCanvasPart(const QImage& canvas, QRect part, QSize target, qreal targetRatio = 1.0);

}  // namespace tonvara
