#pragma once
// The monthly table: the item columns of a table's rows followed by all 60
// month columns, every month column showing one chosen kind of progress
// value (month or cumulative quantity or amount, what remains, or the
// progress percentage). Read-only: no column takes input.

#include <string>

#include "MonthlyValueKind.h"
#include "SheetDefinition.h"

namespace jq::sheets {

namespace monthly {
enum Col : int {
    kRowNumber = 0,
    kKind = 1,  // kind icon, child count, page-break mark
    kName = 2,  // with the 規格 text when the display options ask for it
    kSpec = 3,
    kUnit = 4,
    kQuantity = 5,
    kUnitPrice = 6,
    kAmount = 7,
    kFirstMonth = 8,    // month m is column kFirstMonth + m
    kColumnCount = 68,  // the columns the window shows
    // Printed only.
    kCode = 68,
    kRemarksWithSheet = 69,
    kAllColumnCount = 70,
};

// The chooser's entry of a value kind ("数量" ... "出来高％").
const char* ValueKindName(ValueKind kind);
// Rows drawn with a line on their top edge come every this many rows after
// a page-break mark.
inline constexpr int kRowsPerPage = 20;
inline constexpr const char* kPageBreakMark = sheets::kPageBreakMark;
}  // namespace monthly

// The sheet showing the value kind in its month columns; a kind no
// chooser offers shows the month quantities.
const SheetDefinition& MonthlySheet(monthly::ValueKind valueKind);

// The month cell of a row: the kind's figure for month m (0..59). The
// progress percentage is the cumulative amount over the current amount,
// "0.00%", empty for a row without amount.
std::string MonthlyValueText(const TNodeBase& row, int month, monthly::ValueKind valueKind);
// Progress beyond the contract: |cumulative amount of m| > |amount|.
bool MonthlyOverContract(const TNodeBase& row, int month);
// Whether a page line runs along the row's top edge: the rows counted back
// to the nearest row with the page-break mark (0 on the marked row itself),
// or to the table's start (then the row's place + 1), are a multiple of 20.
bool MonthlyPageLine(const TNodeBase& row);

}  // namespace jq::sheets
