/*
 * Checks month arithmetic, equality, labels and era lookup for the calendar types, mostly through
 * tables whose loop prints the failing row. A month built without a day is expected to take the
 * era in force at its start, while JapaneseEraOf takes an exact day. The two tests therefore
 * differ on purpose for a month in which the era changes: January 1989 is labelled 昭和 64, yet 8
 * January 1989 is 平成 1.
 */
#include "YearMonth.h"

#include <gtest/gtest.h>

using namespace jq;
using namespace std::chrono_literals;

TEST(YearMonth, Arithmetic)
{
    TYearMonth january(2006, 1, 7);
    // Steps the object itself: January borrows from the year, and the day must survive. The day
    // needs its own check below because equality leaves it out.
    january.PrevMonth();
    EXPECT_EQ(january, TYearMonth(2005, 12));
    EXPECT_EQ(january.Day(), 7);
    TYearMonth march(2006, 3);
    // Here the call's result is compared, so PrevMonth has to return the stepped month as well as
    // store it.
    EXPECT_EQ(march.PrevMonth(), TYearMonth(2006, 2));

    struct Case {
        TYearMonth from;
        int n;
        TYearMonth to;
    } cases[] = {
        {{1999, 11}, 3, {2000, 2}},   {{2005, 12}, 1, {2006, 1}}, {{1999, 1}, 59, {2003, 12}},
        {{1999, 1}, 0, {1999, 1}},    {{1999, 1}, 12, {2000, 1}}, {{1999, 1}, -1, {1998, 12}},
        {{2000, 3}, -15, {1998, 12}},
    };
    for (const auto& c : cases) {
        // The source is const, so the sum comes back as a new value. Counting months from zero,
        // 2000-03 less 15 is 2000 × 12 + 2 - 15 = 23987, which is 1998 × 12 + 11, December 1998.
        TYearMonth got = c.from.AddMonths(c.n);
        EXPECT_EQ(got, c.to) << c.from.WesternLabel() << " + " << c.n << " gave " << got.WesternLabel();
    }
    EXPECT_EQ(TYearMonth(1999, 11, 5).AddMonths(3).Day(), 5);
    // Adding to the zero value must leave it zero, not turn it into a month of year 0.
    EXPECT_TRUE(TYearMonth().AddMonths(3).IsZero());
}

TEST(YearMonth, EqualityIgnoresTheDay)
{
    EXPECT_EQ(TYearMonth(2000, 4, 1), TYearMonth(2000, 4, 30));
    EXPECT_FALSE(TYearMonth(2000, 4) == TYearMonth(2000, 5));
    // A zero year alone does not make the zero value, even though such a month has no label.
    EXPECT_FALSE(TYearMonth(0, 1).IsZero());
    EXPECT_TRUE(TYearMonth().IsZero());
}

TEST(YearMonth, LabelsInThreeStyles)
{
    struct Case {
        int year, month;
        const char* era;
        const char* shortEra;
        const char* western;
    } cases[] = {
        {2000, 4, "平成 12年4月", "平 12/4", "2000年4月"},
        {1989, 1, "昭和 64年1月", "昭 64/1", "1989年1月"},
        {1989, 2, "平成 1年2月", "平 1/2", "1989年2月"},
        {2019, 4, "平成 31年4月", "平 31/4", "2019年4月"},
        {2019, 5, "令和 1年5月", "令 1/5", "2019年5月"},
        {1912, 7, "明治 45年7月", "明 45/7", "1912年7月"},
        {1912, 8, "大正 1年8月", "大 1/8", "1912年8月"},
        {1926, 12, "大正 15年12月", "大 15/12", "1926年12月"},
        {1927, 1, "昭和 2年1月", "昭 2/1", "1927年1月"},
        {1868, 10, "明治 1年10月", "明 1/10", "1868年10月"},
        {1868, 9, "", "", "1868年9月"},  // 1868-09-01 is before Meiji
        {999, 1, "", "", "0999年1月"},
        {0, 0, "", "", ""},      // the zero value: no month
        {2000, 13, "", "", ""},  // no such month
        {2000, 0, "", "", ""},
        {0, 1, "", "", ""},  // no year 0
    };
    for (const auto& c : cases) {
        TYearMonth m(c.year, c.month);
        EXPECT_EQ(m.EraLabel(), c.era) << c.year << "-" << c.month;
        EXPECT_EQ(m.EraShortLabel(), c.shortEra) << c.year << "-" << c.month;
        EXPECT_EQ(m.WesternLabel(), c.western) << c.year << "-" << c.month;
    }
}

TEST(YearMonth, EraChangesOnItsFirstDay)
{
    struct Case {
        std::chrono::year_month_day day;
        const char* era;
        int year;
    } cases[] = {
        {1989y / 1 / 7, "昭和", 64},   {1989y / 1 / 8, "平成", 1},   {2019y / 4 / 30, "平成", 31},
        {2019y / 5 / 1, "令和", 1},    {1912y / 7 / 29, "明治", 45}, {1912y / 7 / 30, "大正", 1},
        {1926y / 12 / 24, "大正", 15}, {1926y / 12 / 25, "昭和", 1}, {1868y / 9 / 8, "明治", 1},
    };
    for (const auto& c : cases) {
        auto era = JapaneseEraOf(c.day);
        // Stops the test on an empty result, since the next lines dereference it.
        ASSERT_TRUE(era) << c.era << c.year;
        EXPECT_EQ(era->name, c.era);
        EXPECT_EQ(era->year, c.year) << c.era;
    }
    EXPECT_FALSE(JapaneseEraOf(1868y / 9 / 7));
    // A year_month_day can hold a date that does not exist; the lookup has to refuse it, although
    // its year lies well inside 平成.
    EXPECT_FALSE(JapaneseEraOf(2001y / 2 / 29));
}
