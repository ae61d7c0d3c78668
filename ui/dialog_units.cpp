/*
 * Measures the font: the average over 52 letters keeps its fraction, the height is whole pixels.
 */
#include "ui/dialog_units.h"

namespace tonvara {

DialogUnits::DialogUnits(const QFontMetrics& metrics)
    : baseX_(metrics.horizontalAdvance(
                 QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
             52.0),
      baseY_(metrics.height()) {}

}  // namespace tonvara
