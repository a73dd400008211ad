/*
 * Checks the conversions between calendar days and date values, which count days from 1899-12-30
 * with the time of day as the fraction. Exact pairs are tested both ways, then the dropping of the
 * fraction, then values that have no calendar day.
 */
#include "DateTime.h"

#include <cmath>

#include <gtest/gtest.h>

using namespace jq;
using namespace std::chrono_literals;

TEST(DateTime, DaysSinceTheEpoch)
{
    struct Case {
        std::chrono::year_month_day day;
        double value;
    } cases[] = {
        {1899y / 12 / 30, 0},   {1900y / 1 / 1, 2},    {1899y / 12 / 29, -1},
        {2000y / 1 / 1, 36526}, {1y / 1 / 1, -693593}, {9999y / 12 / 31, 2958465},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToDateTime(c.day), c.value);
        EXPECT_EQ(ToYearMonthDay(c.value), c.day) << c.value;
    }
}

TEST(DateTime, DatePartDropsTheTimeOfDay)
{
    struct Case {
        double in;
        double out;
    } cases[] = {
        {36526.75, 36526}, {36526.0, 36526}, {0.5, 0}, {-1.25, -1}, {-0.5, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateOf(c.in), c.out) << c.in;
    // -0.0 compares equal to 0, so the sign needs a check of its own.
    EXPECT_FALSE(std::signbit(DateOf(-0.5)));
    EXPECT_EQ(ToYearMonthDay(-1.25), 1899y / 12 / 29);  // 06:00 on the day before the epoch
}

TEST(DateTime, OutOfRangeValuesStayDefined)
{
    EXPECT_TRUE(IsValidDateTime(36526.5));
    // The last two lie one day outside the limits: 2958465 is 9999-12-31 and -693593 is
    // 0001-01-01.
    for (double bad : {double(NAN), double(INFINITY), 1e300, -1e300, 2958466.0, -693594.0}) {
        EXPECT_FALSE(IsValidDateTime(bad)) << bad;
        EXPECT_TRUE(ToYearMonthDay(bad).ok()) << bad;
    }
    EXPECT_EQ(ToYearMonthDay(1e300), 9999y / 12 / 31);
    EXPECT_TRUE(Today().ok());
    EXPECT_LE(std::fabs(TodayDateTime() - ToDateTime(Today())), 1);  // may straddle midnight
}
