#pragma once
// Date-time values as the files keep them: days since 1899-12-30 as a
// double, the time of day in the fraction. For a day before the epoch the
// whole part is still the day and the fraction the time (-1.25 is
// 1899-12-29 06:00), so the date part is the value truncated towards zero.

#include <chrono>

namespace jq {

inline constexpr std::chrono::sys_days DateTimeEpoch{std::chrono::year{1899} / 12 / 30};

double ToDateTime(std::chrono::sys_days day);
double ToDateTime(const std::chrono::year_month_day& day);

// The date part of a date-time (the time of day dropped), never -0.
double DateOf(double dateTime);

// True for a finite value within the years 1..9999, the dates the program
// can show.
bool IsValidDateTime(double dateTime);

// The day of a date-time; a value outside the years 1..9999 gives the
// nearest day inside them, NaN the epoch.
std::chrono::sys_days ToSysDays(double dateTime);
std::chrono::year_month_day ToYearMonthDay(double dateTime);

// Today in local time, as a date and as a date-time without time of day.
std::chrono::year_month_day Today();
double TodayDateTime();

}  // namespace jq
