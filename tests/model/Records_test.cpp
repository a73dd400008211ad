// Node records: golden bytes, the write/read round trip of every kind,
// records of the first version and hostile records.

#include <gtest/gtest.h>

#include <memory>

#include "ByteStream.h"
#include "Fields.h"
#include "NodeFixtures.h"
#include "PlainNodes.h"
#include "TIssikiNode.h"
#include "TKeihiNode.h"
#include "TNode.h"
#include "Tables.h"

using namespace jq;

namespace {

// Lowest byte first: 1 becomes 01 00 00 00 and -5 becomes FB FF FF FF. The cast to unsigned keeps
// the shift of a negative number well defined.
std::string Int32(int32_t v)
{
    std::string out;
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
    return out;
}

// Puts the byte count in front. A text counts its closing zero, which the caller must add: "ABC"
// has the count 4, and an empty text is the count 1 and one zero, five bytes in all.
std::string Counted(std::string bytes)
{
    return Int32(static_cast<int32_t>(bytes.size())) + bytes;
}

// The common body of a row whose fields are all empty or zero.
std::string EmptyCommonBody()
{
    const std::string emptyText = Counted(std::string(1, '\0'));
    // The closing zero is added as a char, because a string made from a literal ends at the first
    // zero. With its count the marker takes 24 bytes, a number the cut-off test below relies on.
    const std::string marker =
        Counted(std::string("JQ2.0") + "\x8A\x67\x92\xA3\x83\x66\x81\x5B\x83\x5E\x8A\x4A\x8E\x6E" + '\0');
    // The order is the file layout: four texts, the first two being code and name, then 16 bytes
    // for two doubles, twice 480 bytes for 60 month doubles, the marker and one page-break byte.
    return emptyText + emptyText + emptyText + emptyText + Counted(std::string(16, '\0')) +
           Counted(std::string(480, '\0')) + Counted(std::string(480, '\0')) + marker + Counted(std::string(1, '\0'));
}

std::string Record(const TNodeBase& node)
{
    ByteStream stream;
    EXPECT_TRUE(node.Write(stream));
    return std::string(stream.View());
}

// Reads a record into a fresh node of the kind, emptied as the readers do.
std::unique_ptr<TNodeBase> ReadBack(uint8_t kind, std::string_view bytes, bool expectOk = true)
{
    std::unique_ptr<TNodeBase> node(CreateNodeByType(kind));
    // A new table starts with a total row of its own while the record brings its rows along, so
    // the list is emptied first and the count after the read is that of the record.
    node->ClearChildren();
    ByteStream stream(bytes);
    EXPECT_EQ(node->Read(stream), expectOk) << "kind " << int(kind);
    return node;
}

// Fills every field a kind stores with values of its own.
void Fill(TNodeBase& node, int seed)
{
    // Each setter is called whatever the kind, and a kind may refuse some of them, as a table does
    // with month input. The seed makes the values of two nodes differ.
    node.SetCode("C" + std::to_string(seed));
    node.SetName("名称" + std::to_string(seed));
    node.SetSpec("規格");
    node.SetRemarks("摘要");
    node.SetUnit("ｍ２");
    node.SetQuantity(2.5 + seed);
    node.SetPrevQuantity(1.25);
    node.SetUnitPrice(1000.0 + seed);
    node.SetPrevUnitPrice(900.0);
    node.SetAmount(777.0 + seed);
    node.SetPrevAmount(700.0);
    // Months 0 and 59 are the first and last of the 60 columns, so a month array shifted or cut by
    // one shows up.
    node.SetMonthAmount(0, 11.0);
    node.SetMonthAmount(59, 22.0);
    node.SetMonthQuantity(3, 0.5);
    // Odd seeds set the page break and even ones leave it off, so both values are written by the
    // tests that fill several kinds.
    if (seed % 2)
        node.TogglePageBreak();
}

}  // namespace

TEST(Records, GoldenBytes)
{
    EXPECT_EQ(Record(TVoidNode()), "\x07" + EmptyCommonBody());
    // Kind byte 9, the common body, the row count and then the rows. A new table has one row, the
    // total row of kind 3, which is a full record itself.
    EXPECT_EQ(Record(TUtiwakeNode()), "\x09" + EmptyCommonBody() + Int32(1) + "\x03" + EmptyCommonBody());
    TSyokeiNode subtotal;
    subtotal.SetCode("ABC");
    subtotal.TogglePageBreak();
    const std::string body = Record(subtotal);
    // 13 bytes are the kind, the count 4, "ABC" with its zero, and the count 5 of the name. The
    // next 9 are the default name with its zero and the count 1 of the empty text that follows.
    EXPECT_EQ(body.substr(0, 13), "\x04" + Counted(std::string("ABC") + '\0') + Int32(5));
    EXPECT_EQ(body.substr(13, 9), std::string("\x8F\xAC\x8C\x76") + '\0' + Int32(1)) << "小計 in code page 932";
    // The record ends with the page-break field: its count 1 and the byte 1 for a break that is
    // set.
    EXPECT_EQ(body.substr(body.size() - 5), Int32(1) + "\x01");
}

TEST(Records, EveryKindRoundTrips)
{
    // The valid kinds run from 1 to 10; the hostile records below use 0 and 11 as the nearest
    // values outside.
    for (uint8_t kind = 1; kind <= 10; ++kind) {
        std::unique_ptr<TNodeBase> node(CreateNodeByType(kind));
        Fill(*node, kind);
        if (kind == kSyukeiNode || kind == kUtiwakeNode) {
            Fill(*node->InsertChild(std::make_unique<TIssikiNode>(), 0), 3);
            Fill(*node->InsertChild(std::make_unique<TUtiwakeNode>(), 1), 4);
            node->RecalcChildren();
        }
        // An expense row takes its figures from what stands above it, so a stand-alone one is
        // given a row to work on before it is written.
        if (kind == kKeihiNode) {
            test::RawRow above;
            above.amount_ = {1234.5, 99};
            node->ApplyExpense(above);
        }
        const std::string bytes = Record(*node);
        auto back = ReadBack(kind, bytes);
        // Writing the node again finds a field lost in reading without a getter for each. It can't
        // find a field that is never written, so a few are compared directly as well.
        EXPECT_EQ(Record(*back), bytes) << "kind " << int(kind);
        EXPECT_EQ(back->Name(), node->Name());
        EXPECT_EQ(back->IsPageBreak(), node->IsPageBreak());
        EXPECT_EQ(back->Count(), node->Count());
    }
}

TEST(Records, UnitPricedItemComesBackWhole)
{
    TNode item;
    Fill(item, 1);
    // Set after Fill, which gave month 3 the quantity 0.5. Both must come back: 0.5 for month 3
    // and 4 as the cumulative quantity of month 10.
    item.SetCumulativeQuantity(10, 4.0);
    auto back = ReadBack(kNode, Record(item));
    auto* read = static_cast<TNode*>(back.get());
    EXPECT_EQ(read->UnitText(), "ｍ２");
    EXPECT_EQ(read->Remarks(), "摘要");
    EXPECT_EQ(read->Quantity(), 3.5);
    EXPECT_EQ(read->PrevQuantity(), 1.25);
    EXPECT_EQ(read->UnitPrice(), 1001);
    EXPECT_EQ(read->PrevUnitPrice(), 900);
    EXPECT_EQ(read->MonthQuantity(3), 0.5);
    EXPECT_EQ(read->CumulativeQuantity(10), 4);
    EXPECT_TRUE(read->IsPageBreak());
    EXPECT_EQ(read->SheetNumber(), 0);
}

namespace {

// A record of the first version: no marker and no page-break field.
std::string OldRecord(uint8_t kind, const std::string& code, const std::string& name)
{
    // The same order as the current common body, but it ends after the two month arrays.
    ByteStream s;
    double zeros[kMonthCount] = {};
    s.WriteByte(kind);
    WriteStringField(s, code);
    WriteStringField(s, name);
    WriteStringField(s, "");
    WriteStringField(s, "");
    WriteDoubleArrayField(s, zeros, 2);
    WriteDoubleArrayField(s, zeros, kMonthCount);
    WriteDoubleArrayField(s, zeros, kMonthCount);
    return std::string(s.View());
}

}  // namespace

TEST(Records, FirstVersionRecords)
{
    // A subtotal or running total with an empty name gets its default name, a stored name stays,
    // and a title row stays empty. A code of exactly "改" stands for the page break: it sets the
    // break and leaves the code empty. "改A" is an ordinary code.
    struct Case {
        uint8_t kind;
        const char* code;
        const char* name;
        const char* wantCode;
        const char* wantName;
        bool mark;
    } cases[] = {
        {kSyokeiNode, "", "", "", "小計", false}, {kSyokeiNode, "", "材料", "", "材料", false},
        {kRuikeiNode, "", "", "", "累計", false}, {kTytleNode, "", "", "", "", false},
        {kIssikiNode, "改", "n", "", "n", true},  {kIssikiNode, "改A", "n", "改A", "n", false},
    };
    for (const auto& c : cases) {
        const std::string bytes = OldRecord(c.kind, c.code, c.name);
        std::unique_ptr<TNodeBase> node(CreateNodeByType(c.kind));
        ByteStream stream(bytes);
        ASSERT_TRUE(node->Read(stream)) << c.name;
        EXPECT_EQ(node->Code(), c.wantCode);
        EXPECT_EQ(node->Name(), c.wantName);
        EXPECT_EQ(node->IsPageBreak(), c.mark) << c.code;
        // The search for a marker at the end of an old record must neither fail the read nor leave
        // bytes behind.
        EXPECT_EQ(stream.Remaining(), 0u);
    }

    // A table of old rows: each probe for the marker steps back in front of
    // the next record.
    const std::string table = OldRecord(kUtiwakeNode, "", "内訳") + Int32(3) + OldRecord(kSyokeiNode, "", "") +
                              OldRecord(kIssikiNode, "改", "") + OldRecord(kGokeiNode, "", "");
    auto back = ReadBack(kUtiwakeNode, table);
    ASSERT_EQ(back->Count(), 3);
    EXPECT_EQ(back->Name(), "内訳");
    EXPECT_EQ(back->ChildNode(0)->Name(), "小計");
    EXPECT_TRUE(back->ChildNode(1)->IsPageBreak());
    EXPECT_EQ(back->ChildNode(2)->GetKind(), kGokeiNode);
}

TEST(Records, RefusedRowIsReadAndDropped)
{
    TSyukeiNode body;
    TKeihiNode expense;
    expense.SetName("経費");
    TIssikiNode lump;
    lump.SetName("後の行");
    // Takes the common body of an empty table without its kind byte and rows, then adds a count of
    // 3 and three rows of its own. The table refuses the expense row, but a record carries no
    // total length, so the row has to be read to its end to find where the next one starts. Three
    // rows are announced and two are kept.
    const std::string bytes = "\x08" + Record(body).substr(1, EmptyCommonBody().size()) + Int32(3) + Record(expense) +
                              Record(lump) + Record(TGokeiNode());
    auto back = ReadBack(kSyukeiNode, bytes);
    ASSERT_EQ(back->Count(), 2);
    EXPECT_EQ(back->ChildNode(0)->Name(), "後の行");
    EXPECT_EQ(back->ChildNode(1)->GetKind(), kGokeiNode);
}

TEST(Records, HostileRecordsFail)
{
    // A breakdown table up to the point where its row count belongs. Alone it is a broken record,
    // and the cases below add a wrong count or wrong rows to it.
    const std::string head = "\x09" + EmptyCommonBody();
    const std::string blank = Record(TVoidNode());
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"kind 0 row", head + Int32(1) + '\0' + EmptyCommonBody()},
        {"kind 11 row", head + Int32(1) + '\x0B' + EmptyCommonBody()},
        {"huge row count", head + Int32(0x7FFFFFFF) + blank},
        {"row count past the bytes", head + Int32(3) + blank},
        {"missing row count", head},
        {"wrong own kind", "\x08" + EmptyCommonBody() + Int32(0)},
        {"huge text count", "\x09" + Int32(0x7FFFFFF0) + "x"},
        {"negative text count", "\x09" + Int32(-5) + "x"},
        {"empty", ""},
    };
    for (const auto& c : cases)
        ReadBack(kUtiwakeNode, c.bytes, false);
    // A current record cut off after its marker is broken, not an old one.
    const std::string cut = blank.substr(0, blank.size() - 5);
    // The five bytes cut off are the page-break field, its count of four bytes and one byte. Once
    // the marker has been read that field is required.
    ReadBack(kVoidNode, cut, false);
    // Taking off the 24 bytes of the marker too leaves a complete record of the first version,
    // which must be read.
    ReadBack(kVoidNode, cut.substr(0, cut.size() - 24), true);
    // A negative row count reads no rows.
    EXPECT_EQ(ReadBack(kUtiwakeNode, head + Int32(-1))->Count(), 0);
}

TEST(Records, TruncatedRecordsFail)
{
    TUtiwakeNode table;
    for (uint8_t kind : {kNode, kIssikiNode, kKeihiNode, kUtiwakeNode, kSyokeiNode})
        Fill(*table.InsertChild(CreateNodeByType(kind), 0), kind);
    const std::string bytes = Record(table);
    // Tries each length up to 64 bytes, where the small fields lie close together, and then each
    // 97th to keep the test short. The full length is left out here and read below, which shows
    // that the cut causes the failures.
    for (std::size_t size = 0; size < bytes.size(); size += (size < 64 ? 1 : 97))
        ReadBack(kUtiwakeNode, std::string_view(bytes).substr(0, size), false);
    ReadBack(kUtiwakeNode, bytes, true);
}

// A table read back holds its rows in a list made once at their number: no
// growth on the way, and no room left over but what the growth rule keeps.
TEST(Records, ATableIsReadIntoAListOfItsSize)
{
    for (int rows : {0, 9, 10, 500}) {
        TUtiwakeNode table;
        for (int i = 0; i < rows; ++i)
            table.InsertChild(std::make_unique<TIssikiNode>(), 0);
        auto back = ReadBack(kUtiwakeNode, Record(table));
        ASSERT_EQ(back->Count(), rows + 1);
        // With 500 rows and the total row the list may have room for 501 + 5 = 506. Growing by
        // doubling along the way would end well above that.
        EXPECT_LE(back->Capacity(), std::size_t(rows) + 1 + 5) << rows << " rows";
    }
}

TEST(Records, NestingIsBounded)
{
    // n nested breakdown tables, each with the next as its only row.
    auto nested = [](int levels) {
        // Each level announces one row except the innermost, which announces none, so the bytes
        // are complete at any depth and a failure comes from the nesting alone.
        std::string bytes;
        for (int i = 0; i < levels; ++i)
            bytes += "\x09" + EmptyCommonBody() + Int32(i + 1 < levels ? 1 : 0);
        return bytes;
    };
    auto back = ReadBack(kUtiwakeNode, nested(TTableNode::kMaxReadDepth));
    int depth = 0;
    for (const TNodeBase* n = back.get(); n->Count() > 0; n = n->ChildNode(0))
        ++depth;
    // The loop counts steps from a table to its row, one fewer than the number of tables.
    EXPECT_EQ(depth, TTableNode::kMaxReadDepth - 1);
    ReadBack(kUtiwakeNode, nested(TTableNode::kMaxReadDepth + 1), false);
    // Far beyond the limit the read must fail by the same bound rather than recurse ten thousand
    // levels deep.
    ReadBack(kUtiwakeNode, nested(10000), false);
    // The depth count starts again after a failed read.
    ReadBack(kUtiwakeNode, nested(TTableNode::kMaxReadDepth));
}
