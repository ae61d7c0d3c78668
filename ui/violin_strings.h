#pragma once
// The fingerboard of scale training: the inner (D) and outer (A) strings drawn upright with 19
// semitone positions each. Normally the positions of the key's major scale carry their degree;
// while the mouse button is held on the picture every position shows its letter name instead.
// UI thread only.

#include <QAbstractButton>

namespace tonvara {

class CViolinStrings : public QAbstractButton {
    Q_OBJECT
  public:
    explicit CViolinStrings(QWidget* parent = nullptr);

    // KeyOffset of the chosen key; the picture is redrawn.
    void SetKeyOffset(int keyOffset);
    int KeyOffset() const { return keyOffset_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int keyOffset_ = 0;
};

}  // namespace tonvara
