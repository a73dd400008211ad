#pragma once
// Every figure of a job as one text, for comparing two ways of working it
// out: each row's two amounts and its month and cumulative amounts, in tree
// order, then the document's tax and total.

#include <cstdio>
#include <string>

#include "TJQData.h"
#include "TNodeBase.h"

namespace jq::test {

inline std::string JobFigures(const TJQData& doc)
{
    std::string out;
    auto walk = [&out](auto&& self, const TNodeBase& node) -> void {
        char buffer[64];
        for (int i = 0; i < 2; ++i) {
            std::snprintf(buffer, sizeof buffer, "%.17g ", node.Amount(i));
            out += buffer;
        }
        for (int m = 0; m < kMonthCount; ++m) {
            std::snprintf(buffer, sizeof buffer, "%.17g/%.17g ", node.MonthAmount(m), node.CumulativeAmount(m));
            out += buffer;
        }
        out += '\n';
        for (int32_t i = 0; i < node.Count(); ++i)
            self(self, *node.ChildNode(i));
    };
    walk(walk, *doc.GetRoot());
    out += doc.GetContractTaxText() + " " + doc.GetTotalWithTaxText();
    return out;
}

}  // namespace jq::test
