// Recomputes a synthetic job of 100,000 rows with 60 months of progress and
// reports the time per row.

#include <benchmark/benchmark.h>

#include <memory>

#include "PlainNodes.h"
#include "TIssikiNode.h"
#include "TKeihiNode.h"
#include "TNode.h"
#include "Tables.h"

namespace {

constexpr int kSheets = 200;
constexpr int kRowsPerSheet = 500;  // 200 sheets x 500 rows = 100,000 rows

// Rows are cloned from billed templates: filling each row through its
// setters would recompute it once per month column.
std::unique_ptr<jq::TNodeBase> BilledItem()
{
    auto item = std::make_unique<jq::TNode>();
    item->SetUnitPrice(1234.0);
    item->SetQuantity(60.5);
    item->SetPrevQuantity(50.0);
    item->SetPrevUnitPrice(990.0);
    for (int m = 0; m < jq::kMonthCount; ++m)
        item->SetMonthQuantity(m, 1.0 + 0.01 * m);
    return item;
}

std::unique_ptr<jq::TNodeBase> BilledLumpSum()
{
    auto lump = std::make_unique<jq::TIssikiNode>();
    lump->SetAmount(12000.0);
    for (int m = 0; m < jq::kMonthCount; ++m)
        lump->SetMonthAmount(m, 200.0);
    return lump;
}

// A root breakdown table of sheets; each sheet holds unit-priced items
// billed in every month column, lump sums, a subtotal every 50 rows, a
// running total and an expense row at its end.
std::unique_ptr<jq::TUtiwakeNode> MakeJob()
{
    const auto item = BilledItem();
    const auto lump = BilledLumpSum();
    auto root = std::make_unique<jq::TUtiwakeNode>();
    for (int s = 0; s < kSheets; ++s) {
        jq::TNodeBase* sheet = root->InsertChild(std::make_unique<jq::TUtiwakeNode>(), root->Count() - 1);
        for (int r = 0; r < kRowsPerSheet - 3; ++r) {
            std::unique_ptr<jq::TNodeBase> row =
                r % 50 == 49 ? std::make_unique<jq::TSyokeiNode>() : jq::CopyOf(r % 10 == 9 ? *lump : *item);
            sheet->InsertChild(std::move(row), sheet->Count() - 1);
        }
        sheet->InsertChild(std::make_unique<jq::TRuikeiNode>(), sheet->Count() - 1);
        jq::TNodeBase* expense = sheet->InsertChild(std::make_unique<jq::TKeihiNode>(), sheet->Count() - 1);
        expense->SetQuantity(5.0);
    }
    return root;
}

void BM_RecalcJob(benchmark::State& state)
{
    auto job = MakeJob();
    for (auto _ : state) {
        job->RecalcChildren();
        benchmark::DoNotOptimize(job->Amount(0));
    }
    const double rows = double(kSheets) * kRowsPerSheet;
    state.counters["rows"] = rows;
    // Seconds per row, shown with a unit prefix (for example "1.2u").
    state.counters["time_per_row"] =
        benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_RecalcJob)->Unit(benchmark::kMillisecond);
