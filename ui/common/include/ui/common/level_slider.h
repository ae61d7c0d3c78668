#pragma once
// A horizontal slider with tick marks above its groove at any values (not only at a regular
// interval), that tells when the mouse lets go of it, whether after dragging the handle or
// after holding a click on the groove, and when a key has moved it. UI thread only.

#include <QSlider>
#include <vector>

namespace tonvara {

class LevelSlider : public QSlider {
    Q_OBJECT
  public:
    explicit LevelSlider(QWidget* parent = nullptr);

    // Ticks outside the current range are not drawn.
    void SetTicks(std::vector<int> values);
    const std::vector<int>& Ticks() const { return ticks_; }
    // The x coordinate at which the handle's centre stands for value.
    int PositionOf(int value) const;
    // A mouse button is down on the slider.
    bool IsHeld() const { return held_; }

  signals:
    void MouseReleased();
    // An arrow, Page Up/Down, Home or End key changed the value.
    void KeyMoved();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    std::vector<int> ticks_;
    bool held_ = false;
};

}  // namespace tonvara
