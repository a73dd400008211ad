#pragma once
// Which figure the month columns of the monthly table show. The window's
// chooser lists the kinds in this order, the print request carries the one
// chosen and the report prints its title and figures.

#include <cstdint>

namespace jq::sheets::monthly {

enum class ValueKind : uint8_t {
    MonthQuantity = 0,
    CumulativeQuantity = 1,
    MonthAmount = 2,
    CumulativeAmount = 3,
    RemainingQuantity = 4,
    RemainingAmount = 5,
    ProgressPercent = 6,
};
inline constexpr int kValueKindCount = 7;

// The kind's place in the chooser, 0..6 (anything else for a kind no
// chooser offers).
constexpr int IndexOf(ValueKind kind)
{
    return static_cast<int>(kind);
}
constexpr bool IsKnown(ValueKind kind)
{
    return IndexOf(kind) < kValueKindCount;
}

}  // namespace jq::sheets::monthly
