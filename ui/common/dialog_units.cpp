/*
 * Scales dialog units by the font's measures and rounds once, at the end: with baseX_ 7.0, X(50)
 * is 87.5, rounded to 88.
 */
#include "ui/common/dialog_units.h"

#include <QComboBox>
#include <QString>

namespace tonvara {

DialogUnits::DialogUnits(const QFontMetrics& metrics)
    : baseX_(metrics.horizontalAdvance(
                 QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
             52.0),
      baseY_(metrics.height()) {}

int DialogUnits::X(int units) const {
    return qRound(units * baseX_ / 4.0);
}

int DialogUnits::Y(int units) const {
    return qRound(units * baseY_ / 8.0);
}

QRect DialogUnits::Rect(int x, int y, int width, int height) const {
    // Position and size are rounded separately, so a right edge may differ by a pixel from X(x +
    // width).
    return {X(x), Y(y), X(width), Y(height)};
}

void PlaceDropDown(QComboBox& box, const QRect& place) {
    box.setGeometry(place.x(), place.y(), place.width(), box.sizeHint().height());
}

}  // namespace tonvara
