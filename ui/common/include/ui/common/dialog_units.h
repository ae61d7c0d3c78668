#pragma once
// Dialog layouts given in dialog units, placed with the widget's own font: a quarter of the
// font's average character width across, an eighth of its height down.

#include <QFontMetrics>
#include <QRect>

class QComboBox;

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

// A drop-down list's template size includes its open list; the closed box keeps the height
// its style gives it, at the template's place and width.
void PlaceDropDown(QComboBox& box, const QRect& place);

}  // namespace tonvara
