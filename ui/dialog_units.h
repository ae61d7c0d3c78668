#pragma once
// Dialog layouts given in dialog units, placed with the widget's own font: a quarter of the
// font's average character width across, an eighth of its height down.

#include <QFontMetrics>
#include <QRect>

namespace tonvara {

class DialogUnits {
  public:
    explicit DialogUnits(const QFontMetrics& metrics);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;

  private:
    double baseX_;
    int baseY_;
};

}  // namespace tonvara
