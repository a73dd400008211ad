#pragma once
// Which figures the contractor's estimate forms print: the breakdown and
// its cover take the same three settings, as one value rather than a row
// of flags a caller can put in the wrong order.

#include "UserSettings.h"

namespace jq {

struct EstimatePrintOptions {
    bool noMoney = false;       // no unit prices or amounts anywhere
    bool printEstimate = true;  // the estimate (previous) figures
    bool printRevision = true;  // the revised figures
    bool operator==(const EstimatePrintOptions&) const = default;
};

inline EstimatePrintOptions EstimatePrintOptionsOf(const UserSettings& settings)
{
    return {.noMoney = settings.noMoneyPrint,
            .printEstimate = settings.mitsumoriPrint,
            .printRevision = settings.kaiteiPrint};
}

}  // namespace jq
