#pragma once
// A calendar month (year, month 1..12, and a day field carried along).

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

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
    // n months later (earlier for n < 0), same day field; the zero value
    // stays zero.
    TYearMonth AddMonths(int32_t n) const;

    // Captions of the month's first day; empty for the zero value and for a
    // month outside 1..12 or a year outside 1..9999 (no such date). The era
    // captions are also empty before Meiji.
    std::string EraLabel() const;       // "令和 2年4月": era name, blank, year in era, 年, month, 月
    std::string EraShortLabel() const;  // "令 2/4": first kanji of the era, blank, year in era, /, month
    std::string WesternLabel() const;   // "2020年4月": four-digit year, 年, month, 月

private:
    int32_t year_ = 0;
    int32_t month_ = 0;
    int32_t day_ = 0;
};

// A day's era of the Japanese calendar (Meiji to Reiwa) and its year in it.
struct JapaneseEraDate {
    std::string_view name;       // "令和"
    std::string_view shortName;  // "令"
    int year = 0;                // 1 in the era's first year
};
// Nothing before Meiji (1868-09-08) and for an invalid date.
std::optional<JapaneseEraDate> JapaneseEraOf(const std::chrono::year_month_day& day);
// "令和 6年": the day's era name, a blank and its year in the era, as the
// month captions and the dates of the forms begin; empty where
// JapaneseEraOf gives nothing.
std::string EraYearCaption(const std::chrono::year_month_day& day);

}  // namespace jq
