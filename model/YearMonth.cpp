/*
 * Steps calendar months and writes their captions in Japanese era years or western years. A
 * caption first turns the month into its first day, and a month with no such date gives an empty
 * text. Era captions then look that day up in a fixed table, which must stay sorted by start date.
 */
#include "YearMonth.h"

#include <array>

namespace jq {

namespace {

using namespace std::chrono_literals;

// An era has no end field: it runs until the next row's start, which already belongs to the newer
// era.
struct Era {
    std::chrono::year_month_day start;
    std::string_view name;
    std::string_view shortName;
};

// Our own era table, oldest first.
constexpr std::array<Era, 5> Eras{{
    {1868y / 9 / 8, "明治", "明"},
    {1912y / 7 / 30, "大正", "大"},
    {1926y / 12 / 25, "昭和", "昭"},
    {1989y / 1 / 8, "平成", "平"},
    {2019y / 5 / 1, "令和", "令"},
}};

// Floor division, so months before January step back a year.
int64_t FloorDiv(int64_t a, int64_t b)
{
    // Division truncates toward zero, so -1 / 12 gives 0 with remainder -1; the signs differ and
    // the result becomes -1.
    return a / b - (a % b != 0 && (a < 0) != (b < 0));
}

}  // namespace

std::optional<JapaneseEraDate> JapaneseEraOf(const std::chrono::year_month_day& day)
{
    if (!day.ok())
        return std::nullopt;
    // Newest first, so the first start not after the day wins: 2019-04-30 passes over 令和 and gives
    // 平成 31.
    for (auto era = Eras.rbegin(); era != Eras.rend(); ++era) {
        if (day >= era->start)
            return JapaneseEraDate{era->name, era->shortName, int(day.year()) - int(era->start.year()) + 1};
    }
    return std::nullopt;
}

std::string EraYearCaption(const std::chrono::year_month_day& day)
{
    const std::optional<JapaneseEraDate> era = JapaneseEraOf(day);
    if (!era)
        return {};
    return std::string(era->name) + " " + std::to_string(era->year) + "年";
}

TYearMonth& TYearMonth::PrevMonth()
{
    if (--month_ <= 0) {
        month_ = 12;
        --year_;
    }
    return *this;
}

TYearMonth TYearMonth::AddMonths(int32_t n) const
{
    if (IsZero())
        return *this;  // no month stays no month
    // 64-bit so that no n overflows the sum.
    int64_t t = int64_t(month_) + n - 1;
    // January 2020 with n = -1: t = -1, years = -1, month -1 + 12 + 1 = 12, so December 2019.
    int64_t years = FloorDiv(t, 12);
    return TYearMonth(static_cast<int32_t>(year_ + years), static_cast<int32_t>(t - years * 12 + 1), day_);
}

namespace {

// The first day of the month, when there is such a date to caption.
std::optional<std::chrono::year_month_day> FirstDay(const TYearMonth& m)
{
    if (m.IsZero() || m.Month() < 1 || m.Month() > 12 || m.Year() < 1 || m.Year() > 9999)
        return std::nullopt;
    return std::chrono::year{m.Year()} / std::chrono::month(unsigned(m.Month())) / 1;
}

std::string EraCaption(const TYearMonth& m, bool full)
{
    // The first day decides for the whole month: January 1989 is 昭 64/1, although 平成 began on the
    // 8th.
    auto day = FirstDay(m);
    if (!day)
        return {};
    const std::string month = std::to_string(m.Month());
    if (full) {
        const std::string year = EraYearCaption(*day);
        return year.empty() ? std::string() : year + month + "月";
    }
    auto era = JapaneseEraOf(*day);
    if (!era)
        return {};
    return std::string(era->shortName) + " " + std::to_string(era->year) + "/" + month;
}

}  // namespace

std::string TYearMonth::EraLabel() const
{
    return EraCaption(*this, true);
}

std::string TYearMonth::EraShortLabel() const
{
    return EraCaption(*this, false);
}

std::string TYearMonth::WesternLabel() const
{
    if (!FirstDay(*this))
        return {};
    std::string year = std::to_string(year_);
    // FirstDay has limited the year to 1..9999, so there is no minus sign to pad around; 987
    // becomes "0987".
    if (year.size() < 4)
        year.insert(0, 4 - year.size(), '0');
    return year + "年" + std::to_string(month_) + "月";
}

}  // namespace jq
