#pragma once
// The player window's four picture buttons: 20 x 20 pictures of our own, each with a normal,
// a pressed and a disabled face, and the dotted focus rectangle while it has the keyboard focus.
// UI thread only.

#include <QAbstractButton>
#include <QPixmap>

namespace tonvara {

enum class PlayerButtonKind { kOpen, kPlay, kPause, kStop };
enum class ButtonFace { kNormal, kPressed, kDisabled };

inline constexpr int kPlayerButtonSize = 20;

// The picture of a button in one of its faces: the symbol on a raised button face, on a
// sunken one when pressed, greyed when disabled (the open button then shows its pressed face);
// drawn for a screen of `ratio` device pixels per pixel.
QPixmap PlayerButtonPicture(PlayerButtonKind kind, ButtonFace face, qreal ratio = 1.0);

class PlayerButton : public QAbstractButton {
    Q_OBJECT
  public:
    PlayerButton(PlayerButtonKind kind, QWidget* parent);

    QSize sizeHint() const override { return {kPlayerButtonSize, kPlayerButtonSize}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PlayerButtonKind kind_;
    QPixmap faces_[3];  // in the order of ButtonFace, for the screen last painted on
};

}  // namespace tonvara
