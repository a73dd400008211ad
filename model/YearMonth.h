#pragma once
// A calendar month (year, month 1..12, and a day field carried along).

#include <cstdint>
#include <string>

namespace jq {

class TYearMonth {
public:
    TYearMonth() = default;
    TYearMonth(int32_t year, int32_t month, int32_t day = 0) : year_(year), month_(month), day_(day) {}

    int32_t Year() const { return year_; }
    int32_t Month() const { return month_; }
    int32_t Day() const { return day_; }
    bool IsZero() const { return year_ == 0 && month_ == 0 && day_ == 0; }

    // Equal when year and month are equal; the day is ignored.
    bool operator==(const TYearMonth& other) const { return year_ == other.year_ && month_ == other.month_; }

    // Steps to the month before, in place.
    TYearMonth& PrevMonth();
    // n >= 0 months later, same day field.
    TYearMonth AddMonths(int32_t n) const;

    // "令和 2年4月"-style captions; empty for the zero value.
    std::string EraLabel() const;       // full era name, blank, year, 年, month, 月
    std::string EraShortLabel() const;  // short era name (R, H, S, T, M), blank, year, /, month
    std::string WesternLabel() const;   // yyyy年m月

private:
    int32_t year_ = 0;
    int32_t month_ = 0;
    int32_t day_ = 0;
};

}  // namespace jq
