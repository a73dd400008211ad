/*
 * Builds old-format job files byte by byte in memory and checks what the importer makes of them. A
 * DosRow is laid out as a fixed-size record, the records are joined behind a header and two filler
 * records, and the bytes go to ImportDosBytes with a document. The resulting tree is flattened to
 * short "kind:name" lists for comparison, table by table. Refused input must give an exact message
 * and leave the document unchanged. The last test goes through a real file, using the path held by
 * the document.
 */
#include "ImportDosData.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "Cp932.h"
#include "TJQData.h"
#include "TNode.h"

namespace jq {
namespace {

// ---- building ".JQ3" bytes ----

struct DosRow {
    int level = 0;
    std::string name{};
    // In these cases a zero quantity marks a heading, which becomes a table or a title, while a
    // row with a quantity becomes an item.
    double quantity = 0;
    double unitPrice = 0;
    double amount = 0;
    std::string unit{};
    std::string remarks{};
    std::vector<std::pair<int, double>> monthQuantities{};  // month-block entry, value
    std::vector<std::pair<int, double>> monthAmounts{};
};

void PutInt16(std::string& bytes, std::size_t at, int value)
{
    // The low byte comes first: 1998 is 0x07CE and is stored as CE 07. A negative level works too,
    // as -1 becomes FF FF.
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

void PutDouble(std::string& bytes, std::size_t at, double value)
{
    // Working on the bit pattern carries NaN and infinity through unchanged, which the refusal
    // cases need, and the shifts give low-byte-first order on any machine.
    const auto bits = std::bit_cast<uint64_t>(value);
    for (int i = 0; i < 8; ++i)
        bytes[at + i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
}

void PutText(std::string& bytes, std::size_t at, std::size_t width, const std::string& utf8)
{
    const std::string cp932 = ToCp932(utf8);
    // The width counts CP932 bytes, not characters. Exactly as many bytes are replaced as are put
    // in, so the length stays fixed and the rest of the field keeps its zeros.
    bytes.replace(at, std::min(width, cp932.size()), cp932.substr(0, width));
}

std::string Header(int year = 1998, int month = 4)
{
    std::string h(kDosHeaderBytes, '\0');
    PutText(h, 0, 40, "DATA FILE for JQSYS.EXE ver3.0 \x1A");
    PutText(h, 40, 40, "工事名");
    // The start month is two 16-bit numbers, year then month. The refusal cases pass month 13 or
    // year 0 through these parameters.
    PutInt16(h, 100, year);
    PutInt16(h, 102, month);
    return h;
}

std::string Record(const DosRow& row)
{
    // The offsets below are the record layout the importer is tested against, so they must change
    // together with it. Fields not set stay zero.
    std::string r(kDosRecordBytes, '\0');
    PutInt16(r, 0, row.level);
    PutText(r, 2, 30, row.name);
    PutText(r, 32, 6, row.unit);
    PutDouble(r, 38, row.quantity);
    PutDouble(r, 46, row.unitPrice);
    PutDouble(r, 54, row.amount);
    // Month entries are 32 bytes apart from offset 86, with the quantity at the start and the
    // amount 16 bytes in. Entry 58 thus has its quantity at 86 + 32*58 = 1942 and its amount at
    // 1958.
    for (auto [k, v] : row.monthQuantities)
        PutDouble(r, 86 + 32 * k, v);
    for (auto [k, v] : row.monthAmounts)
        PutDouble(r, 86 + 32 * k + 16, v);
    PutText(r, 2080, 26, row.remarks);
    return r;
}

// A header, the two records the reader skips, then the rows.
std::string DosFile(const std::vector<DosRow>& rows, const std::string& header = Header())
{
    // These two records are skipped for the tree but still counted in error messages, so the first
    // row of a case is record 3.
    std::string bytes = header + Record({.level = 0, .name = "表紙"}) + Record({.level = 1, .name = "表紙2"});
    for (const DosRow& row : rows)
        bytes += Record(row);
    return bytes;
}

// A small job: a breakdown table with a title and two level-4 items, then
// the expense and consumption-tax rows of the root.
std::vector<DosRow> SmallJob()
{
    // The items add up to 15000 + 50000 + 8000 = 73000, and the tax row is five percent of that,
    // 3650. Other tests address these rows by index, so inserting one shifts their targets.
    return {
        {.level = 2, .name = "直接工事費", .remarks = "本体"},
        {.level = 3, .name = "基礎工事"},
        {.level = 4,
         .name = "掘削",
         .quantity = 10,
         .unitPrice = 1500,
         .amount = 15000,
         .unit = "m3",
         .remarks = "機械",
         .monthQuantities = {{0, 4}, {57, 1}, {58, 2}}},
        {.level = 4, .name = "型枠", .quantity = 1, .amount = 50000, .monthAmounts = {{0, 20000}, {58, 10000}}},
        {.level = 2, .name = "経費", .quantity = 1, .amount = 8000},
        {.level = 2, .name = "消費税", .quantity = 1, .amount = 3650},
    };
}

// The rows of a table as "kind:name" items.
std::vector<std::string> Rows(const TNodeBase& table)
{
    std::vector<std::string> rows;
    // Only direct children are listed; a nested table shows as a single row of kind 9. Kind 6 is a
    // title, 1 and 2 are items, 4 a subtotal, 5 a running total, 7 a blank row, and 3 the row that
    // closes each table.
    for (int32_t i = 0; i < table.Count(); ++i) {
        const TNodeBase& row = *table.ChildNode(i);
        rows.push_back(std::to_string(row.GetKind()) + ":" + row.Name());
    }
    return rows;
}

using Names = std::vector<std::string>;

class ImportDosDataTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so doc starts with its default rows. The
    // table-driven tests create a document per case instead.
    TJQData doc{"job.JQ3"};
    std::string error;
};

// ---- the tree ----

TEST_F(ImportDosDataTest, SmallJobBuildsTablesTitlesItemsAndImpliedRows)
{
    ASSERT_TRUE(ImportDosBytes(doc, DosFile(SmallJob()), error)) << error;
    const TNodeBase& root = *doc.GetRoot();
    EXPECT_EQ(root.Name(), "工事費") << "the root itself stays";
    // The importer adds rows the file does not hold: a subtotal and a blank row after the
    // breakdown table, and a running total and a blank row before the consumption tax, which is
    // the last record.
    EXPECT_EQ(Rows(root), (Names{"9:直接工事費", "4:小計", "7:", "2:経費", "5:累計", "7:", "2:消費税", "3:"}));
    const TNodeBase& table = *root.ChildNode(0);
    EXPECT_EQ(table.Remarks(), "本体");
    EXPECT_EQ(Rows(table), (Names{"6:基礎工事", "1:掘削", "2:型枠", "4:小計", "7:", "3:"}))
        << "title and items share the level-2 table; the run ends with a subtotal and a blank row";
    EXPECT_EQ(doc.StartMonth, TYearMonth(1998, 4));
    EXPECT_TRUE(doc.Recompute());
}

TEST_F(ImportDosDataTest, ItemsCarryTheirValuesAndEveryMonthTheDocumentHolds)
{
    ASSERT_TRUE(ImportDosBytes(doc, DosFile(SmallJob()), error)) << error;
    const TNodeBase& table = *doc.GetRoot()->ChildNode(0);

    // A cast to a reference throws when the row is of another class, so a wrong node type fails
    // the test here.
    const auto& item = dynamic_cast<const TNode&>(*table.ChildNode(1));
    EXPECT_EQ(item.UnitText(), "m3");
    EXPECT_EQ(item.Remarks(), "機械");
    EXPECT_EQ(item.Quantity(), 10);
    EXPECT_EQ(item.UnitPrice(), 1500);
    EXPECT_EQ(item.Amount(0), 15000) << "computed from quantity and unit price";
    EXPECT_EQ(item.MonthQuantity(0), 0) << "the carry-over column stays empty";
    // Column 0 is the carry-over, so entry k of the file lands in column k + 1: entries 57 and 58
    // go to columns 58 and 59.
    EXPECT_EQ(item.MonthQuantity(1), 4) << "entry 0 is the first month";
    EXPECT_EQ(item.MonthQuantity(58), 1);
    EXPECT_EQ(item.MonthQuantity(59), 2) << "entry 58 reaches the last month column";

    const TNodeBase& lumpSum = *table.ChildNode(2);
    EXPECT_EQ(lumpSum.Amount(0), 50000);
    EXPECT_EQ(lumpSum.MonthAmount(1), 20000);
    EXPECT_EQ(lumpSum.MonthAmount(59), 10000);
}

TEST_F(ImportDosDataTest, LevelSequencesShapeTheTree)
{
    // Each case gives only levels, names and the few numbers that decide a row's kind. In the
    // level-5 case the item y lies inside G, so the list of T shows G alone.
    const struct {
        const char* what;
        std::vector<DosRow> rows;
        Names root;
        Names firstTable;  // rows of the root's first row, when it is a table
    } kCases[] = {
        {"header and the two skipped records only", {}, {"3:"}, {}},
        {"a level-1 group does not take the level-2 records",
         {{.level = 1, .name = "A"}, {.level = 2, .name = "B", .quantity = 2, .unitPrice = 5}},
         {"9:A", "1:B", "3:"},
         {"3:"}},
        {"level-3 items go after the level-4 run and its subtotal",
         {{.level = 2, .name = "T"},
          {.level = 3, .name = "S"},
          {.level = 4, .name = "x", .quantity = 2},
          {.level = 3, .name = "y", .quantity = 3}},
         {"9:T", "3:"},
         {"6:S", "1:x", "4:小計", "7:", "1:y", "3:"}},
        {"a level-4 group takes the level-5 records",
         {{.level = 2, .name = "T"},
          {.level = 3, .name = "S"},
          {.level = 4, .name = "G"},
          {.level = 5, .name = "y", .quantity = 3}},
         {"9:T", "3:"},
         {"6:S", "9:G", "3:"}},
        {"a consumption-tax row that is not last gets no running total",
         {{.level = 2, .name = "消費税", .quantity = 1, .amount = 5}, {.level = 2, .name = "他", .quantity = 1}},
         {"2:消費税", "2:他", "3:"},
         {}},
    };
    for (const auto& c : kCases) {
        TJQData job("case.JQ3");
        ASSERT_TRUE(ImportDosBytes(job, DosFile(c.rows), error)) << c.what << ": " << error;
        EXPECT_EQ(Rows(*job.GetRoot()), c.root) << c.what;
        // An empty list means the root's first row is not a table, so there is nothing to look
        // into.
        if (!c.firstTable.empty()) {
            EXPECT_EQ(Rows(*job.GetRoot()->ChildNode(0)), c.firstTable) << c.what;
        }
    }
}

TEST_F(ImportDosDataTest, RecordCutOffByTheEndOfTheFileIsDropped)
{
    const std::string whole = DosFile(SmallJob());
    // Taking 1000 bytes off leaves the last record incomplete. With the tax row gone, the running
    // total and blank row that would precede it are missing too.
    const std::string cut = whole.substr(0, whole.size() - 1000);
    ASSERT_TRUE(ImportDosBytes(doc, cut, error)) << error;
    EXPECT_EQ(Rows(*doc.GetRoot()), (Names{"9:直接工事費", "4:小計", "7:", "2:経費", "3:"}))
        << "the consumption-tax record was cut off";
}

// ---- refusals ----

TEST_F(ImportDosDataTest, BadFilesAreRefusedAndLeaveTheDocumentAsItWas)
{
    std::string wrongVersion = DosFile(SmallJob());
    wrongVersion[28] = '2';  // "ver2.0 "
    std::string noTerminator = DosFile(SmallJob());
    noTerminator[32] = 'x';
    std::vector<DosRow> nan = SmallJob();
    // Index 2 is the third row, and with the two skipped records it is record 5 in the message.
    // Index 3 is record 6 in the same way.
    nan[2].unitPrice = std::numeric_limits<double>::quiet_NaN();
    std::vector<DosRow> infiniteMonth = SmallJob();
    infiniteMonth[3].monthAmounts.push_back({5, std::numeric_limits<double>::infinity()});
    std::vector<DosRow> hugeAmount = SmallJob();
    // Both factors are finite, but their product, -1e400, is beyond the range of a double, so the
    // computed amount has to be checked as well as the stored fields.
    hugeAmount[2].quantity = 1e200;
    hugeAmount[2].unitPrice = -1e200;
    std::vector<DosRow> hugeMonth = SmallJob();
    // 1e300 is a finite double and is still refused, so amounts have a limit tighter than being
    // finite.
    hugeMonth[3].monthAmounts.push_back({5, 1e300});

    const struct {
        const char* what;
        std::string bytes;
        std::string message;
    } kCases[] = {
        {"empty file", "", kDosSignatureMessage},
        {"other version", wrongVersion, kDosSignatureMessage},
        {"signature text runs on", noTerminator, kDosSignatureMessage},
        {"header cut after the signature", Header().substr(0, 60), kDosShortHeaderMessage},
        {"month 13", DosFile(SmallJob(), Header(1998, 13)), kDosStartMonthMessage},
        {"year 0", DosFile(SmallJob(), Header(0, 4)), kDosStartMonthMessage},
        {"level 8", DosFile({{.level = 2}, {.level = 8, .quantity = 2}}),
         "旧ＪＱデータの 4 件目の階層 8 は読み込めません。"},
        {"negative level", DosFile({{.level = -1}}), "旧ＪＱデータの 3 件目の階層 -1 は読み込めません。"},
        {"level without a table", DosFile({{.level = 2}, {.level = 5, .quantity = 2}}),
         "旧ＪＱデータの 4 件目の階層 5 の行を入れる表がありません。"},
        {"level 7 group", DosFile({{.level = 2}, {.level = 7}, {.level = 8}}),
         "旧ＪＱデータの 5 件目の階層 8 は読み込めません。"},
        {"unit price not a number", DosFile(nan), "旧ＪＱデータの 5 件目の数値が正しくありません。"},
        {"month amount not finite", DosFile(infiniteMonth), "旧ＪＱデータの 6 件目の数値が正しくありません。"},
        {"amount too large", DosFile(hugeAmount), "旧ＪＱデータの 5 件目の数値が正しくありません。"},
        {"month amount too large", DosFile(hugeMonth), "旧ＪＱデータの 6 件目の数値が正しくありません。"},
    };
    for (const auto& c : kCases) {
        TJQData job("case.JQ3");
        // The default rows and start month are noted before the import and compared afterwards,
        // because a refusal may come several records into the file.
        const Names before = Rows(*job.GetRoot());
        const TYearMonth start = job.StartMonth;
        std::string message;
        EXPECT_FALSE(ImportDosBytes(job, c.bytes, message)) << c.what;
        EXPECT_EQ(message, c.message) << c.what;
        EXPECT_EQ(Rows(*job.GetRoot()), before) << c.what << ": the document was touched";
        EXPECT_EQ(job.StartMonth, start) << c.what;
    }
}

// ---- the file ----

TEST_F(ImportDosDataTest, ReadsTheFileNamedByTheDocument)
{
    const auto folder = std::filesystem::temp_directory_path() / "jq_dos_import_test";
    std::filesystem::create_directories(folder);
    const auto path = folder / "旧データ.JQ3";
    {
        // Binary mode keeps a byte that looks like a line feed from being expanded on Windows,
        // which would shift every later offset. The stream closes at the end of this block, so the
        // data is on disk before the import reads it.
        std::ofstream out(path, std::ios::binary);
        const std::string bytes = DosFile(SmallJob());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    TJQData job(path.string());
    ASSERT_TRUE(ImportDosData(job, error)) << error;
    // Eight is the number of root rows the same job gives when imported from memory.
    EXPECT_EQ(job.GetRoot()->Count(), 8);

    TJQData missing((folder / "ない.JQ3").string());
    EXPECT_FALSE(ImportDosData(missing, error));
    EXPECT_EQ(error, kDosOpenFailedMessage);
    EXPECT_EQ(missing.GetRoot()->Count(), TJQData("x").GetRoot()->Count()) << "the default rows stay";
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace jq
