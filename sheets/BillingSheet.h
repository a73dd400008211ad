#pragma once
// The billing sheet: the rows of one table with their contract values and
// their progress before, in, up to and after one month column. Only the
// progress of that month can be typed, as a month or a cumulative figure,
// quantity or amount.

#include <string>

#include "SheetDefinition.h"

namespace jq::sheets {

namespace billing {
enum Col : int {
    kRowNumber = 0,
    kKind = 1,  // kind icon, child count, page-break mark
    kName = 2,  // with the 規格 text when the display options ask for it
    kSpec = 3,
    kUnit = 4,
    kQuantity = 5,
    kUnitPrice = 6,
    kAmount = 7,
    kPrevCumulativeQuantity = 8,  // up to the month before
    kPrevCumulativeAmount = 9,
    kMonthQuantity = 10,
    kMonthAmount = 11,
    kCumulativeQuantity = 12,
    kCumulativeAmount = 13,
    kRemainingQuantity = 14,
    kRemainingAmount = 15,
    kColumnCount = 16,  // the columns the window shows
    // Hidden from the window; the bill's workbook and form print them.
    kKindName = 16,
    kCode = 17,
    kReferencedRemarks = 18,  // remarks, with the sheet a breakdown or aggregate row refers to
    kRemarksWithSheet = 19,   // remarks, a space and the referred sheet + "参照", as the form prints them
    kAllColumnCount = 20,
};
// Header sections over the columns; the window adds one more, empty, after
// the last.
inline constexpr int kGroupCount = 7;
inline constexpr int kFixedColumns = 3;
inline constexpr const char* kPageBreakMark = sheets::kPageBreakMark;
}  // namespace billing

const SheetDefinition& BillingSheet();

// Columns 10-15: drawn red while the row's progress passes its contract.
bool ShowsOverContract(int col, const TNodeBase& row, const SheetContext& ctx);

}  // namespace jq::sheets
