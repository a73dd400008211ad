// The workbook wrapper and the kit under it: the stored address, border
// sides, every refusal's message, styles kept apart, names following a
// renamed sheet, and no file left behind by a workbook that is not closed.

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

#include "ExcelConv.h"
#include "KentikuConvert.h"
#include "PackageFixture.h"
#include "WorkbookTestSupport.h"
#include "XlsKit.h"

namespace jq {
namespace {

using test::ReadBack;
using test::ScratchFolder;

// Columns and rows count from zero: BW is 2*26+23 = 75, stored as 74, and XFD1048576, the sheet's
// last cell, gives 16383 and 1048575. The refused names lie one column or row past that corner,
// use row 0, a leading zero or dollar signs, or are incomplete.
TEST(ExcelKit, CellNamesParseAndPrint)
{
    struct Case {
        const char* name;
        bool ok;
        int32_t column, row;
    };
    const Case cases[] = {
        {"A1", true, 0, 0},    {"c5", true, 2, 4},  {"BW5", true, 74, 4},      {"XFD1048576", true, 16383, 1048575},
        {"XFE1", false, 0, 0}, {"A0", false, 0, 0}, {"A1048577", false, 0, 0}, {"$A$1", false, 0, 0},
        {"1A", false, 0, 0},   {"", false, 0, 0},   {"A01", false, 0, 0}};
    for (const Case& c : cases) {
        xls::CellPos pos;
        EXPECT_EQ(xls::ParseCellName(c.name, pos), c.ok) << c.name;
        // Only the return value is checked for a refused name; what pos then holds is left open.
        if (!c.ok)
            continue;
        EXPECT_EQ(pos.Column, c.column) << c.name;
        EXPECT_EQ(pos.Row, c.row) << c.name;
        // Parsing takes small letters but printing gives capitals, so c5 is the one name that does
        // not come back as written.
        EXPECT_EQ(xls::CellName(pos), std::string(c.name) == "c5" ? "C5" : c.name);
    }
}

// One operation on the wrapper and where it must land.
struct AddressStep {
    // The first three fields are the arguments of the call; base and the two stored fields are
    // what the book must hold after it.
    const char* cell;
    int32_t column, row;
    const char* base;
    int32_t storedColumn, storedRow;
};

TEST(ExcelKit, EmptyCellNameReusesTheStoredAddress)
{
    ScratchFolder folder;
    const std::string out = folder.File("address.xlsx");
    {
        TBaseEXCEL book;
        book.OpenBook(out, "");
        const AddressStep steps[] = {
            {"E5", 0, 7, "E5", 0, 7},  // written to E12
            {"", 0, 0, "E5", 0, 7},    // styles E12
            {"", 3, 3, "E5", 0, 7},    // the offsets given with "" are ignored
            {"N5", 0, 3, "N5", 0, 3},  // a named cell replaces the base
            {"", 9, 9, "N5", 0, 3},
        };
        // Row 5 moved down by 7 is row 12, so the text lands in E12 while the stored base stays E5
        // with its offset kept apart.
        book.PutStr("text", steps[0].cell, steps[0].column, steps[0].row);
        EXPECT_EQ(book.BaseCell(), "E5");
        book.PutFontStyle(xls::kFontBold, steps[1].cell, steps[1].column, steps[1].row);
        book.PutPosHorz(xls::kHorzCenter, steps[2].cell, steps[2].column, steps[2].row);
        EXPECT_EQ(book.BaseCell(), steps[2].base);
        EXPECT_EQ(book.ColumnOffset(), steps[2].storedColumn);
        EXPECT_EQ(book.RowOffset(), steps[2].storedRow);
        // N5 with a row offset of 3 is N8. The next call passes "" with 9, 9 and must hit N8
        // again, replacing the number.
        book.PutLong(42, steps[3].cell, steps[3].column, steps[3].row);
        book.PutStr("again", steps[4].cell, steps[4].column, steps[4].row);
        EXPECT_EQ(book.BaseCell(), steps[4].base);
        EXPECT_EQ(book.ColumnOffset(), steps[4].storedColumn);
        EXPECT_EQ(book.RowOffset(), steps[4].storedRow);
        // A read moves the stored address too.
        EXPECT_EQ(book.GetStr("E5", 0, 7), "text");
        EXPECT_EQ(book.BaseCell(), "E5");
        book.CloseBook();
    }
    // The file is read only after CloseBook, because an unclosed book writes nothing to its path.
    ReadBack back(out);
    EXPECT_EQ(back.Text("E12"), "text");
    EXPECT_TRUE(back.Look("E12").Bold);
    EXPECT_EQ(back.Look("E12").Horizontal, "center");
    // H15 is where the centring would have gone had the ignored offsets 3, 3 been added to E12. E5
    // is checked below for the same reason: the base cell itself must stay empty.
    EXPECT_EQ(back.Text("H15"), "");
    EXPECT_EQ(back.Text("N8"), "again");  // 42 overwritten through ""
    EXPECT_EQ(back.Text("E5"), "");
}

TEST(ExcelKit, BorderMaskDrawsEachSideItNames)
{
    // Each hex digit of the mask switches one side: 0x0001 top, 0x0010 bottom, 0x0100 left, 0x1000
    // right. They combine freely, so 0x1001 draws top and right.
    struct Case {
        uint16_t mask;
        bool top, bottom, left, right;
    };
    const Case cases[] = {{0x0000, false, false, false, false}, {0x0001, true, false, false, false},
                          {0x0010, false, true, false, false},  {0x0100, false, false, true, false},
                          {0x1000, false, false, false, true},  {0x1001, true, false, false, true},
                          {0x1111, true, true, true, true}};
    ScratchFolder folder;
    const std::string out = folder.File("lines.xlsx");
    {
        TBaseEXCEL book;
        book.OpenBook(out, "");
        // The cells are two rows apart (B2, B4, B6 and so on), so no two cases share an edge and a
        // line seen on a cell comes from its own mask.
        for (std::size_t i = 0; i < std::size(cases); ++i)
            book.PutLine(xls::kLineThin, cases[i].mask, "B2", 0, static_cast<int32_t>(2 * i));
        book.CloseBook();
    }
    ReadBack back(out);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto look = back.Look(test::Cell("B", static_cast<int32_t>(2 + 2 * i)));
        // Comparing two booleans also fails the test when a side is drawn that the mask does not
        // name.
        EXPECT_EQ(look.Top == "thin", cases[i].top) << cases[i].mask;
        EXPECT_EQ(look.Bottom == "thin", cases[i].bottom) << cases[i].mask;
        EXPECT_EQ(look.Left == "thin", cases[i].left) << cases[i].mask;
        EXPECT_EQ(look.Right == "thin", cases[i].right) << cases[i].mask;
    }
}

// Runs op and gives the message it raised, "" when it raised nothing.
template <class Op>
std::string MessageOf(Op op)
{
    // Only EEXCELException is turned into text. An exception of another type passes through and
    // fails the calling test, so each refusal must use the wrapper's own type.
    try {
        op();
    } catch (const EEXCELException& e) {
        return e.what();
    }
    return {};
}

bool EndsWith(const std::string& text, const std::string& tail)
{
    // The size test has to come first: the subtraction is unsigned and would wrap round to a huge
    // position for a text shorter than the tail.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Messages are checked by their ending, which says what was attempted and where, while the reason
// in front only has to be there. One book open for writing and one open for reading serve all the
// cases, so a refused call must leave them usable for the next.
TEST(ExcelKit, EveryRefusalRaisesTheKitsReasonWithWhatAndWhere)
{
    ScratchFolder folder;
    const std::string out = folder.File("errors.xlsx");
    const std::string missing = folder.File("missing.xlsx");
    TBaseEXCEL book;
    book.OpenBook(out, "");
    TBaseEXCEL reader;
    // The reader gets a copy of the template inside the scratch folder, so the template itself is
    // not the file being opened.
    std::filesystem::copy_file(test::TemplateFolder() + "/" + kMitsumoriTemplate, folder.File("read.xlsx"));
    reader.ReadBook(folder.File("read.xlsx"));
    struct Case {
        const char* what;
        std::function<void()> op;
        std::string tail;
    };
    // A place that can be worked out is printed as the final cell: E5 with row offset 2 becomes
    // E7, D5 with column offset 1 becomes E5. One that cannot is printed as given, name plus
    // offsets, such as A1+0,-1. Both already-open cases name the file that is open, not the one
    // asked for.
    const std::vector<Case> cases = {
        {"second open", [&] { book.OpenBook(folder.File("x.xlsx"), ""); }, out + kBookAlreadyOpenMessage},
        {"read after open", [&] { book.ReadBook(out); }, out + kBookAlreadyOpenMessage},
        {"bad font style", [&] { book.PutFontStyle(7, "E5", 0, 0); }, "：フォントスタイル設定:E5"},
        {"bad position", [&] { book.PutPosHorz(5, "E5", 0, 2); }, "：水平位置設定E7"},
        {"bad line style", [&] { book.PutLine(3, kLineTop, "D5", 1, 0); }, "：罫線書込みE5"},
        {"bad sheet name", [&] { book.SetSheetName("a/b"); }, "シート名変更a/b"},
        {"cell before A1", [&] { book.PutStr("x", "A1", 0, -1); }, "：値設定A1+0,-1"},
        {"bad cell name", [&] { book.PutLong(1, "5E", 0, 0); }, "：値設定5E+0,0"},
        {"read cell past the sheet", [&] { book.GetStr("A1", 0, xls::kMaxRows); }, "：値取得A1+0,1048576"},
        {"write to a book opened for reading", [&] { reader.PutStr("x", "C5", 0, 0); }, "：値設定C5"},
    };
    for (const Case& c : cases) {
        const std::string message = MessageOf(c.op);
        // MessageOf gives an empty text when nothing was raised, so this is the check that the
        // operation was refused at all.
        ASSERT_FALSE(message.empty()) << c.what;
        EXPECT_TRUE(EndsWith(message, c.tail)) << c.what << ": " << message;
        // The kit's reason comes first, without surrounding blanks.
        if (c.tail.rfind(out, 0) != 0) {
            // rfind with position 0 tests whether the tail starts with the path. Those are the
            // already-open messages, whose tail is the path plus a fixed text, so no separate
            // reason is asked of them.
            EXPECT_GT(message.size(), c.tail.size()) << c.what;
            // The cast matters where char is signed: the first byte of a Japanese character in
            // UTF-8 is above 0x7F and would compare as a negative number.
            EXPECT_GT(static_cast<unsigned char>(message.front()), 0x20) << c.what;
        }
    }
    // A template that cannot be opened is reported with both paths, target first, then source. The
    // read failure below has one path and no blank after "to:".
    const std::string openFailed = MessageOf([&] {
        TBaseEXCEL other;
        other.OpenBook(out, missing);
    });
    EXPECT_TRUE(EndsWith(openFailed, " to: " + out + " from: " + missing)) << openFailed;
    const std::string readFailed = MessageOf([&] {
        TBaseEXCEL other;
        other.ReadBook(missing);
    });
    EXPECT_TRUE(EndsWith(readFailed, " to:" + missing)) << readFailed;
    // Sheets are numbered from 1, and a book opened without a template has a single one. A number
    // past the end gives false instead of an exception.
    EXPECT_FALSE(book.SelectSheet(2));
    EXPECT_TRUE(book.SelectSheet(1));
    const std::string closeFailed = MessageOf([&] {
        TBaseEXCEL other;
        other.OpenBook(folder.File("no/such/folder.xlsx"), "");
        other.CloseBook();
    });
    EXPECT_TRUE(EndsWith(closeFailed, "destractor")) << closeFailed;
}

// The target file is replaced only by CloseBook. Opening and writing must neither truncate an
// existing file nor leave a working file beside it, even when the book is destroyed half filled.
TEST(ExcelKit, UnclosedWorkbookWritesNothingAndLeavesAnOldFileAlone)
{
    ScratchFolder folder;
    const std::string out = folder.File("old.xlsx");
    test::WriteFileText(out, "old contents");
    {
        TBaseEXCEL book;
        book.OpenBook(out, test::TemplateFolder() + "/" + kMitsumoriTemplate);
        book.PutStr("half", "C5", 0, 0);
    }  // destroyed without CloseBook, as after a failed export
    EXPECT_EQ(test::FileText(out), "old contents");
    // Counting the folder's entries catches a stray temporary file, whatever its name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 1);
}

TEST(ExcelKit, FilledTemplateKeepsTheOtherCellsStyles)
{
    ScratchFolder folder;
    const std::string out = folder.File("filled.xlsx");
    const std::string templ = test::TemplateFolder() + "/" + kMitsumoriTemplate;
    int32_t itemStyle = 0;
    {
        ReadBack original(templ);
        itemStyle = original.Look("E6").Style;
        // The test depends on E5 and E6 sharing one style in the template. Making E5 bold must
        // therefore give it a style of its own; changing the shared one in place would make E6
        // bold too.
        EXPECT_EQ(original.Look("E5").Style, itemStyle);
        EXPECT_EQ(original.Look("E6").Left, "thin");
    }
    {
        TBaseEXCEL book;
        book.OpenBook(out, templ);
        book.SelectSheet(1);
        book.PutStr("太字", "E5", 0, 0);
        // The empty name means the cell of the call just before, E5, so this line has to follow
        // that write directly.
        book.PutFontStyle(xls::kFontBold, "", 0, 0);
        book.PutStr("12", "F5", 0, 0);
        book.PutLong(7, "BW5", 0, 0);
        book.PutStr("far", "E5", 0, 300 * kExportPageRows + 10);  // past the drawn pages
        book.CloseBook();
    }
    ReadBack back(out);
    EXPECT_EQ(back.Text("E5"), "太字");
    EXPECT_EQ(back.Text("F5"), "12");
    EXPECT_EQ(back.Text("BW5"), "7");
    // The offset is counted from row 5, hence the 5 added here. The row must exist in the saved
    // file although nothing was drawn that far down.
    EXPECT_EQ(back.Text(test::Cell("E", 5 + 300 * kExportPageRows + 10)), "far");
    EXPECT_EQ(back.Text("C4"), "種別");
    EXPECT_TRUE(back.Look("E5").Bold);
    EXPECT_EQ(back.Look("E5").Left, "thin");  // the bold copy keeps the borders
    EXPECT_FALSE(back.Look("E6").Bold);
    EXPECT_EQ(back.Look("E6").Style, itemStyle);
    EXPECT_EQ(back.Look("F5").Style, itemStyle);  // a written value keeps the style
    EXPECT_FALSE(back.Look("E28").Bold);
}

// The sheet's name is stored in several places of the package, so the raw XML parts are searched:
// the sheet entry, the defined name of the print area, and the titles in the document properties.
// Each must carry the new name, quoted where it stands before an exclamation mark.
TEST(ExcelKit, RenamedSheetTakesItsPrintAreaAlong)
{
    ScratchFolder folder;
    const std::string out = folder.File("renamed.xlsx");
    {
        TBaseEXCEL book;
        book.OpenBook(out, test::TemplateFolder() + "/" + kSeikyuTemplate);
        book.SelectSheet(1);
        book.SetSheetName("令和2年5月分請求書");
        book.CloseBook();
    }
    const std::string workbook = test::PackagePart(out, "xl/workbook.xml");
    EXPECT_NE(workbook.find("name=\"令和2年5月分請求書\""), std::string::npos);
    EXPECT_NE(workbook.find("'令和2年5月分請求書'!"), std::string::npos) << workbook;
    EXPECT_EQ(workbook.find(">請求書!"), std::string::npos) << workbook;  // no name points at the old sheet
    // The document properties list the sheet and its print area by name.
    const std::string properties = test::PackagePart(out, "docProps/app.xml");
    EXPECT_NE(properties.find("<vt:lpstr>令和2年5月分請求書</vt:lpstr>"), std::string::npos) << properties;
    EXPECT_NE(properties.find("<vt:lpstr>'令和2年5月分請求書'!Print_Area</vt:lpstr>"), std::string::npos) << properties;
    EXPECT_EQ(properties.find("'請求書'!"), std::string::npos) << properties;
}

TEST(ExcelKit, OverwrittenFormulaLeavesNoStaleResult)
{
    ScratchFolder folder;
    const std::string templ = folder.File("formula.xlsx");
    {
        // The template holds A1 = 2 and two formulas with cached results, B1 = 4 and C1 = 6.
        // libxlsxwriter takes row and column from zero, so 0, 1 is B1. The file exists only after
        // workbook_close, which also frees the workbook.
        lxw_workbook* book = workbook_new(templ.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        worksheet_write_number(sheet, 0, 0, 2, nullptr);
        worksheet_write_formula_num(sheet, 0, 1, "=A1*2", nullptr, 4);
        worksheet_write_formula_num(sheet, 0, 2, "=A1*3", nullptr, 6);
        ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
    }
    const std::string out = folder.File("out.xlsx");
    {
        TBaseEXCEL book;
        book.OpenBook(out, templ);
        book.PutLong(5, "A1", 0, 0);
        book.PutStr("text", "B1", 0, 0);
        book.PutFontStyle(xls::kFontBold, "C1", 0, 0);  // restyled only: its formula stays
        book.CloseBook();
    }
    const std::string sheet = test::PackagePart(out, "xl/worksheets/sheet1.xml");
    EXPECT_EQ(sheet.find("A1*2"), std::string::npos);
    EXPECT_NE(sheet.find("A1*3"), std::string::npos);
    // With A1 now 5, the 6 cached in C1 no longer fits, as 5*3 is 15. This flag makes the
    // spreadsheet program recalculate on loading.
    EXPECT_NE(test::PackagePart(out, "xl/workbook.xml").find("fullCalcOnLoad=\"1\""), std::string::npos);
    ReadBack back(out);
    EXPECT_EQ(back.Text("B1"), "text");
    EXPECT_TRUE(back.Look("C1").Bold);
}

TEST(ExcelKit, TextsKeepControlCharactersAndLineBreaks)
{
    ScratchFolder folder;
    const std::string out = folder.File("texts.xlsx");
    // Each text needs its own care in XML: a bell character is not allowed there and must be
    // escaped, a literal _x0041_ must not come back as the letter A, and outer blanks are lost
    // unless marked as preserved.
    const std::vector<std::string> texts = {"二行の\n名称", "tab\there", std::string("bell\x07", 5), "_x0041_ literal",
                                            "  spaces  "};
    {
        TBaseEXCEL book;
        book.OpenBook(out, "");
        for (std::size_t i = 0; i < texts.size(); ++i)
            book.PutStr(texts[i], "A1", 0, static_cast<int32_t>(i));
        book.CloseBook();
    }
    TBaseEXCEL reader;
    // Reading goes through the wrapper's own reader, so writing and reading must agree on the
    // escapes.
    reader.ReadBook(out);
    for (std::size_t i = 0; i < texts.size(); ++i)
        EXPECT_EQ(reader.GetStr("A1", 0, static_cast<int32_t>(i)), texts[i]);
}

TEST(ExcelKit, ReaderTakesEveryFormOfTextXmlAllows)
{
    ScratchFolder folder;
    // The first string is split into two runs that must be joined, and its phonetic reading must
    // be left out. In the second, the hexadecimal 3042 and the decimal 12354 are the same
    // character, so it appears twice.
    const std::string sst =
        R"(<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">)"
        R"(<si><r><t>見積</t></r><r><rPr><b/></rPr><t>書</t></r>)"
        R"(<rPh sb="0" eb="2"><t>ミツモリ</t></rPh></si>)"
        R"(<si><t xml:space="preserve"> a&amp;b&#x3042;&#12354;&lt;&gt;&quot;&apos; </t></si></sst>)";
    // The row mixes awkward but valid forms: a ">" inside an attribute value, a comment and a
    // CDATA section within one text, and a cell without a reference, which takes the column after
    // D1. F1 asks for string 9 of a table of two and must read as empty.
    const std::string head =
        R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c>)"
        R"(<c r="C1" t="inlineStr" note="a > b"><is><t>CD<!-- a comment --><![CDATA[<&>]]>x</t></is></c>)"
        R"(<c r="D1" t="b"><v>1</v></c><c t="str"><v>after D1</v></c><c r="F1" t="s"><v>9</v></c></row>)"
        "<?pi ignored?>\r\n<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><t>";
    // References that fall across the reader's first 64 KB piece.
    const std::size_t before = test::SheetXml(head).find("</sheetData>");
    // The padding leaves 42 bytes before the 65536 mark. Each reference is 5 bytes long, so eight
    // fit and the ninth is cut after its second byte. A change to the text before the padding is
    // absorbed by the computed offset.
    const std::string padding(65536 - 42 - before, 'x');
    const std::string rows = head + padding +
                             "&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;"
                             "line\r\nend</t></is></c>"
                             R"(<c r="B3"><v>12.5</v></c></row>)";
    const std::string path = folder.File("texts.xlsx");
    ASSERT_TRUE(test::WritePackage(path, test::OneSheetParts(test::SheetXml(rows), sst)));
    ReadBack back(path);
    // A2 belongs to a row the sheet does not have and reads as empty, and the carriage return and
    // line feed in A3 arrive as a single line feed, as XML requires.
    test::ExpectTexts(back, {{"A1", "見積書"},
                             {"B1", " a&bああ<>\"' "},
                             {"C1", "CD<&>x"},
                             {"D1", "TRUE"},
                             {"E1", "after D1"},
                             {"F1", ""},
                             {"A2", ""},
                             {"A3", padding + std::string(16, '&') + "line\nend"},
                             {"B3", "12.5"}});
}

// The contents range from nothing at all to a zip signature with no archive behind it. Each must
// end in EEXCELException; any other exception type fails the test as well.
TEST(ExcelKit, BrokenFilesAreRefusedNotCrashedOn)
{
    ScratchFolder folder;
    const std::vector<std::pair<const char*, std::string>> files = {
        {"empty.xlsx", ""},
        {"text.xlsx", "not a workbook"},
        {"ole.xls", std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(600, '\0')},
        {"zip.xlsx", "PK\x03\x04 broken"},
    };
    for (const auto& [name, bytes] : files) {
        test::WriteFileText(folder.File(name), bytes);
        TBaseEXCEL reader;
        EXPECT_THROW(reader.ReadBook(folder.File(name)), EEXCELException) << name;
    }
}

}  // namespace
}  // namespace jq
