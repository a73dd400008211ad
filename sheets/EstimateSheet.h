#pragma once
// The estimate sheet: the rows of one table with the previous contract's
// values beside the current ones and their difference.

#include <string>

#include "SheetDefinition.h"

namespace jq::sheets {

// The estimate sheet's columns, by what they show.
namespace estimate {
enum Col : int {
    kRowNumber = 0,
    kKind = 1,  // kind icon, child count, page-break mark
    kCode = 2,
    kName = 3,
    kSpec = 4,
    kUnit = 5,
    kPrevQuantity = 6,
    kPrevUnitPrice = 7,
    kPrevAmount = 8,
    kQuantity = 9,
    kUnitPrice = 10,
    kAmount = 11,
    kQuantityDiff = 12,
    kAmountDiff = 13,
    kRemarks = 14,
    kColumnCount = 15,  // the columns the window shows
    // Hidden from the window; the workbooks and the forms print them.
    kKindName = 15,
    kReferencedRemarks = 16,  // remarks, with the sheet a breakdown or aggregate row refers to
    kRemarksWithSheet = 17,   // remarks, a space and the referred sheet + "参照", as the forms print them
    kAllColumnCount = 18,
};
inline constexpr int kGroupCount = 6;
// The page-break mark after the child count in the kind column.
inline constexpr const char* kPageBreakMark = sheets::kPageBreakMark;
}  // namespace estimate

const SheetDefinition& EstimateSheet();

// The heading of a change contract's columns: "変更契約(第n回)".
std::string ChangeContractCaption(int changeNumber);

}  // namespace jq::sheets
