/*
 * Day counts and calendar dates are converted through sys_days in both directions; on the way back
 * the value is first cut to its whole day and clamped to the supported years.
 */
#include "DateTime.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace jq {

namespace {

// 0001-01-01 and 9999-12-31 as date-times.
constexpr double FirstDay = -693593;
constexpr double LastDay = 2958465;

}  // namespace

double ToDateTime(std::chrono::sys_days day)
{
    return static_cast<double>((day - DateTimeEpoch).count());
}

double ToDateTime(const std::chrono::year_month_day& day)
{
    return ToDateTime(std::chrono::sys_days(day));
}

double DateOf(double dateTime)
{
    double day = std::trunc(dateTime);
    // -0.25 truncates to -0.0, which compares equal to 0 and is replaced by plain 0.0.
    return day == 0 ? 0.0 : day;
}

bool IsValidDateTime(double dateTime)
{
    // The bounds lie one day out and are exclusive, so times on the end days pass: 2958465.75 is
    // still the last day, -693593.75 the first.
    return std::isfinite(dateTime) && dateTime > FirstDay - 1 && dateTime < LastDay + 1;
}

std::chrono::sys_days ToSysDays(double dateTime)
{
    // Outside data may hold anything; keep the conversion defined.
    double day = std::isnan(dateTime) ? 0 : std::clamp(DateOf(dateTime), FirstDay, LastDay);
    return DateTimeEpoch + std::chrono::days(static_cast<int>(day));
}

std::chrono::year_month_day ToYearMonthDay(double dateTime)
{
    return {ToSysDays(dateTime)};
}

std::chrono::year_month_day Today()
{
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return std::chrono::year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday;
}

double TodayDateTime()
{
    return ToDateTime(Today());
}

}  // namespace jq
