#pragma once
// The widest figures a job can hold, for the tests of the windows above
// the model: amounts past ten trillion yen, and a 20-digit quantity.

#include <memory>

#include "PricedJob.h"
#include "TJQData.h"
#include "TNodeBase.h"

namespace jq::test {

inline constexpr double kTwentyDigits = 12345678901234567890.0;
inline constexpr double kWideAmount = 40499985950001.0;  // 40,499,985,950,001
inline constexpr double kWideQuantity = 1999999.8;       // × 1,000,000 = 1,999,999,800,000
inline constexpr double kWidePrice = 1000000.0;

namespace detail {

inline std::unique_ptr<TJQData> GrownJob(DocumentMode mode, bool twentyDigits)
{
    auto doc = MakeDocument();
    doc->SetStartMonth(TYearMonth(2026, 4));
    TNodeBase* direct = doc->GetRoot()->ChildNode(0);
    TNodeBase* formwork = direct->ChildNode(0);
    formwork->SetUnit("m2");
    if (twentyDigits) {
        formwork->SetPrevQuantity(kTwentyDigits);
        formwork->SetQuantity(1);  // a decrease of 20 digits
    }
    TNodeBase* steel = direct->ChildNode(1);
    steel->SetUnit("t");
    steel->SetQuantity(kWideQuantity);
    steel->SetPrevQuantity(kWideQuantity);
    steel->SetUnitPrice(kWidePrice);
    steel->SetPrevUnitPrice(kWidePrice);
    TNodeBase* lump = direct->ChildNode(2);
    lump->SetAmount(kWideAmount);
    lump->SetPrevAmount(kWideAmount);
    doc->SetMode(mode);
    if (mode == DocumentMode::Bill) {
        formwork->SetMonthQuantity(0, twentyDigits ? kTwentyDigits : 8);
        steel->SetMonthQuantity(1, kWideQuantity);
        lump->SetMonthAmount(2, kWideAmount);
        doc->SetMonthTax(2, kWideAmount);
        doc->SetWithheld(2, kWideAmount);
        doc->SetReleased(2, -kWideAmount);
        doc->Kanjyos[2].Amount[0] = -kWideAmount;
    }
    doc->Recompute();
    return doc;
}

}  // namespace detail

// The priced job's rows grown to amounts of 14 digits, billed in months 0
// to 2 (from April 2026) and with taxes, retention and an account line in
// month 2.
inline std::unique_ptr<TJQData> FourteenDigitJob(DocumentMode mode)
{
    return detail::GrownJob(mode, false);
}

// The same with the formwork's quantity of 20 digits, before and billed:
// its amounts run to 26 digits.
inline std::unique_ptr<TJQData> WideJob(DocumentMode mode)
{
    return detail::GrownJob(mode, true);
}

}  // namespace jq::test
