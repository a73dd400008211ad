// The Excel exports: paging and headings of the breakdown forms, the style
// rules by kind and form, the bill of a month, the monthly table, identity
// numbers, progress, and what a failed export leaves behind.

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../model/DocTestSupport.h"
#include "KentikuConvert.h"
#include "PlainNodes.h"
#include "TJQData.h"
#include "TNode.h"
#include "WorkbookTestSupport.h"

namespace jq {
namespace {

using test::AddRow;
using test::Cell;
using test::ReadBack;
using test::ScratchFolder;

// Exports small documents as Excel workbooks and reads cells, styles and package parts back from
// the saved files. Export is the usual path: it opens an exporter on the template folder, runs the
// form the test passes in, closes the book and returns the path. The paged forms use blocks of 23
// sheet rows with data from the block's fifth row on, 19 rows to a page; the root's table is on
// page 0 and its subtables follow. The monthly table runs on without pages. Many expected figures
// come from the nodes' own text methods, so those tests check placement, not number formats.
class ExcelExportTest : public ::testing::Test {
protected:
    ExcelExportTest() : doc_("job.jq6")
    {
        root_ = doc_.GetRoot();
        // Starts from a root table that holds only its total row; rows added later go before it.
        root_->ClearChildren();
        root_->InsertChild(std::make_unique<TGokeiNode>(), 0);
        doc_.SetStartMonth(TYearMonth(2020, 4, 0));
    }

    // An item row with figures in both elements of its pairs.
    TNodeBase* Item(TNodeBase& table, const std::string& name, double quantity = 2, double price = 1000)
    {
        TNodeBase* row = AddRow(table, kNode, name);
        row->SetUnit("m");
        row->SetQuantity(quantity);
        // One higher than the quantity, so a form that takes the wrong one of the pair shows a
        // different number. The unit price is the same in both.
        row->SetPrevQuantity(quantity + 1);
        row->SetUnitPrice(price);
        row->SetPrevUnitPrice(price);
        return row;
    }

    // Root: a table of 25 rows (24 items and its total), a second table.
    void PagingDocument()
    {
        first_ = AddRow(*root_, kUtiwakeNode, "躯体工事");
        for (int i = 1; i <= 24; ++i)
            Item(*first_, "項目" + std::to_string(i));
        second_ = AddRow(*root_, kUtiwakeNode, "仕上工事");
        for (int i = 1; i <= 5; ++i)
            Item(*second_, "仕上" + std::to_string(i));
        // The root has 3 rows, the first table 25 and the second 6, 34 altogether; they fill 1, 2
        // and 1 pages.
        doc_.Recompute();
    }

    std::string Export(const std::function<void(TExportKeldoranEXCEL&)>& run, const std::string& name = "out.xlsx")
    {
        const std::string out = folder_.File(name);
        TExportKeldoranEXCEL exporter(doc_, out, test::TemplateFolder());
        run(exporter);
        exporter.CloseBook();
        return out;
    }

    TJQData doc_;
    TNodeBase* root_ = nullptr;
    TNodeBase* first_ = nullptr;
    TNodeBase* second_ = nullptr;
    ScratchFolder folder_;
};

TEST_F(ExcelExportTest, TablesPageEveryNineteenRowsUnderTheirHeadings)
{
    PagingDocument();
    ReadBack back(Export([](auto& e) { e.ExportMitsumori(); }));
    // Page 0: the root's three rows, no heading in D.
    EXPECT_EQ(back.Text("E5"), "躯体工事");
    EXPECT_EQ(back.Text("E6"), "仕上工事");
    EXPECT_EQ(back.Text("E7"), "工事費 合計");
    EXPECT_EQ(back.Text("D2"), "");
    EXPECT_EQ(back.Text("N2"), "No.1");
    struct Case {
        int32_t row;
        const char* name;
    };
    // A page's first data row is page times 23 plus 5. Item 1 is at 28, item 19 at 46 fills the
    // page, and item 20 opens the next at 51. Row 50 holds that page's column headings, and row 57
    // stays empty because the next table starts a new page.
    const Case rows[] = {{28, "項目1"},         {46, "項目19"}, {50, "名称"},  {51, "項目20"},       {55, "項目24"},
                         {56, "躯体工事 合計"}, {57, ""},       {74, "仕上1"}, {79, "仕上工事 合計"}};
    for (const Case& c : rows)
        EXPECT_EQ(back.Text(Cell("E", c.row)), c.name) << c.row;
    // The heading stands in the second row of a block and is repeated when a table runs on, as in
    // rows 25 and 48.
    const Case headings[] = {{25, "内訳1号:  躯体工事"}, {48, "内訳1号:  躯体工事"}, {71, "内訳2号:  仕上工事"}};
    for (const Case& c : headings)
        EXPECT_EQ(back.Text(Cell("D", c.row)), c.name) << c.row;
    test::ExpectTexts(back, {{"N25", "No.2"},
                             {"N48", "No.3"},
                             {"N71", "No.4"},
                             {"N5", "内訳1号 参照"},
                             {"C28", "単価つき項目"},
                             {"G28", "m"}});
}

TEST_F(ExcelExportTest, PrintAreaEndsWithTheLastWrittenPage)
{
    PagingDocument();
    const std::string estimate = Export([](auto& e) { e.ExportMitsumori(); }, "estimate.xlsx");
    // Four pages of 23 rows end at row 92. The bracket that closes the search text keeps a longer
    // number such as 920 from matching.
    EXPECT_NE(test::PackagePart(estimate, "xl/workbook.xml").find("!$A$1:$N$92<"), std::string::npos);
    const std::string monthly = Export([](auto& e) { e.ExportTsukibetsu(); }, "monthly.xlsx");
    const std::string workbook = test::PackagePart(monthly, "xl/workbook.xml");
    // The 34 rows follow one another from row 5 on, so the last one is 38, on both sheets.
    EXPECT_NE(workbook.find("'数量'!$A$1:$BV$38<"), std::string::npos) << workbook;
    EXPECT_NE(workbook.find("'金額'!$A$1:$BV$38<"), std::string::npos) << workbook;
}

TEST_F(ExcelExportTest, PagesPastTheTemplatesRepeatItsPage)
{
    // One table of 6,000 items: 317 pages of 19 rows, more than the
    // template's 300.
    TNodeBase* table = AddRow(*root_, kUtiwakeNode, "躯体工事");
    for (int i = 1; i <= 6000; ++i)
        Item(*table, "項目" + std::to_string(i));
    doc_.Recompute();
    const std::string out = Export([](auto& e) { e.ExportMitsumori(); });
    const std::string sheet = test::PackagePart(out, "xl/worksheets/sheet1.xml");
    ReadBack back(out);
    // The first page, the template's last ones and those past it.
    for (int32_t page : {0, 298, 299, 300, 301}) {
        SCOPED_TRACE(page + 1);
        const int32_t top = page * kExportPageRows + 1;
        test::ExpectTexts(back, {{Cell("E", top), "見　積　内　訳　書"},
                                 {Cell("C", top + 3), "種別"},
                                 {Cell("E", top + 3), "名称"},
                                 {Cell("N", top + 1), "No." + std::to_string(page + 1)}});
        EXPECT_EQ(back.Look(Cell("E", top + 3)).Top, "thin");
        EXPECT_EQ(back.Look(Cell("M", top + 3)).Bottom, "thin");
        for (int32_t row : {top + 4, top + 21}) {
            EXPECT_EQ(back.Look(Cell("E", row)).Left, "thin") << row;
            EXPECT_EQ(back.Look(Cell("M", row)).Right, "thin") << row;
        }
        EXPECT_EQ(back.Look(Cell("E", top + 22)).Bottom, "thin");
        if (page > 0) {
            // A break's id is the row it follows, here the last row of the page before; the first
            // page therefore has none.
            EXPECT_NE(sheet.find("<brk id=\"" + std::to_string(page * kExportPageRows) + "\""), std::string::npos);
        }
    }
    // Page 0 belongs to the root, so page 301 is the table's 301st and starts with item 300 times
    // 19 plus 1, or 5701.
    EXPECT_EQ(back.Text(Cell("E", 301 * kExportPageRows + 5)), "項目5701");
    EXPECT_EQ(back.Text(Cell("D", 301 * kExportPageRows + 2)), "内訳1号:  躯体工事");
    // Nothing is drawn past the last page; the print area ends with it.
    EXPECT_EQ(sheet.find("<brk id=\"" + std::to_string(317 * kExportPageRows) + "\""), std::string::npos);
    EXPECT_EQ(back.Text(Cell("E", 317 * kExportPageRows + 1)), "");
    EXPECT_NE(test::PackagePart(out, "xl/workbook.xml").find("!$A$1:$N$" + std::to_string(317 * kExportPageRows) + "<"),
              std::string::npos);
}

TEST_F(ExcelExportTest, PagesPastTheTemplatesTakeTheTemplatesLookNotTheWrittenOne)
{
    // One table of 6,000 items from page 1 on, 19 rows a page: a subtotal
    // on the fifth row of page 300, the template's last, and on the eighth
    // row of page 302.
    TNodeBase* table = AddRow(*root_, kUtiwakeNode, "躯体工事");
    constexpr int32_t kLastDrawn = 299, kPast = 301;
    // Rows are counted from 0 within the table: 298 times 19 plus 4 is 5666, and 300 times 19 plus
    // 7 is 5707.
    const std::set<int32_t> subtotals = {(kLastDrawn - 1) * 19 + 4, (kPast - 1) * 19 + 7};
    int32_t rows = 0;
    // rows counts every row added, i only the items. The loop ends after 6000 items and both
    // subtotals, so rows is 6002, which is also the index of the table's total row.
    for (int i = 1; i <= 6000; ++rows) {
        if (subtotals.contains(rows))
            AddRow(*table, kSyokeiNode);
        else
            Item(*table, "項目" + std::to_string(i++));
    }
    doc_.Recompute();
    ReadBack back(Export([](auto& e) { e.ExportMitsumori(); }));
    // Covers pages 299 to 302 as printed. If the pages past the template were copied from the
    // written sheet, the fifth row of pages 301 and 302 would be bold and centred like the
    // subtotal on page 300.
    for (int32_t page = kLastDrawn - 1; page <= kPast; ++page) {
        SCOPED_TRACE("page " + std::to_string(page + 1));
        for (int32_t line = 0; line < 19; ++line) {
            const int32_t row = page * kExportPageRows + 5 + line;
            const bool subtotal = subtotals.contains((page - 1) * 19 + line);
            EXPECT_EQ(back.Look(Cell("E", row)).Horizontal, subtotal ? "center" : "left") << row;
            for (const char* column : {"E", "J", "M"})
                EXPECT_EQ(back.Look(Cell(column, row)).Bold, subtotal) << column << row;
            EXPECT_EQ(back.Look(Cell("H", row)).Bold, false) << row;
        }
    }
    // Rows the last page leaves empty show nothing of the pages before.
    const int32_t last = rows;  // the table's total row, counted from 0
    // 6002 divided by 19 is 315 with 17 left, so the last page is 316 and its last used line is
    // 17. The assertion makes sure that an unused line is there to look at.
    const int32_t lastPage = 1 + last / 19, lastLine = last % 19;
    ASSERT_LT(lastLine, 18);
    const int32_t empty = lastPage * kExportPageRows + 5 + lastLine + 1;
    for (const char* column : {"C", "E", "H", "J", "M", "N", "BW"}) {
        EXPECT_EQ(back.Text(Cell(column, empty)), "") << column << empty;
        EXPECT_FALSE(back.Look(Cell(column, empty)).Bold) << column << empty;
    }
}

TEST_F(ExcelExportTest, PageBreakMarkStartsAPageOnlyInsideOne)
{
    PagingDocument();
    // Two rows stay on page 3 and row 76 is left blank. 仕上3 moves to row 4 times 23 plus 5, or 97,
    // under a repeated heading.
    second_->ChildNode(2)->TogglePageBreak();  // 仕上3 starts page 4
    // A mark on a row that already starts a page must add nothing; otherwise an empty page would
    // come first and 仕上1 would not be found at row 74.
    second_->ChildNode(0)->TogglePageBreak();  // already starts page 3
    ReadBack back(Export([](auto& e) { e.ExportMitsumori(); }));
    test::ExpectTexts(back, {{"E74", "仕上1"},
                             {"E75", "仕上2"},
                             {"E76", ""},
                             {"E97", "仕上3"},
                             {"D94", "内訳2号:  仕上工事"},
                             {"N94", "No.5"}});
}

TEST_F(ExcelExportTest, NameAndAmountStylesFollowKindAndForm)
{
    Item(*root_, "品");
    AddRow(*root_, kSyokeiNode);
    AddRow(*root_, kTytleNode, "見出し");
    AddRow(*root_, kRuikeiNode);
    doc_.Recompute();
    // Rows 5..9: item, subtotal, title, running total, table total.
    struct Case {
        const char* form;
        std::function<void(TExportKeldoranEXCEL&)> run;
        std::vector<const char*> emphasised;  // bold for kinds 3, 4, 5, 8
        std::vector<const char*> totalsOnly;  // bold for kinds 3, 5, 8
        std::vector<const char*> neverBold;
    };
    // The bold columns differ by form, and the bill has a second group that stays plain on a
    // subtotal but is bold on a running or table total.
    const std::vector<Case> cases = {
        {"estimate", [](auto& e) { e.ExportMitsumori(); }, {"J", "M"}, {}, {"H", "K", "N"}},
        {"general", [](auto& e) { e.ExportMitsumoriHanyo(); }, {"J", "N"}, {}, {"G", "M", "O"}},
        {"change", [](auto& e) { e.ExportHenko(); }, {"J", "O"}, {}, {"M", "N"}},
        {"bill", [](auto& e) { e.ExportSeikyu(3); }, {"I", "K"}, {"M", "O", "Q"}, {"H", "L", "N"}},
        {"monthly", [](auto& e) { e.ExportTsukibetsu(); }, {"J", "M", "N", "BU"}, {}, {"H", "K", "BV"}},
    };
    const int32_t item = 5, subtotal = 6, title = 7, running = 8, total = 9;
    for (const Case& c : cases) {
        ReadBack back(Export(c.run, std::string(c.form) + ".xlsx"));
        SCOPED_TRACE(c.form);
        for (int32_t row : {subtotal, running, total}) {
            EXPECT_EQ(back.Look(Cell("E", row)).Horizontal, "center") << row;
            EXPECT_TRUE(back.Look(Cell("E", row)).Bold) << row;
        }
        // A title has a bold name but no horizontal alignment set, and its figure columns stay
        // plain.
        EXPECT_EQ(back.Look(Cell("E", title)).Horizontal, "");
        EXPECT_TRUE(back.Look(Cell("E", title)).Bold);
        EXPECT_EQ(back.Look(Cell("E", item)).Horizontal, "left");
        EXPECT_FALSE(back.Look(Cell("E", item)).Bold);
        for (const char* column : c.emphasised) {
            EXPECT_TRUE(back.Look(Cell(column, subtotal)).Bold) << column;
            EXPECT_TRUE(back.Look(Cell(column, total)).Bold) << column;
            EXPECT_FALSE(back.Look(Cell(column, item)).Bold) << column;
            EXPECT_FALSE(back.Look(Cell(column, title)).Bold) << column;
        }
        for (const char* column : c.totalsOnly) {
            EXPECT_FALSE(back.Look(Cell(column, subtotal)).Bold) << column;
            EXPECT_TRUE(back.Look(Cell(column, running)).Bold) << column;
            EXPECT_TRUE(back.Look(Cell(column, total)).Bold) << column;
        }
        for (const char* column : c.neverBold)
            EXPECT_FALSE(back.Look(Cell(column, total)).Bold) << column;
    }
}

TEST_F(ExcelExportTest, GeneralFormAndChangeContractColumns)
{
    TNodeBase* lump = AddRow(*root_, kIssikiNode, "仮設");
    lump->SetAmount(5000.0);
    Item(*root_, "鉄筋", 4, 250);
    doc_.SetChangeNumber(3);
    doc_.Recompute();
    {
        ReadBack back(Export([](auto& e) { e.ExportMitsumoriHanyo(); }, "general.xlsx"));
        EXPECT_EQ(back.Text("H5"), "式");
        EXPECT_EQ(back.Text("L5"), "式");
        // Child 1 is the 鉄筋 row, reached here through its neighbour. Its quantity is 4 and its
        // Prev quantity 5, so K and G cannot be swapped unnoticed.
        EXPECT_EQ(back.Text("K6"), lump->ParentNode()->ChildNode(1)->QuantityText());
        EXPECT_EQ(back.Text("G6"), root_->ChildNode(1)->PrevQuantityText());
        EXPECT_EQ(back.Text("M6"), root_->ChildNode(1)->UnitPriceText());
        EXPECT_EQ(back.Text("N2"), "No.1");
    }
    ReadBack back(Export([](auto& e) { e.ExportHenko(); }, "change.xlsx"));
    EXPECT_EQ(back.Text("K3"), "変更契約(第3回)");
    EXPECT_EQ(back.Text("P2"), "No.1");
    EXPECT_EQ(back.Text("N6"), root_->ChildNode(1)->QuantityDiffText());
    EXPECT_EQ(back.Text("O6"), root_->ChildNode(1)->AmountDiffText());
    EXPECT_EQ(back.Text("M6"), root_->ChildNode(1)->AmountText());
}

TEST_F(ExcelExportTest, BillOfCarryOverAndOfAMonth)
{
    TNodeBase* table = AddRow(*root_, kUtiwakeNode, "土工事");
    TNodeBase* row = Item(*table, "掘削", 10, 300);
    ASSERT_TRUE(row->SetMonthQuantity(5, 3.0));
    doc_.Recompute();
    {
        // Month 0 is the carry-over. Nothing comes before it, so the cumulative columns J and K
        // stay empty.
        const std::string out = Export([](auto& e) { e.ExportSeikyu(0); }, "carry.xlsx");
        EXPECT_NE(test::PackagePart(out, "xl/workbook.xml").find("name=\"繰り越し分請求書\""), std::string::npos);
        ReadBack back(out);
        EXPECT_EQ(back.Text("O2"), "繰り越し");
        EXPECT_EQ(back.Text("R2"), "No.1");
        EXPECT_EQ(back.Text("D2"), "");
        EXPECT_EQ(back.Text("J28"), "");
        EXPECT_EQ(back.Text("K28"), "");
        EXPECT_EQ(back.Text("L28"), row->MonthQuantityText(0));
        EXPECT_EQ(back.Text("R5"), "内訳1号 参照");
    }
    const std::string out = Export([](auto& e) { e.ExportSeikyu(5); }, "month5.xlsx");
    const std::string caption = doc_.MonthCaption(5);
    EXPECT_NE(test::PackagePart(out, "xl/workbook.xml").find("name=\"" + caption + "分請求書\""), std::string::npos);
    ReadBack back(out);
    EXPECT_EQ(back.Text("O2"), caption);
    EXPECT_EQ(back.Text("O25"), caption);
    EXPECT_EQ(back.Text("R25"), "No.2");
    EXPECT_EQ(back.Text("D25"), "内訳1号:  土工事");
    // The cumulative columns stop at the month before the billed one: J and K run up to month 4, L
    // to N show month 5, and P and Q show what remains after month 5.
    EXPECT_EQ(back.Text("J28"), row->CumulativeQuantityText(4));
    EXPECT_EQ(back.Text("K28"), row->CumulativeAmountText(4));
    EXPECT_EQ(back.Text("L28"), row->MonthQuantityText(5));
    EXPECT_EQ(back.Text("N28"), row->MonthQuantityText(5));
    EXPECT_EQ(back.Text("M28"), row->MonthAmountText(5));
    EXPECT_EQ(back.Text("P28"), row->RemainingQuantityText(5));
    EXPECT_EQ(back.Text("Q28"), row->RemainingAmountText(5));
    EXPECT_EQ(back.Text("G28"), row->QuantityText());
    // Guards the checks above: if the month's amount and the earlier sum read the same, a swap of
    // the two columns would go unseen.
    EXPECT_NE(back.Text("M28"), back.Text("K28"));
}

TEST_F(ExcelExportTest, MonthlyTableWritesSixtyMonthsCaptionsAndTableLines)
{
    TNodeBase* table = AddRow(*root_, kUtiwakeNode, "土工事");
    TNodeBase* row = Item(*table, "掘削", 10, 300);
    // Months count from 0, so 59 is the last of the sixty. Month 0 is in N, column 14, which puts
    // month 59 in column 73, or BU.
    ASSERT_TRUE(row->SetMonthQuantity(59, 2.0));
    doc_.Recompute();
    const std::string out = Export([](auto& e) { e.ExportTsukibetsu(); });
    // Rows: 土工事 (5), 工事費 合計 (6), 掘削 (7), 土工事 合計 (8).
    for (int32_t sheet : {1, 2}) {
        SCOPED_TRACE(sheet);
        ReadBack back(out, sheet);
        EXPECT_EQ(back.Text("N4"), "繰り越し");
        EXPECT_EQ(back.Text("O4"), doc_.MonthCaption(1));
        EXPECT_EQ(back.Text("BU4"), doc_.MonthCaption(59));
        EXPECT_EQ(back.Text("E7"), "掘削");
        EXPECT_EQ(back.Text("BU7"), sheet == 1 ? row->MonthQuantityText(59) : row->MonthAmountText(59));
        EXPECT_EQ(back.Text("BT7"), sheet == 1 ? row->MonthQuantityText(58) : row->MonthAmountText(58));
        EXPECT_EQ(back.Text("BV5"), "内訳1号 参照");
        // A thin line marks the first row of each table from D to BV; C and BW lie just outside
        // it. Row 6 has none because it continues the root's table.
        for (const char* column : {"D", "N", "BV"}) {
            EXPECT_EQ(back.Look(Cell(column, 5)).Top, "thin") << column;  // the root's first row
            EXPECT_EQ(back.Look(Cell(column, 7)).Top, "thin") << column;  // the table's first row
            EXPECT_NE(back.Look(Cell(column, 6)).Top, "thin") << column;
        }
        EXPECT_NE(back.Look("C7").Top, "thin");
        EXPECT_NE(back.Look("BW7").Top, "thin");
    }
}

TEST_F(ExcelExportTest, IdentityNumbersAreSmallAndTieRowsToTheirTables)
{
    PagingDocument();
    const std::string out = Export([](auto& e) { e.ExportMitsumori(); });
    ReadBack back(out);
    std::map<std::string, std::string> idOf;  // name -> BW
    std::set<std::string> seen;
    for (int32_t row : {5, 6, 7, 28, 56, 74}) {
        const std::string id = back.Text(Cell("BW", row));
        EXPECT_TRUE(seen.insert(id).second) << row;
        // The root takes 1 and the document has 34 rows, so numbers given out without gaps cannot
        // pass 35.
        EXPECT_LE(std::stoi(id), 1 + 34) << row;
        idOf[back.Text(Cell("E", row))] = id;
    }
    EXPECT_EQ(back.Text("BX5"), "1");  // the root's number stands only in BX
    // BX repeats the number of the table a row belongs to. The total in row 56 points to its table
    // just as the items do.
    EXPECT_EQ(back.Text("BX28"), idOf["躯体工事"]);
    EXPECT_EQ(back.Text("BX56"), idOf["躯体工事"]);
    EXPECT_EQ(back.Text("BX74"), idOf["仕上工事"]);
}

TEST_F(ExcelExportTest, ProgressCountsEveryRowOncePerSheet)
{
    PagingDocument();
    struct Case {
        std::function<bool(TExportKeldoranEXCEL&)> run;
        int passes;
    };
    // The bill of month -1 fills nothing in but still reports every row.
    const Case cases[] = {{[](auto& e) { return e.ExportMitsumori(); }, 1},
                          {[](auto& e) { return e.ExportSeikyu(-1); }, 1},
                          {[](auto& e) { return e.ExportTsukibetsu(); }, 2}};
    for (const Case& c : cases) {
        TExportKeldoranEXCEL exporter(doc_, folder_.File("progress.xlsx"), test::TemplateFolder());
        std::vector<std::pair<int32_t, int32_t>> calls;
        exporter.Progress = [&](int32_t i, int32_t n) { calls.emplace_back(i, n); };
        EXPECT_TRUE(c.run(exporter));
        // Rows of the root, the first and the second table; the root itself is not counted.
        const int32_t n = 3 + 25 + 6;
        ASSERT_EQ(calls.size(), static_cast<std::size_t>(n * c.passes));
        for (std::size_t k = 0; k < calls.size(); ++k) {
            // The index starts again for the monthly table's second sheet: call 34, counted from
            // 0, reports 0.
            EXPECT_EQ(calls[k].first, static_cast<int32_t>(k) % n);
            EXPECT_EQ(calls[k].second, n);
        }
    }
}

TEST_F(ExcelExportTest, NegativeMonthWritesTheTemplateUnchanged)
{
    Item(*root_, "品");
    const std::string out = Export([](auto& e) { e.ExportSeikyu(-1); });
    ReadBack back(out);
    EXPECT_EQ(back.Text("E5"), "");
    EXPECT_EQ(back.Text("R2"), "");
    EXPECT_NE(test::PackagePart(out, "xl/workbook.xml").find("name=\"請求書\""), std::string::npos);
}

TEST_F(ExcelExportTest, MissingSheetFailsAndLeavesNoWorkbook)
{
    Item(*root_, "品");
    // A monthly template with one sheet only.
    std::filesystem::create_directory(folder_.File("db"));
    // The copied template opens as a workbook, so the failure comes from the missing sheet and not
    // from a missing file, which is tried further down.
    std::filesystem::copy_file(test::TemplateFolder() + "/" + kMitsumoriTemplate,
                               folder_.File("db") + "/" + kTsukibetsuTemplate);
    const std::string out = folder_.File("monthly.xlsx");
    test::WriteFileText(out, "earlier export");
    {
        // The exporter is destroyed before the file is compared, so neither the failed export nor
        // its destructor may touch the earlier one.
        TExportKeldoranEXCEL exporter(doc_, out, folder_.File("db"));
        try {
            exporter.ExportTsukibetsu();
            FAIL() << "no exception";
        } catch (const EEXCELException& e) {
            EXPECT_STREQ(e.what(), kNoMonthlySheetMessage);
        }
    }
    EXPECT_EQ(test::FileText(out), "earlier export");
    TExportKeldoranEXCEL exporter(doc_, folder_.File("none.xlsx"), folder_.File("no-db"));
    EXPECT_THROW(exporter.ExportMitsumori(), EEXCELException);
    EXPECT_FALSE(std::filesystem::exists(folder_.File("none.xlsx")));
    // One export per exporter.
    TExportKeldoranEXCEL twice(doc_, folder_.File("twice.xlsx"), test::TemplateFolder());
    twice.ExportMitsumori();
    EXPECT_THROW(twice.ExportMitsumori(), EEXCELException);
}

TEST_F(ExcelExportTest, LibreOfficeOpensEveryExportAndShowsItsValues)
{
    if (!test::HaveLibreOffice())
        GTEST_SKIP() << "LibreOffice is not installed";
    PagingDocument();
    // Gives month 1, which the bill below shows, a quantity of its own.
    first_->ChildNode(0)->SetMonthQuantity(1, 1.0);
    doc_.Recompute();
    struct Case {
        const char* name;
        std::function<void(TExportKeldoranEXCEL&)> run;
        std::vector<std::string> shown;
    };
    const std::vector<Case> cases = {
        {"mitsumori", [](auto& e) { e.ExportMitsumori(); }, {"内訳1号:  躯体工事", "項目24", "No.4"}},
        {"hanyo", [](auto& e) { e.ExportMitsumoriHanyo(); }, {"仕上工事 合計", "内訳2号 参照"}},
        {"henko", [](auto& e) { e.ExportHenko(); }, {"変更契約(第0回)", "項目1"}},
        {"seikyu", [](auto& e) { e.ExportSeikyu(1); }, {doc_.MonthCaption(1), "項目19"}},
        {"tsukibetsu", [](auto& e) { e.ExportTsukibetsu(); }, {"繰り越し", doc_.MonthCaption(59), "仕上5"}},
    };
    for (const Case& c : cases) {
        const std::string out = Export(c.run, std::string(c.name) + ".xlsx");
        // LibreOffice serves as a second reader, independent of the helper the other tests use: it
        // must load the workbook and turn it into text that holds the expected values.
        const std::string csv = test::LibreOfficeCsv(out, folder_.Path());
        ASSERT_FALSE(csv.empty()) << c.name;
        for (const std::string& text : c.shown)
            EXPECT_NE(csv.find(text), std::string::npos) << c.name << ": " << text;
    }
}

}  // namespace
}  // namespace jq
