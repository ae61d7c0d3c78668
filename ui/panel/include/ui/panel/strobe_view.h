#pragma once
// The strobe: the tuning meter's other face. Three rows of bands drift right while the note is
// sharp and left while it is flat, faster the further off it is, and stand still in tune (see
// StrobeMotion); under them the deviation in tenths of a cent. Without a reading the bands
// stand still in grey and no figure is shown. It animates at the display's frame rate only
// while it is shown and a note sounds, so a silent strobe costs nothing. With the keyboard focus
// it shows the panel's dotted focus rectangle.
//
// UI thread only.

#include <QElapsedTimer>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include "ui/panel/strobe_motion.h"

namespace tonvara {

class StrobeView : public QPushButton {
    Q_OBJECT
  public:
    explicit StrobeView(QWidget* parent = nullptr);

    // Every analysis pass's reading: its deviation in cents from the nearest degree's reference
    // (under the intonation profile), or none.
    void TakeReading(bool hasPitch, double cents);
    // The intonation measured against when it is not equal temperament, shown small at the top.
    void SetCaption(const QString& caption);

    // One displayed frame `seconds` after the last; the frame timer calls it, tests may too.
    void AdvanceFrame(double seconds);
    const StrobeMotion& Motion() const { return motion_; }
    bool Animating() const { return frames_.isActive(); }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void UpdateAnimation();
    void OnFrame();

    StrobeMotion motion_;
    QString caption_;
    QTimer frames_;
    QElapsedTimer sinceFrame_;
    QElapsedTimer sinceReading_;
};

}  // namespace tonvara
