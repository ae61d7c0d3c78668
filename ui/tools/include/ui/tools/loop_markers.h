#pragma once
// The A and B markers of the player's loop, on a strip just below the position slider and in
// its scale: each marker stands under the slider's handle at that position. A marker is dragged
// with the mouse (the loop follows when it is let go); from the keyboard, Left and Right move the
// chosen marker by a tenth of a second, Page Up and Page Down by a second, and Space chooses the
// other marker. UI thread only.

#include <QWidget>
#include <cstdint>
#include <optional>

#include "app/texts/ui_language.h"
#include "player/loop_span.h"

class QSlider;

namespace tonvara {

class LoopMarkers : public QWidget {
    Q_OBJECT
  public:
    // slider: the position slider whose scale the markers share; it must outlive the strip.
    LoopMarkers(const QSlider& slider, UiLanguage language, QWidget* parent);

    // The markers on show, in the slider's units (bytes of the clip); unset ones are hidden.
    void Show(std::optional<int> a, std::optional<int> b, bool looping);
    // Slider units in a tenth of a second, the keys' step.
    void SetKeyStep(int step) { keyStep_ = std::max(1, step); }
    std::optional<int> A() const { return a_; }
    std::optional<int> B() const { return b_; }
    LoopEnd Chosen() const { return chosen_; }

    QSize sizeHint() const override;

  signals:
    // A marker has been put at `value` (slider units).
    void moved(tonvara::LoopEnd end, int value);

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Where on the strip a value stands, and the value at x.
    int XOf(int value) const;
    int ValueAt(int x) const;
    std::optional<int>& Marker(LoopEnd end) { return end == LoopEnd::kStart ? a_ : b_; }

    const QSlider& slider_;
    std::optional<int> a_;
    std::optional<int> b_;
    bool looping_ = false;
    LoopEnd chosen_ = LoopEnd::kStart;
    std::optional<LoopEnd> dragged_;
    int keyStep_ = 1;
};

}  // namespace tonvara
