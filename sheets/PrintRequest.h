#pragma once
// What a document window would print or hand over to a workbook: the form,
// the month and the kind of figure it shows. The window answers it; the
// reports and the exports build their output from it alone, so a window
// never needs to know how a form is made.

#include <cstdint>

#include "MonthlyValueKind.h"

namespace jq {

enum class PrintForm {
    None,      // the window prints nothing
    Estimate,  // the estimate (change contract, contractor's or general form by the job and the settings)
    Bill,      // the bill of one month
    Monthly,   // the monthly table, six months a page
    // The invoice cover set of one month, three copies.
    InvoiceCover,
    // The estimate cover in the contractor's form, amounts as the settings say.
    EstimateCover,
    FreeCover,  // the estimate cover as the user wrote it in rich text
};

struct PrintRequest {
    PrintForm form = PrintForm::None;
    // Bill: the month (0..59, 0 the carry-over column); monthly table: the
    // first month printed.
    int32_t month = 0;
    // Monthly table: which figure it shows.
    sheets::monthly::ValueKind valueKind = sheets::monthly::ValueKind::MonthQuantity;
    // Covers: the blank form (白紙), the pictures and captions only.
    bool blank = false;
    // Every form prints the whole job from its root.

    bool operator==(const PrintRequest&) const = default;
};

}  // namespace jq
