#pragma once
// The visible part of the scale graph stretched over the whole screen, kept live while open, with
// the strobe in its top right corner when the player chose the strobe for the meter. Any key
// press or mouse click closes it. UI thread only.

#include <QDialog>
#include <QImage>
#include <QRect>

#include "analysis/pitch_reading.h"
#include "music/degree_reference.h"
#include "ui/panel/reading_display.h"

namespace tonvara {

class StrobeView;

class FullScreenDialog : public QDialog {
    Q_OBJECT
  public:
    // source: the graph view's composite picture, which must outlive the dialog; sourceRect:
    // the part of it to show, in canvas pixels (fixed while the dialog is open).
    FullScreenDialog(const QImage& source, QRect sourceRect, QWidget* parent = nullptr);
    ~FullScreenDialog() override;

    QRect SourceRect() const { return sourceRect_; }

    // Shows the strobe over the graph, measuring against `degrees` as the panel does (the setup
    // cannot change while the full screen is up); `caption` names a profile other than equal.
    void ShowStrobe(const DegreeReference& degrees, const QString& caption);
    // Each pass's reading, while the strobe is shown; the graph view hands them on.
    void TakeReading(const PitchReading& reading);
    StrobeView* Strobe() const { return strobe_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void PlaceStrobe();

    const QImage& source_;
    QRect sourceRect_;
    ReadingDisplay display_;
    StrobeView* strobe_ = nullptr;
};

// part of canvas (canvas pixels; may reach beyond it, where white is shown) stretched to
// exactly target, aspect ratio not kept.
QImage StretchCanvasPart(const QImage& canvas, QRect part, QSize target, qreal targetRatio = 1.0);

}  // namespace tonvara
