/*
 * Turns a date into fixed-width text so that two days compare as plain strings. Asking about a day
 * also records it, so asking again that day returns false.
 */
#include "app/new_day.h"

#include <cstdio>

namespace tonvara {

std::string DayText(const QDate& date) {
    const bool valid = date.isValid();
    char text[32];
    std::snprintf(text, sizeof text, "%04d/%02d/%02d", valid ? date.year() : 0,
                  valid ? date.month() : 0, valid ? date.day() : 0);
    return text;
}

bool IsNewDay(Settings& settings, const QDate& today) {
    const std::string todayText = DayText(today);
    if (settings.Today() == todayText) {
        return false;
    }
    settings.SetToday(todayText);
    return true;
}

}  // namespace tonvara
