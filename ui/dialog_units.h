#pragma once
// Layouts given in dialog units keep their proportions with any font: a quarter of the font's
// average character width across, an eighth of its height down. UI thread.

#include <QFontMetrics>
#include <QRect>

namespace tonvara {

class DialogUnits {
  public:
    explicit DialogUnits(const QFontMetrics& metrics);

    int X(int units) const { return qRound(units * baseX_ / 4.0); }
    int Y(int units) const { return qRound(units * baseY_ / 8.0); }
    QRect Rect(int x, int y, int width, int height) const {
        return {X(x), Y(y), X(width), Y(height)};
    }

  private:
    double baseX_;
    int baseY_;
};

}  // namespace tonvara
