#pragma once
// How a deviation is written where the precision analysis shows it: rounded to a tenth of a
// cent ("10.3", "-7.5", "0.0"), and that rounded value is also what colours the note, so figure
// and colour never tell two stories at a boundary. (The classic meter writes whole cents,
// truncated: tuning_meter.h.)

#include <QString>

namespace tonvara {

// The deviation rounded to the nearest tenth of a cent, halves away from zero; never -0.0.
double RoundedToTenth(double cents);
// That value with one decimal.
QString TenthsText(double cents);

}  // namespace tonvara
