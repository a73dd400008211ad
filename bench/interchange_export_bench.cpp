// The Excel hand-over against libxlsxwriter writing the same cells into a
// new workbook, side by side:
//   BM_ExportEstimate        a 10,000-row estimate into its template;
//                            a_ms ours, b_ms libxlsxwriter, ratio a/b
//   BM_MonthlyExportMemory   a 10,000-row monthly table (both sheets): the
//                            peak memory above the process before, per row;
//                            a_KiB_per_row ours, b_KiB_per_row libxlsxwriter
//                            (which keeps a workbook's cells until it is
//                            closed), ratio a/b
//   BM_HostileImportMemory   small workbooks packed to unpack huge (a sheet
//                            of millions of cells, shared strings of
//                            millions of items): the import's peak memory
//                            above the process before, against the file;
//                            ratio is the larger peak / its file's size
// Memory is measured in a child process forked for each run.

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BenchRatios.h"
#include "BilledJob.h"
#include "../tests/interchange/PackageFixture.h"
#include "KentikuConvert.h"
#include "PlainNodes.h"
#include "ProcessMemory.h"
#include "TJQData.h"
#include "TNode.h"
#include "Tables.h"

namespace {

constexpr int kTables = 50;
constexpr int kItemsPerTable = 198;  // with the tables and total rows: 10,000 rows
// Counts all numbered rows, not just items; BM_MonthlyExportMemory takes the table, total and job
// total rows off before it fills the job.
constexpr int kMonthlyRows = 10000;

// Builds the document that both sides of BM_ExportEstimate write. Previous and current figures are
// both set so that both groups of columns have content, and the quantities differ from item to
// item (12.5 to 209.5 within a table).
std::unique_ptr<jq::TJQData> Estimate()
{
    auto doc = std::make_unique<jq::TJQData>("bench.jq6");
    jq::TNodeBase* root = doc->GetRoot();
    root->ClearChildren();
    // The total row goes in first, into the emptied root, so that the later inserts at Count() - 1
    // have a last child to go in front of.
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
    // Amounts are worked out here, before any timing starts, so neither writer is charged for it.
    doc->Recompute();
    return doc;
}

// An empty name gives the temporary folder with a trailing separator, which BM_HostileImportMemory
// relies on when it appends file names directly.
std::string OutputPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// The estimate's cells, in the same places, written by libxlsxwriter into a
// new workbook without a template.
void XlsxwriterEstimate(jq::TJQData& doc, const std::string& out)
{
    jq::TPNodeBaseArray rows;
    // Flattens the tree into one array in output order; the loop below then needs only the index
    // and each row's place in its parent.
    doc.GetRoot()->NumberSheets(rows);
    lxw_workbook* book = workbook_new(out.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    int page = 0, inPage = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const jq::TNodeBase& row = *rows[i];
        // A new page starts at the first child of a parent, or once 19 rows are on the page, since
        // inPage is then 19 and 19 + 1 divides by 20. The inPage > 0 test keeps a row that already
        // opens a page from leaving an empty one behind it.
        if (inPage > 0 && (row.IndexInParent() == 0 || (inPage + 1) % 20 == 0)) {
            ++page;
            inPage = 0;
        }
        // Pages are 23 sheet rows apart and rows count from zero: page 0 starts at row 4, page 1
        // at row 27, and the last of 19 rows on page 0 lands on row 22.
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
    // libxlsxwriter assembles and writes the file in this call and frees the workbook, so it
    // belongs to the timed work, as CloseBook does on the other side.
    workbook_close(book);
}

// The document is built once and shared by both sides, so only the writing is timed, including the
// exporter's construction. With five iterations the reported median is the third of the sorted
// times.
void BM_ExportEstimate(benchmark::State& state)
{
    auto doc = Estimate();
    const std::string ours = OutputPath("jq_bench_export.xlsx");
    const std::string theirs = OutputPath("jq_bench_xlsxwriter.xlsx");
    int64_t rows = 0;
    bench::TimeSideBySide(
        state,
        [&] {
            jq::TExportKeldoranEXCEL exporter(*doc, ours, JQ_TEMPLATE_DIR);
            // The exporter reports its own row count as the second argument; the value of the last
            // call is kept, and it stays 0 if no call comes.
            exporter.Progress = [&rows](int32_t, int32_t n) { rows = n; };
            exporter.ExportMitsumori();
            exporter.CloseBook();
        },
        [&] { XlsxwriterEstimate(*doc, theirs); });
    state.counters["rows"] = static_cast<double>(rows);
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
}
BENCHMARK(BM_ExportEstimate)->Unit(benchmark::kMillisecond)->Iterations(5);

// The monthly table's cells of both sheets, in the same places, written by
// libxlsxwriter.
bool XlsxwriterMonthly(jq::TJQData& doc, const std::string& out)
{
    jq::TPNodeBaseArray rows;
    doc.GetRoot()->NumberSheets(rows);
    lxw_workbook* book = workbook_new(out.c_str());
    for (int s = 0; s < 2; ++s) {
        lxw_worksheet* sheet = workbook_add_worksheet(book, s == 0 ? "数量" : "金額");
        // Month captions sit in row 3, directly above the data that starts in row 4, and use the
        // same 13 + k columns as the month cells.
        for (int k = 0; k < jq::kMonthCount; ++k)
            worksheet_write_string(sheet, 3, static_cast<lxw_col_t>(13 + k), doc.MonthCaption(k).c_str(), nullptr);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const jq::TNodeBase& row = *rows[i];
            // Unlike the estimate there are no page blocks: row i goes straight to sheet row 4 +
            // i.
            const auto r = static_cast<lxw_row_t>(4 + i);
            const std::string texts[] = {row.KindName(),          row.CodeText(),       row.NameText(),
                                         row.SpecText(),          row.UnitText(),       row.PrevQuantityText(),
                                         row.PrevUnitPriceText(), row.PrevAmountText(), row.QuantityText(),
                                         row.UnitPriceText(),     row.AmountText()};
            for (lxw_col_t c = 0; c < 11; ++c)
                worksheet_write_string(sheet, r, static_cast<lxw_col_t>(2 + c), texts[c].c_str(), nullptr);
            for (int k = 0; k < jq::kMonthCount; ++k) {
                // The two sheets differ only in their name and here: the first takes the month's
                // quantity, the second its amount.
                const std::string month = s == 0 ? row.MonthQuantityText(k) : row.MonthAmountText(k);
                worksheet_write_string(sheet, r, static_cast<lxw_col_t>(13 + k), month.c_str(), nullptr);
            }
            // The remarks follow the months instead of the other texts: with 60 months from column
            // 13 the last one is in column 72, so 73 is the next free column.
            worksheet_write_string(sheet, r, 73, row.RemarksText().c_str(), nullptr);
            worksheet_write_number(sheet, r, 74, static_cast<double>(i + 2), nullptr);
            worksheet_write_number(sheet, r, 75, 1, nullptr);
        }
    }
    // The result becomes the answer of the child process, so a failed close makes PeakOf return
    // false.
    return workbook_close(book) == LXW_NO_ERROR;
}

void BM_MonthlyExportMemory(benchmark::State& state)
{
    jq::TJQData doc("monthly.jq6");
    // Items, and per table of 198 its row and its total, and the job's total.
    bench::FillJob(doc, kMonthlyRows - 2 * (kMonthlyRows / 200) - 1, 198);
    const std::string ours = OutputPath("jq_bench_monthly.xlsx");
    const std::string theirs = OutputPath("jq_bench_monthly_xlsxwriter.xlsx");
    std::vector<double> a, b;
    for (auto _ : state) {
        double peak = 0;
        // The child inherits the filled document through the fork, and PeakOf takes its baseline
        // afterwards, so the document's existing pages are not charged to the export. The file it
        // writes stays on disk for the parent to remove.
        if (!bench::PeakOf(
                [&] {
                    jq::TExportKeldoranEXCEL exporter(doc, ours, JQ_TEMPLATE_DIR);
                    exporter.ExportTsukibetsu();
                    exporter.CloseBook();
                    return true;
                },
                peak))
            state.SkipWithError("the monthly export failed");
        a.push_back(peak);
        if (!bench::PeakOf([&] { return XlsxwriterMonthly(doc, theirs); }, peak))
            state.SkipWithError("libxlsxwriter failed");
        b.push_back(peak);
    }
    jq::TPNodeBaseArray rows;
    doc.GetRoot()->NumberSheets(rows);
    // Dividing bytes by 1024 times the rows gives KiB per row in one step: 102,400,000 bytes over
    // 10,000 rows is 10. The row count comes from NumberSheets, so it reflects the job as built.
    const double perRow = 1024.0 * static_cast<double>(rows.size());
    state.counters["rows"] = static_cast<double>(rows.size());
    state.counters["a_KiB_per_row"] = bench::Median(a) / perRow;
    state.counters["b_KiB_per_row"] = bench::Median(b) / perRow;
    state.counters["ratio"] = bench::Median(a) / bench::Median(b);
    std::remove(ours.c_str());
    std::remove(theirs.c_str());
}
BENCHMARK(BM_MonthlyExportMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HostileImportMemory(benchmark::State& state)
{
    const std::string folder = OutputPath("");
    // Left open on purpose: each case adds its own items and the closing tag.
    const std::string sst = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    // 60 MB of cells, and 60 MB of string items, each packed to a few
    // hundred KB.
    const std::size_t unpacked = 60u << 20;
    struct Case {
        const char* name;
        std::string path;
    };
    const std::vector<Case> cases = {{"sheet", folder + "jq_bench_packed_sheet.xlsx"},
                                     {"strings", folder + "jq_bench_packed_strings.xlsx"}};
    // Repeated takes a length in bytes, so 240 holds sixteen of these 15-byte cells. A row is then
    // 251 bytes, and 60 MB of them is about 250,000 rows or 4 million cells.
    const std::string row = "<row>" + jq::test::Repeated("<c><v>1</v></c>", 240) + "</row>";
    // The cell's type "s" makes its value an index into the shared strings, here item 0, so the
    // second workbook's tiny sheet still refers to its huge string table of over 12 million empty
    // items.
    const std::string oneCell = R"(<row><c t="s"><v>0</v></c></row>)";
    if (!jq::test::WritePackage(cases[0].path,
                                jq::test::OneSheetParts(jq::test::SheetXml(jq::test::Repeated(row, unpacked)),
                                                        sst + "<si><t>x</t></si></sst>")) ||
        !jq::test::WritePackage(cases[1].path,
                                jq::test::OneSheetParts(jq::test::SheetXml(oneCell),
                                                        sst + jq::test::Repeated("<si/>", unpacked) + "</sst>")))
        std::abort();
    // One list of peaks per case, in the order of `cases`; the two are read by the same index
    // below.
    std::vector<std::vector<double>> peaks(cases.size());
    for (auto _ : state) {
        for (std::size_t i = 0; i < cases.size(); ++i) {
            double peak = 0;
            bench::PeakOf(
                [&] {
                    // The document is created inside the child, so its own memory counts towards
                    // the import's peak.
                    jq::TJQData doc("hostile.jq6");
                    try {
                        jq::TKentikuEXCEL importer(doc, cases[i].path);
                        importer.Import();
                    } catch (const jq::EEXCELException&) {
                    }
                    return true;
                },
                peak);
            peaks[i].push_back(peak);
        }
    }
    double worst = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        struct stat info {};
        ::stat(cases[i].path.c_str(), &info);
        const double peak = bench::Median(peaks[i]);
        state.counters[std::string(cases[i].name) + "_file_KiB"] = static_cast<double>(info.st_size) / 1024.0;
        state.counters[std::string(cases[i].name) + "_peak_MiB"] = peak / bench::kMiB;
        // Both figures are in bytes, so the quotient has no unit: a 300 KB file with a 30 MB peak
        // gives 100. The larger of the two cases is kept, and the file's size has to be read
        // before it is removed.
        worst = std::max(worst, peak / static_cast<double>(info.st_size));
        std::remove(cases[i].path.c_str());
    }
    state.counters["ratio"] = worst;
}
BENCHMARK(BM_HostileImportMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
