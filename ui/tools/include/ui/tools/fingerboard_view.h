#pragma once
// The fingerboard of scale training: the inner and outer strings (D and A on the erhu, G and D on
// the zhonghu) drawn upright with 19
// semitone positions each. Normally the positions of the key's major scale carry their degree;
// while the mouse button is held on the picture every position shows its letter name instead.
// Above the nut it names the string mode (弦式) the key makes on the strings, "1–5" and so on.
// UI thread only.

#include <QAbstractButton>

#include "music/key.h"

namespace tonvara {

class FingerboardView : public QAbstractButton {
    Q_OBJECT
  public:
    explicit FingerboardView(QWidget* parent = nullptr);

    // The chosen key; the picture is redrawn.
    void SetKey(MusicKey key);
    MusicKey Key() const { return key_; }
    // The open-string tuning the strings are read in (semitones, music/open_strings.h).
    void SetTuning(int openStringOffset);
    int Tuning() const { return tuning_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    MusicKey key_ = kKeyC;
    int tuning_ = 0;
};

}  // namespace tonvara
