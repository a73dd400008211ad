#pragma once
// The figures and texts of the estimate cover that the cover dialogs show
// and the cover reports print: the amounts by contract, the amount lines of
// the free rich-text cover. Plain C++ over the model.

#include <array>
#include <string>
#include <string_view>

namespace jq {

class TJQData;

// Before tax, consumption tax, with tax.
using CoverAmountTriple = std::array<std::string, 3>;

struct CoverAmounts {
    CoverAmountTriple estimate;  // the "見積金額" box
    CoverAmountTriple revised;   // the "改定金額" box
};

// A first contract shows the previous figures as the estimate and the
// current ones as the revision; a change contract shows its differences in
// both boxes.
CoverAmounts CoverAmountsOf(const TJQData& job);

// The estimate figures the rich-text cover's amount lines carry.
CoverAmountTriple CoverEstimateAmounts(const TJQData& job);

// "工事費：¥", "消費税：¥", "合　計：¥" followed by the amount right-aligned in
// 13 characters (never cut) and "-".
std::string AmountLine(int which, std::string_view amount);
// The three amount lines, each ended by a line feed.
std::string AmountLines(const CoverAmountTriple& amounts);
// A cover line with its amount markers filled, in the order 工事費, 消費税,
// 合計: from the first occurrence of a marker to the end of the line
// becomes that amount's line. A marker may end in "¥" or in the backslash
// that texts from the other platform hold. Unchanged when no marker occurs.
std::string FillAmountLine(std::string line, const CoverAmountTriple& amounts);

// The registration number as the estimate cover's box prints it: the form
// prints the "T" in front of the box, so a number stored with its T (as the
// invoice cover prints it) loses that one T here and the cover shows it once.
std::string CoverRegistrationNumber(std::string_view stored);

}  // namespace jq
