/*
 * Rounds cents to a tenth and formats that same value, so -0.04 gives "0.0" and not "-0.0".
 */
#include "ui/panel/cents_figure.h"

#include <cmath>

namespace tonvara {

double RoundedToTenth(double cents) {
    const double tenths = std::round(cents * 10.0) / 10.0;
    // -0.0 would read as flat.
    return tenths == 0.0 ? 0.0 : tenths;
}

QString TenthsText(double cents) {
    return QString::number(RoundedToTenth(cents), 'f', 1);
}

}  // namespace tonvara
