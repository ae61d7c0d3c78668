/*
 * Checks that a date becomes text of fixed width, and that IsNewDay says yes once for a day
 * because it stores the day it was asked about.
 */
#include "app/new_day.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/settings.h"

namespace tonvara {
namespace {

TEST(NewDayTest, DayTextFormat) {
    EXPECT_EQ(DayText(QDate(2014, 12, 29)), "2014/12/29");
    EXPECT_EQ(DayText(QDate(987, 1, 2)), "0987/01/02");
    EXPECT_EQ(DayText(QDate()), "0000/00/00");
}

TEST(NewDayTest, FirstExitOfEachDayOnly) {
    QTemporaryDir dir;
    ProfileStore store(dir.filePath("Tonvara.ini"));
    Settings settings(store);
    const QDate day(2026, 12, 15);

    EXPECT_TRUE(IsNewDay(settings, day));  // "----/--/--" counts as another day
    EXPECT_EQ(ReadToday(store), "2026/12/15");
    EXPECT_FALSE(IsNewDay(settings, day));
    EXPECT_TRUE(IsNewDay(settings, day.addDays(1)));
    EXPECT_FALSE(IsNewDay(settings, day.addDays(1)));

    // Text that is no date must count as another day and not block the answer.
    settings.SetToday("whenever");
    EXPECT_TRUE(IsNewDay(settings, day));
}

}  // namespace
}  // namespace tonvara
