// Exports an estimate of 10,000 rows into the estimate template and, for
// comparison, writes the same cells into a new workbook with libxlsxwriter.

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "KentikuConvert.h"
#include "PlainNodes.h"
#include "TJQData.h"
#include "TNode.h"
#include "Tables.h"

namespace {

constexpr int kTables = 50;
constexpr int kItemsPerTable = 198;  // with the tables and total rows: 10,000 rows

std::unique_ptr<jq::TJQData> Estimate()
{
    auto doc = std::make_unique<jq::TJQData>("bench.jq6");
    jq::TNodeBase* root = doc->GetRoot();
    root->ClearChildren();
    root->InsertChild(std::make_unique<jq::TGokeiNode>(), 0);
    for (int t = 0; t < kTables; ++t) {
        jq::TNodeBase* table = root->InsertChild(std::make_unique<jq::TUtiwakeNode>(), root->Count() - 1);
        table->SetName("内訳" + std::to_string(t));
        for (int i = 0; i < kItemsPerTable; ++i) {
            auto item = std::make_unique<jq::TNode>();
            item->SetName("項目" + std::to_string(i));
            item->SetUnit("m2");
            item->SetQuantity(12.5 + i);
            item->SetPrevQuantity(10.0 + i);
            item->SetUnitPrice(1234.0);
            item->SetPrevUnitPrice(1200.0);
            table->InsertChild(std::move(item), table->Count() - 1);
        }
    }
    doc->Recompute();
    return doc;
}

std::string OutputPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_ExportEstimate(benchmark::State& state)
{
    auto doc = Estimate();
    const std::string out = OutputPath("jq_bench_export.xlsx");
    int64_t rows = 0;
    for (auto _ : state) {
        jq::TExportKeldoranEXCEL exporter(*doc, out, JQ_TEMPLATE_DIR);
        exporter.Progress = [&rows](int32_t, int32_t n) { rows = n; };
        exporter.ExportMitsumori();
        exporter.CloseBook();
    }
    state.counters["rows"] = static_cast<double>(rows);
    std::remove(out.c_str());
}
BENCHMARK(BM_ExportEstimate)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same cells, in the same places, written by libxlsxwriter into a new
// workbook without a template.
void BM_XlsxwriterSameCells(benchmark::State& state)
{
    auto doc = Estimate();
    jq::TPNodeBaseArray rows;
    doc->GetRoot()->NumberSheets(rows);
    const std::string out = OutputPath("jq_bench_xlsxwriter.xlsx");
    for (auto _ : state) {
        lxw_workbook* book = workbook_new(out.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        lxw_format* bold = workbook_add_format(book);
        format_set_bold(bold);
        int page = 0, inPage = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const jq::TNodeBase& row = *rows[i];
            if (inPage > 0 && (row.IndexInParent() == 0 || (inPage + 1) % 20 == 0)) {
                ++page;
                inPage = 0;
            }
            const auto r = static_cast<lxw_row_t>(4 + page * 23 + inPage);
            const std::string texts[] = {row.KindName(),          row.CodeText(),       row.NameText(),
                                         row.SpecText(),          row.UnitText(),       row.PrevQuantityText(),
                                         row.PrevUnitPriceText(), row.PrevAmountText(), row.QuantityText(),
                                         row.UnitPriceText(),     row.AmountText(),     row.RemarksText()};
            for (lxw_col_t c = 0; c < 12; ++c)
                worksheet_write_string(sheet, r, static_cast<lxw_col_t>(2 + c), texts[c].c_str(), nullptr);
            worksheet_write_number(sheet, r, 74, static_cast<double>(i + 2), nullptr);
            worksheet_write_number(sheet, r, 75, 1, nullptr);
            ++inPage;
        }
        workbook_close(book);
    }
    std::remove(out.c_str());
}
BENCHMARK(BM_XlsxwriterSameCells)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
