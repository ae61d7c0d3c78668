#pragma once
// The once-a-day check made at exit: the home page opens at the first exit of each local
// calendar day. UI thread only.

#include <QDate>
#include <string>

#include "app/settings.h"

namespace tonvara {

// "%04d/%02d/%02d" of year, month 1-12 and day 1-31, e.g. "2014/12/29"; an invalid date gives
// "0000/00/00".
std::string DayText(const QDate& date);

// Compares today's text with "User"/"Today"; when they differ, stores today's text and
// returns true. "----/--/--" or any other text counts as another day.
bool IsNewDay(Settings& settings, const QDate& today = QDate::currentDate());

}  // namespace tonvara
