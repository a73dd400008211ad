#pragma once
// Small helpers shared by the tests of the cost tree.

#include <string>

#include "TNodeBase.h"
#include "Values.h"

namespace jq::test {

// A bare row whose base fields a test may set directly.
struct RawRow : TNodeBase {
    using TNodeBase::amount_;
    using TNodeBase::cumulativeAmount_;
    using TNodeBase::monthAmount_;
    using TNodeBase::sheetNumber_;
    TTree* Clone() const override { return new RawRow(*this); }
};

// Sets the shared number formats for one test and puts them back after it.
class FormatGuard {
public:
    FormatGuard(std::string suryo, std::string msuryo, std::string money)
        : suryo_(SuryoFormat), msuryo_(MSuryoFormat), money_(MoneyFormat)
    {
        SuryoFormat = std::move(suryo);
        MSuryoFormat = std::move(msuryo);
        MoneyFormat = std::move(money);
    }
    ~FormatGuard()
    {
        SuryoFormat = suryo_;
        MSuryoFormat = msuryo_;
        MoneyFormat = money_;
    }
    FormatGuard(const FormatGuard&) = delete;
    FormatGuard& operator=(const FormatGuard&) = delete;

private:
    std::string suryo_, msuryo_, money_;
};

}  // namespace jq::test
