// The import of 建築積算仕様 workbooks: title rows with spaces, two-row item
// texts, kinds, sections closed by a total line and claimed by breakdown
// items, and what the import refuses or reports.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "KentikuConvert.h"
#include "PackageFixture.h"
#include "TJQData.h"
#include "XlsOldBook.h"
#include "WorkbookTestSupport.h"

namespace jq {
namespace {

using test::ScratchFolder;

// A 建築積算仕様 sheet written cell by cell.
class SpecSheet {
public:
    void Set(int32_t row, char column, std::string text) { cells_[{row, column - 'A'}] = std::move(text); }
    // The title row; spaced puts blanks inside the headings.
    void Title(int32_t row, bool spaced = false)
    {
        const char* plain[] = {"名称", "仕様", "単位", "数量", "単価", "金額", "備考"};
        const char* withSpaces[] = {"名　称", "仕 様", "単　　位", " 数 量 ", "単\u3000価", "金 額", "備　考"};
        for (int i = 0; i < 7; ++i)
            Set(row, static_cast<char>('B' + i), spaced ? withSpaces[i] : plain[i]);
    }
    // A cell of item i under the title row t: its first or second row.
    void Item(int32_t t, int32_t item, char column, std::string first, std::string second = {})
    {
        if (!first.empty())
            Set(t + 1 + 2 * item, column, std::move(first));
        if (!second.empty())
            Set(t + 2 + 2 * item, column, std::move(second));
    }
    // A breakdown item: code, name and amount on the first row.
    void Breakdown(int32_t t, int32_t item, const std::string& code, const std::string& name, const std::string& amount)
    {
        Item(t, item, 'A', code);
        Item(t, item, 'B', name);
        Item(t, item, 'G', amount);
    }
    // The first item of a section: the code and name it repeats.
    void SectionHead(int32_t t, const std::string& code, const std::string& name)
    {
        Item(t, 0, 'A', code);
        Item(t, 0, 'B', name);
    }
    // A unit-priced item with a quantity and a unit price.
    void Priced(int32_t t, int32_t item, const std::string& name, const std::string& quantity, const std::string& price)
    {
        Item(t, item, 'B', name);
        Item(t, item, 'E', quantity);
        Item(t, item, 'F', price);
    }
    void TotalLine(int32_t t) { Item(t, 19, 'B', "", "総  合  計"); }

    // activeSecond saves the workbook with a blank first sheet and this
    // sheet second, active.
    void Save(const std::string& path, bool activeSecond = false) const
    {
        lxw_workbook* book = workbook_new(path.c_str());
        if (activeSecond)
            workbook_add_worksheet(book, "表紙");
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        if (activeSecond)
            worksheet_activate(sheet);
        for (const auto& [at, text] : cells_) {
            char* end = nullptr;
            const double number = std::strtod(text.c_str(), &end);
            const auto row = static_cast<lxw_row_t>(at.first);
            const auto column = static_cast<lxw_col_t>(at.second);
            if (!text.empty() && end && *end == '\0')
                worksheet_write_number(sheet, row, column, number, nullptr);
            else
                worksheet_write_string(sheet, row, column, text.c_str(), nullptr);
        }
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }

private:
    std::map<std::pair<int32_t, int32_t>, std::string> cells_;
};

class KentikuImportTest : public ::testing::Test {
protected:
    KentikuImportTest() : doc_("new.jq6") {}

    // Imports the sheet; the warnings of the import.
    std::vector<std::string> Import(const SpecSheet& sheet, const char* name = "spec.xlsx")
    {
        const std::string path = folder_.File(name);
        sheet.Save(path);
        TKentikuEXCEL importer(doc_, path);
        EXPECT_TRUE(importer.Import());
        return importer.Warnings();
    }
    TNodeBase& Root() { return *doc_.GetRoot(); }
    // The sheet saved as an old-style workbook through LibreOffice.
    std::string SaveAsXls(const SpecSheet& sheet, const std::string& name)
    {
        const std::string xlsx = folder_.File(name + ".xlsx");
        sheet.Save(xlsx);
        const std::string command = "cd '" + folder_.Path().string() + "' && HOME='" + folder_.Path().string() +
                                    "' timeout 180 libreoffice --headless --convert-to xls --outdir '" +
                                    folder_.Path().string() + "' '" + xlsx + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return folder_.File(name + ".xls");
    }

    TJQData doc_;
    ScratchFolder folder_;
};

TEST_F(KentikuImportTest, ItemsTakeTheirKindsAndTwoRowTexts)
{
    SpecSheet sheet;
    sheet.Set(0, 'B', "工事内訳書");
    sheet.Title(2, true);
    const int t = 2;
    sheet.Item(t, 0, 'B', "共通仮設");                 // title row
    sheet.Breakdown(t, 1, "1", "躯体工事", "120000");  // breakdown table
    sheet.Item(t, 2, 'B', "足場");                     // lump sum: 式 in the second row only
    sheet.Item(t, 2, 'D', "", "式");
    sheet.Item(t, 2, 'G', "50000");
    sheet.Item(t, 3, 'B', "型枠", "打放し");  // unit-priced, two-row name
    sheet.Item(t, 3, 'D', "m2");
    sheet.Item(t, 3, 'E', "12.5");
    sheet.Item(t, 3, 'F', "3000");
    sheet.Item(t, 3, 'K', "10");
    sheet.Item(t, 3, 'L', "2800");
    sheet.Item(t, 4, 'B', "小 計", "合      計");  // a total line: skipped
    sheet.Item(t, 4, 'G', "170000");
    sheet.Item(t, 5, 'J', "x");     // only J: still an item
    sheet.Item(t, 6, 'B', "鉄筋");  // first row only
    sheet.Item(t, 6, 'E', "7");
    sheet.Item(t, 6, 'F', "100");
    EXPECT_TRUE(Import(sheet).empty());
    ASSERT_EQ(Root().Count(), 7);
    struct Case {
        uint8_t kind;
        const char* name;
    };
    const Case rows[] = {{kTytleNode, "共通仮設"},   {kUtiwakeNode, "躯体工事"}, {kIssikiNode, "足場"},
                         {kNode, "型枠\n打放し"},    {kTytleNode, ""},           {kNode, "鉄筋"},
                         {kGokeiNode, "工事費 合計"}};
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(Root().ChildNode(i)->GetKind(), rows[i].kind) << i;
        EXPECT_EQ(Root().ChildNode(i)->NameText(), rows[i].name) << i;
    }
    EXPECT_EQ(Root().ChildNode(1)->CodeText(), "1");
    EXPECT_DOUBLE_EQ(Root().ChildNode(2)->Amount(0), 50000);
    const TNodeBase& formwork = *Root().ChildNode(3);
    EXPECT_EQ(formwork.UnitText(), "m2");
    EXPECT_DOUBLE_EQ(formwork.Quantity(), 12.5);
    EXPECT_DOUBLE_EQ(formwork.UnitPrice(), 3000);
    EXPECT_DOUBLE_EQ(formwork.PrevQuantity(), 10);
    EXPECT_DOUBLE_EQ(formwork.PrevUnitPrice(), 2800);
    EXPECT_DOUBLE_EQ(Root().ChildNode(5)->Quantity(), 7);  // no line break spoils the number
    EXPECT_DOUBLE_EQ(Root().ChildNode(5)->UnitPrice(), 100);
}

TEST_F(KentikuImportTest, SectionsAfterATotalLineNestUnderTheirBreakdownItems)
{
    SpecSheet sheet;
    // Page 0: the root's section; its last item is the total line.
    int t = 0;
    sheet.Title(t);
    sheet.Breakdown(t, 0, "1", "躯体工事", "300");
    sheet.Breakdown(t, 1, "2", "仕上工事", "100");
    sheet.TotalLine(t);
    // Page 1: the section of 躯体工事 with a nested breakdown item.
    t = 41;
    sheet.Title(t);
    sheet.SectionHead(t, "1", "躯体工事");
    sheet.Breakdown(t, 1, "1-1", "鉄筋工事", "200");
    sheet.Priced(t, 2, "型枠", "2", "50");
    sheet.TotalLine(t);
    // Page 2: the section of 鉄筋工事.
    t = 82;
    sheet.Title(t);
    sheet.SectionHead(t, "1-1", "鉄筋工事");
    sheet.Priced(t, 1, "異形鉄筋", "1", "200");
    sheet.TotalLine(t);
    // Page 3: a second section for 躯体工事, and page 4: one nobody claims.
    t = 123;
    sheet.Title(t);
    sheet.SectionHead(t, "1", "躯体工事");
    sheet.Priced(t, 1, "追加", "1", "10");
    sheet.TotalLine(t);
    t = 164;
    sheet.Title(t);
    sheet.SectionHead(t, "9", "迷子");
    const std::vector<std::string> warnings = Import(sheet);

    ASSERT_EQ(Root().Count(), 3);
    TNodeBase& frame = *Root().ChildNode(0);
    ASSERT_EQ(frame.GetKind(), kUtiwakeNode);
    // Both sections of 躯体工事, in workbook order, before its total row.
    std::vector<std::string> names;
    for (int32_t i = 0; i < frame.Count(); ++i)
        names.push_back(frame.ChildNode(i)->NameText());
    EXPECT_EQ(names, (std::vector<std::string>{"躯体工事", "鉄筋工事", "型枠", "躯体工事", "追加", "躯体工事 合計"}));
    TNodeBase& rebar = *frame.ChildNode(1);
    ASSERT_EQ(rebar.GetKind(), kUtiwakeNode);
    ASSERT_EQ(rebar.Count(), 3);
    EXPECT_EQ(rebar.ChildNode(1)->NameText(), "異形鉄筋");
    EXPECT_EQ(Root().ChildNode(1)->Count(), 1);  // 仕上工事 has no section: only its total row
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("迷子"), std::string::npos);
}

TEST_F(KentikuImportTest, ASectionJoinsOnlyTheFirstTableThatClaimsIt)
{
    SpecSheet sheet;
    sheet.Title(0);
    sheet.Breakdown(0, 0, "1", "同名", "10");
    sheet.Breakdown(0, 1, "1", "同名", "20");
    sheet.TotalLine(0);
    sheet.Title(41);
    sheet.SectionHead(41, "1", "同名");
    sheet.Priced(41, 1, "明細", "1", "10");
    EXPECT_TRUE(Import(sheet).empty());
    EXPECT_EQ(Root().ChildNode(0)->Count(), 3);
    EXPECT_EQ(Root().ChildNode(1)->Count(), 1);
}

TEST_F(KentikuImportTest, RowsOutsideThePagesAreReported)
{
    SpecSheet sheet;
    sheet.Title(0);
    sheet.Item(0, 0, 'B', "一");
    sheet.Item(0, 0, 'E', "1");
    sheet.Set(45, 'B', "はみ出し");  // after the page's 40 rows
    const std::vector<std::string> warnings = Import(sheet);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("46行目"), std::string::npos) << warnings[0];
    EXPECT_EQ(Root().Count(), 2);
}

TEST_F(KentikuImportTest, MissingTitleRowLeavesTheDocumentAlone)
{
    struct Case {
        const char* what;
        int32_t titleRow;  // -1: none at all
    };
    const Case cases[] = {{"no title row", -1}, {"title below 301 empty rows", 302}};
    for (const Case& c : cases) {
        SpecSheet sheet;
        sheet.Set(0, 'B', "見積書");
        if (c.titleRow >= 0)
            sheet.Title(c.titleRow);
        const std::string path = folder_.File(std::string(c.what) + ".xlsx");
        sheet.Save(path);
        const int32_t rows = Root().Count();
        TKentikuEXCEL importer(doc_, path);
        try {
            importer.Import();
            ADD_FAILURE() << c.what;
        } catch (const EEXCELException& e) {
            EXPECT_STREQ(e.what(), kNoTitleRowMessage) << c.what;
        }
        EXPECT_EQ(Root().Count(), rows) << c.what;
    }
    SpecSheet found;
    found.Set(0, 'B', "見積書");
    found.Title(301);  // 300 empty rows above it
    found.Item(301, 0, 'B', "見出し");
    EXPECT_TRUE(Import(found, "found.xlsx").empty());
    EXPECT_EQ(Root().ChildNode(0)->NameText(), "見出し");
}

TEST_F(KentikuImportTest, AFigureTooLargeForARowRefusesTheWorkbook)
{
    struct Case {
        const char* what;
        const char* quantity;
        const char* price;
    };
    const Case cases[] = {
        {"both huge", "1E308", "-1E308"},
        {"product too large", "1E60", "1E60"},
        {"text too large", "1E101", "2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpecSheet sheet;
        sheet.Title(2);
        sheet.Priced(2, 0, "型枠", "2", "3");
        sheet.Priced(2, 1, "鉄筋", c.quantity, c.price);
        const std::string path = folder_.File(std::string(c.what) + ".xlsx");
        sheet.Save(path);
        TKentikuEXCEL importer(doc_, path);
        try {
            importer.Import();
            ADD_FAILURE() << "imported";
        } catch (const EEXCELException& e) {
            EXPECT_STREQ(e.what(), "6行目の数値が大きすぎるため、読み込めません。");
        }
    }
}

TEST_F(KentikuImportTest, OldStyleWorkbookReadsThroughFreexl)
{
    if (!test::HaveLibreOffice())
        GTEST_SKIP() << "LibreOffice is needed to make the .xls fixture";
    SpecSheet sheet;
    sheet.Title(1, true);
    sheet.Breakdown(1, 0, "A-1", "土工事", "4500");
    sheet.Item(1, 1, 'B', "根切り", "機械");
    sheet.Item(1, 1, 'D', "m3");
    sheet.Item(1, 1, 'E', "30");
    sheet.Item(1, 1, 'F', "150");
    TKentikuEXCEL importer(doc_, SaveAsXls(sheet, "old"));
    EXPECT_TRUE(importer.Import());
    ASSERT_EQ(Root().Count(), 3);
    EXPECT_EQ(Root().ChildNode(0)->GetKind(), kUtiwakeNode);
    EXPECT_EQ(Root().ChildNode(0)->CodeText(), "A-1");
    EXPECT_EQ(Root().ChildNode(1)->NameText(), "根切り\n機械");
    EXPECT_DOUBLE_EQ(Root().ChildNode(1)->Quantity(), 30);
}

// An old-style workbook of a few KB whose sheets claim every row and column
// there is: the reader would make room for all of them.
TEST_F(KentikuImportTest, OldStyleWorkbookClaimingEveryCellIsRefused)
{
    if (!test::HaveLibreOffice())
        GTEST_SKIP() << "LibreOffice is needed to make the .xls fixture";
    if (!xls::OldBookMemoryLimited())
        GTEST_SKIP() << "a sanitizer build reads old workbooks without the memory limit";
    SpecSheet sheet;
    sheet.Title(0);
    sheet.Item(0, 0, 'B', "一");
    const std::string path = SaveAsXls(sheet, "claims");
    std::string bytes = test::FileText(path);
    // Each sheet's dimensions record: id 0x0200, 14 bytes; the rows and
    // columns after the last are made 65536 and 256.
    const std::string header("\x00\x02\x0E\x00", 4);
    int patched = 0;
    for (std::size_t at = bytes.find(header); at != std::string::npos; at = bytes.find(header, at + 1)) {
        bytes.replace(at + 8, 4, std::string("\x00\x00\x01\x00", 4));
        bytes.replace(at + 14, 2, std::string("\x00\x01", 2));
        ++patched;
    }
    ASSERT_GT(patched, 0);
    test::WriteFileText(path, bytes);
    try {
        TKentikuEXCEL importer(doc_, path);
        importer.Import();
        ADD_FAILURE() << "imported";
    } catch (const EEXCELException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("EXCELブック（xls）", 0), 0u) << e.what();
    }
}

TEST_F(KentikuImportTest, ReadsTheSheetTheWorkbookWasSavedOn)
{
    SpecSheet sheet;
    sheet.Title(0);
    sheet.Item(0, 0, 'B', "二枚目");
    const std::string path = folder_.File("two.xlsx");
    sheet.Save(path, true);
    TKentikuEXCEL importer(doc_, path);
    EXPECT_TRUE(importer.Import());
    EXPECT_EQ(Root().ChildNode(0)->NameText(), "二枚目");
}

// Workbooks no spreadsheet program writes: a small file packed to unpack
// into millions of cells or string items, nesting without end, a document
// type, a broken sheet. The import refuses them with the kit's reason (or,
// for a sound but empty one, its own) and keeps nothing of them.
TEST_F(KentikuImportTest, HostileWorkbooksAreRefusedWithTheImportsMessage)
{
    const std::string sst = R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)";
    const std::string oneCell = R"(<row r="1"><c r="B1" t="s"><v>0</v></c></row>)";
    const std::string strings = sst + "<si><t>見積書</t></si></sst>";
    const std::size_t unpacked = 12u << 20;
    const char* tooBig = "ブックの内容が壊れているか大きすぎます。";
    const char* unreadable = "シートの内容が読み取れません。";
    struct Case {
        const char* what;
        std::string sheet, strings;
        const char* message;  // what the message starts with
    };
    const std::vector<Case> cases = {
        {"cells packed tight",
         test::SheetXml(test::Repeated("<row>" + test::Repeated("<c><v>1</v></c>", 240) + "</row>", unpacked)), strings,
         tooBig},
        {"string items packed tight", test::SheetXml(oneCell), sst + test::Repeated("<si/>", unpacked) + "</sst>",
         tooBig},
        {"nesting without end",
         test::SheetXml(R"(<row><c r="B1" t="inlineStr"><is>)" + test::Repeated("<r>", 100000) + "</is></c></row>"),
         strings, unreadable},
        {"document type", R"(<!DOCTYPE worksheet [<!ENTITY a "aaaaaaaaaa">]>)" + test::SheetXml(oneCell), strings,
         unreadable},
        {"sheet cut off", test::SheetXml(oneCell).substr(0, 120), strings, unreadable},
        {"unknown reference", test::SheetXml(R"(<row><c t="inlineStr"><is><t>&bogus;</t></is></c></row>)"), strings,
         unreadable},
        {"huge dimension, counts and positions",
         test::SheetXml(R"(<row r="1048576"><c r="XFD1048576" s="999999"><v>1</v></c></row>)",
                        R"(<dimension ref="A1:XFD1048576"/>)"),
         R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="4294967295" uniqueCount="4294967295"><si><t>x</t></si></sst>)",
         kNoTitleRowMessage},
    };
    for (const Case& c : cases) {
        const std::string path = folder_.File(std::string(c.what) + ".xlsx");
        ASSERT_TRUE(test::WritePackage(path, test::OneSheetParts(c.sheet, c.strings))) << c.what;
        const int32_t rows = Root().Count();
        try {
            TKentikuEXCEL importer(doc_, path);
            importer.Import();
            ADD_FAILURE() << c.what;
        } catch (const EEXCELException& e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << c.what << ": " << e.what();
        }
        EXPECT_EQ(Root().Count(), rows) << c.what;
    }
}

TEST(SameIgnoringSpaces, SpacesOfBothWidthsAndCaseAreIgnored)
{
    struct Case {
        const char* cell;
        const char* word;
        bool same;
    };
    const Case cases[] = {{"名　称", "名称", true}, {" 名 称 ", "名称", true}, {"名称２", "名称", false},
                          {"Name", "NAME", true},   {"", "名称", false},       {"\t名称", "名称", false}};
    for (const Case& c : cases)
        EXPECT_EQ(SameIgnoringSpaces(c.cell, c.word), c.same) << c.cell;
}

}  // namespace
}  // namespace jq
