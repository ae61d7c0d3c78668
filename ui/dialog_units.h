#pragma once
// Layouts kept in the proportions of their original templates, which were given in dialog
// units: a quarter of the font's average character width across, an eighth of its height down.

#include <QFontMetrics>
#include <QRect>
#include <QString>

namespace tonvara {

class DialogUnits {
  public:
    explicit DialogUnits(const QFontMetrics& metrics)
        : baseX_(metrics.horizontalAdvance(
                     QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                 52.0),
          baseY_(metrics.height()) {}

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
