// The estimate window's row commands on a document's tree: what they
// insert, replace and delete, the undo entries they leave, which rows the
// document announces before freeing them, and the refusals.

#include "RowCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "PricedJob.h"
#include "Tables.h"
#include "Values.h"

namespace jq {
namespace {

using namespace mitsumori;

// Serializes a row with the rows nested in it, so one string comparison tells whether anything
// that Write stores has changed. The tests take it before a command and again after a refusal or
// an undo.
std::string RecordOf(const TNodeBase& node)
{
    ByteStream stream;
    node.Write(stream);
    return std::string(stream.View());
}

// The total row is included, so an expected list for a whole table ends with kGokeiNode.
std::vector<uint8_t> Kinds(const TNodeBase& table)
{
    std::vector<uint8_t> kinds;
    for (int i = 0; i < table.Count(); ++i)
        kinds.push_back(table.ChildNode(i)->GetKind());
    return kinds;
}

// The total row has no name here, which is why the expected lists end with an empty string.
std::vector<std::string> Names(const TNodeBase& table)
{
    std::vector<std::string> names;
    for (int i = 0; i < table.Count(); ++i)
        names.push_back(table.ChildNode(i)->Name());
    return names;
}

// A row with progress billed in month 1.
void Bill(TNodeBase& row)
{
    row.SetMonthAmount(1, 500.0);
    row.RecalcCumulative();
    // The tests of the confirmation question rest on this: a row that did not count as billed
    // would be changed or deleted without asking.
    ASSERT_TRUE(HasBilledProgress(row));
}

// Listens to the document's removal notices.
struct LeavingRows : TDocumentObserver {
    // Keeps bare pointers in the order of the notices. The rows may be freed afterwards, so the
    // tests compare these addresses and never dereference them. The tables of successive notices
    // run together in one list.
    void RowLeaving(TNodeBase* row, const std::vector<TNodeBase*>& leavingTables) override
    {
        rows.push_back(row);
        tables.insert(tables.end(), leavingTables.begin(), leavingTables.end());
    }
    std::vector<TNodeBase*> rows;
    std::vector<TNodeBase*> tables;
};

// Gives each test a fresh document with its first breakdown table, a separate aggregate table, and
// a listener that is already subscribed when the test body starts.
class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = test::MakeDocument();
        notices = doc->Observe(&leaving);
        direct = doc->GetRoot()->ChildNode(0);  // 型枠, 鉄筋, 仮設, total
        // A breakdown table cannot hold an aggregate table: this one stands
        // alone, as the root of an aggregate tree would.
        aggregateTree = CreateNodeByType(kSyukeiNode);
        aggregate = aggregateTree.get();
    }

    // Inserts just above the last row, so the total row stays last. The table must already have a
    // row, since an empty one would give index -1, and it must accept the kind, because the new
    // row is used without a check.
    TNodeBase* Add(TNodeBase* table, uint8_t kind, const char* name)
    {
        TNodeBase* row = table->InsertChild(CreateNodeByType(kind), table->Count() - 1);
        row->SetName(name);
        return row;
    }

    std::unique_ptr<TJQData> doc;
    LeavingRows leaving;
    // Declared after doc and leaving, so at the end of a test it is destroyed before both of them.
    TObserverSubscription notices;
    std::unique_ptr<TNodeBase> aggregateTree;
    // Points into doc's tree: a test that replaces doc has to fetch it again.
    TNodeBase* direct = nullptr;
    TNodeBase* aggregate = nullptr;
};

// ---- inserting ----

TEST_F(CommandsTest, InsertGivesOneRowPerSelectedRowAboveTheSelection)
{
    // Three rows from index 1: they take places 1 to 3 and 鉄筋 moves from 1 to 4.
    EXPECT_EQ(InsertRows(*doc, direct, kNode, 1, 3), 3);
    EXPECT_EQ(Names(*direct), (std::vector<std::string>{"型枠", "", "", "", "鉄筋", "仮設", ""}));
    EXPECT_EQ(Kinds(*direct)[1], kNode);
    EXPECT_EQ(doc->UndoKind, kUndoInsert);
    EXPECT_EQ(doc->UndoRows.size(), 3u);

    // The three entries form one group, so a single undo takes all the inserted rows out.
    doc->Undo();
    EXPECT_EQ(Names(*direct), (std::vector<std::string>{"型枠", "鉄筋", "仮設", ""}));
}

TEST_F(CommandsTest, InsertFollowsTheTableFlagsAndTheNestingRules)
{
    struct Case {
        bool aggregateTable;
        uint8_t kind;
        bool enabled;
        int inserted;
    };
    // Enabled and inserted are separate answers. An expense row in an aggregate table is the case
    // where they differ: the command is offered, yet the table turns the row down and the count is
    // 0.
    const Case cases[] = {
        {true, kNode, false, 0},      {true, kIssikiNode, true, 1},   {true, kSyokeiNode, true, 1},
        {true, kSyukeiNode, true, 1}, {true, kUtiwakeNode, true, 1},  {true, kKeihiNode, true, 0},
        {false, kNode, true, 1},      {false, kSyukeiNode, false, 0}, {false, kKeihiNode, true, 1},
        {false, kVoidNode, true, 1},  {false, kGokeiNode, false, 0},
    };
    for (const Case& c : cases) {
        TNodeBase* table = c.aggregateTable ? aggregate : direct;
        // Taken anew for each case, because the rows of earlier cases stay in the table.
        const int before = table->Count();
        EXPECT_EQ(CanInsertKind(table, c.kind), c.enabled) << int(c.kind);
        EXPECT_EQ(InsertRows(*doc, table, c.kind, 0, 1), c.inserted) << int(c.kind);
        EXPECT_EQ(table->Count(), before + c.inserted);
        EXPECT_EQ(table->ChildNode(table->Count() - 1)->GetKind(), kGokeiNode) << "total row stays last";
    }
}

TEST_F(CommandsTest, RefusedExpenseRowInAnAggregateTableLeavesTheTablesMessage)
{
    EXPECT_EQ(InsertRows(*doc, aggregate, kKeihiNode, 0, 2), 0);
    EXPECT_EQ(GetLastMessage(), "集計表の中には作ることができません");
    EXPECT_EQ(doc->UndoKind, kUndoNone) << "a refused row records nothing";
    // No table at all is answered with 0 rows.
    EXPECT_EQ(InsertRows(*doc, nullptr, kNode, 0, 1), 0);
}

TEST_F(CommandsTest, TitleAndSubtotalBlocks)
{
    // Two blocks of six rows make 12. The first starts at index 1: title at 1, items at 2 to 4,
    // subtotal at 5, blank at 6; the second follows from 7.
    EXPECT_EQ(InsertTitleAndSubtotal(*doc, direct, 1, 2), 12);
    const std::vector<std::string> block = {"○○工", "項目1", "項目2", "項目3", "小計", ""};
    std::vector<std::string> expected = {"型枠"};
    expected.insert(expected.end(), block.begin(), block.end());
    expected.insert(expected.end(), block.begin(), block.end());
    expected.insert(expected.end(), {"鉄筋", "仮設", ""});
    EXPECT_EQ(Names(*direct), expected);
    EXPECT_EQ(Kinds(*direct)[1], kTytleNode);
    EXPECT_EQ(Kinds(*direct)[5], kSyokeiNode);
    EXPECT_EQ(Kinds(*direct)[6], kVoidNode);
    EXPECT_EQ(doc->UndoRows.size(), 12u);

    // The aggregate table refuses the items: title, subtotal and blank stay.
    EXPECT_EQ(InsertTitleAndSubtotal(*doc, aggregate, 0, 1), 3);
    EXPECT_EQ(Kinds(*aggregate), (std::vector<uint8_t>{kTytleNode, kSyokeiNode, kVoidNode, kGokeiNode}));
    // The three rows add to the 12 entries already there: a further insert joins the open undo
    // group instead of replacing it.
    EXPECT_EQ(doc->UndoRows.size(), 15u);
}

// ---- kind change ----

TEST_F(CommandsTest, KindChangeCarriesTheDisplayTextsAndUndoBringsTheRowBack)
{
    TNodeBase* item = direct->ChildNode(0);
    item->SetQuantity(1.25);
    item->SetUnitPrice(100.0);
    item->SetCode("A-1");
    item->SetRemarks("注");
    // Taken after all the values are set, so the comparison after the undo covers quantity, price,
    // code and remarks together.
    const std::string before = RecordOf(*item);

    EXPECT_EQ(ChangeKind(*doc, direct, 0, kIssikiNode, nullptr), KindChange::Changed);
    TNodeBase* lump = direct->ChildNode(0);
    EXPECT_EQ(lump->GetKind(), kIssikiNode);
    EXPECT_EQ(lump->Name(), "型枠");
    EXPECT_EQ(lump->Code(), "A-1");
    EXPECT_EQ(lump->Remarks(), "注");
    // A lump sum takes over the item's amount: 1.25 × 100 = 125.
    EXPECT_DOUBLE_EQ(lump->Amount(0), 125.0);
    EXPECT_EQ(direct->Count(), 4);
    EXPECT_EQ(doc->UndoCaption(), " -種類の変更");

    // The row is fetched by index again after the undo; the pointers from before the change may no
    // longer be valid.
    doc->Undo();
    EXPECT_EQ(direct->ChildNode(0)->GetKind(), kNode);
    EXPECT_EQ(RecordOf(*direct->ChildNode(0)), before);
    EXPECT_EQ(direct->Count(), 4);
}

TEST_F(CommandsTest, KindChangeIsRefusedWhereItWouldBreakATable)
{
    // With these rows the indices are: direct has 型枠, 鉄筋, 仮設, 内訳 and the total at 0 to 4;
    // aggregate has 集計, 一式 and the total at 0 to 2.
    Add(direct, kUtiwakeNode, "内訳");
    Add(aggregate, kSyukeiNode, "集計");
    Add(aggregate, kIssikiNode, "一式");
    const std::string directBefore = RecordOf(*direct);
    const std::string aggregateBefore = RecordOf(*aggregate);
    struct Case {
        TNodeBase* table;
        int index;
        uint8_t kind;
        KindChange result;
    };
    // NotAllowed is the answer when the row or the wanted kind rules the change out, or the index
    // has no row. Refused means that both would do but the table does not accept the new kind. The
    // refused cases stand last, so the table's message is still there after the loop.
    const Case cases[] = {
        {direct, 4, kNode, KindChange::NotAllowed},           // the total row
        {direct, 3, kNode, KindChange::NotAllowed},           // a breakdown table
        {aggregate, 0, kIssikiNode, KindChange::NotAllowed},  // an aggregate table
        {aggregate, 2, kIssikiNode, KindChange::NotAllowed},  // its total row
        {direct, 0, kGokeiNode, KindChange::NotAllowed},      // no command makes total rows
        {direct, 0, 255, KindChange::NotAllowed},
        {direct, 9, kNode, KindChange::NotAllowed},  // no row
        {aggregate, 1, kNode, KindChange::Refused},  // the table does not take items
        {aggregate, 1, kKeihiNode, KindChange::Refused},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChangeKind(*doc, c.table, c.index, c.kind, nullptr), c.result) << c.index;
    EXPECT_EQ(GetLastMessage(), "集計表の中には作ることができません");
    EXPECT_FALSE(CanChangeKind(direct, 4));
    EXPECT_TRUE(CanChangeKind(direct, 0));
    // Covers the refused changes too: the old row has to be still in its place after the table has
    // turned the new one down.
    EXPECT_EQ(RecordOf(*direct), directBefore);
    EXPECT_EQ(RecordOf(*aggregate), aggregateBefore);
    EXPECT_EQ(doc->UndoKind, kUndoNone);
}

TEST_F(CommandsTest, KindChangeOfABilledRowAsksFirst)
{
    TNodeBase* lump = direct->ChildNode(2);
    Bill(*lump);
    int asked = 0;
    EXPECT_EQ(ChangeKind(*doc, direct, 2, kNode,
                         [&] {
                             ++asked;
                             return false;
                         }),
              KindChange::Declined);
    // Declining leaves the very same row object in place, not an equal copy.
    EXPECT_EQ(direct->ChildNode(2), lump);
    EXPECT_EQ(direct->Count(), 4);
    EXPECT_EQ(doc->UndoKind, kUndoNone);

    leaving.rows.clear();
    EXPECT_EQ(ChangeKind(*doc, direct, 2, kNode,
                         [&] {
                             ++asked;
                             return true;
                         }),
              KindChange::Changed);
    // Counted over both calls: one question for each.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(leaving.rows, (std::vector<TNodeBase*>{lump}));
    EXPECT_TRUE(leaving.tables.empty());
    EXPECT_EQ(direct->ChildNode(2)->GetKind(), kNode);
}

// ---- delete ----

TEST_F(CommandsTest, DeleteKeepsTheTotalRowAndHandsOverEveryRowFirst)
{
    // Noted before the call, since afterwards the table no longer holds these rows.
    const std::vector<TNodeBase*> going = {direct->ChildNode(1), direct->ChildNode(2)};
    // The range covers indices 1 to 3, and 3 is the total row. It is passed over, so the result is
    // 2.
    EXPECT_EQ(DeleteRows(*doc, direct, 1, 3, nullptr), 2);
    EXPECT_EQ(Names(*direct), (std::vector<std::string>{"型枠", ""}));
    EXPECT_EQ(direct->ChildNode(1)->GetKind(), kGokeiNode);
    EXPECT_EQ(leaving.rows, going);
    EXPECT_EQ(doc->UndoCaption(), " -行の削除");

    doc->Undo();
    EXPECT_EQ(Names(*direct), (std::vector<std::string>{"型枠", "鉄筋", "仮設", ""}));
}

TEST_F(CommandsTest, DeleteAsksOnceWhenProgressWasBilled)
{
    Bill(*direct->ChildNode(1));
    Bill(*direct->ChildNode(2));
    int asked = 0;
    // Two of the three rows are billed, yet the question comes once. Declining gives -1, which
    // differs from 0 rows deleted.
    EXPECT_EQ(DeleteRows(*doc, direct, 0, 3,
                         [&] {
                             ++asked;
                             return false;
                         }),
              -1);
    EXPECT_EQ(direct->Count(), 4);
    EXPECT_EQ(doc->UndoKind, kUndoNone);
    EXPECT_EQ(DeleteRows(*doc, direct, 0, 3,
                         [&] {
                             ++asked;
                             return true;
                         }),
              3);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(direct->Count(), 1);

    // Without billed rows nobody is asked.
    doc = test::MakeDocument();
    direct = doc->GetRoot()->ChildNode(0);
    // The callback would decline, so the result 1 also shows that it was not consulted.
    EXPECT_EQ(DeleteRows(*doc, direct, 0, 1,
                         [&] {
                             ++asked;
                             return false;
                         }),
              1);
    EXPECT_EQ(asked, 2);
}

// ---- undo and page break ----

TEST_F(CommandsTest, UndoTellsWhichRowsAndTablesItRemoves)
{
    InsertRows(*doc, direct, kUtiwakeNode, 0, 2);
    // Both went in at index 0: the later one stands first.
    const std::vector<TNodeBase*> inserted = {direct->ChildNode(0), direct->ChildNode(1)};
    // Added after the insert and without a command of its own, so it leaves with its parent when
    // the insert is undone.
    TNodeBase* inner = Add(inserted[1], kUtiwakeNode, "内側");

    // The insert group's replay: the later insert first, each announced
    // with the tables going with it.
    leaving.rows.clear();
    EXPECT_TRUE(Undo(*doc));
    // A table that leaves counts among its own leaving tables: the first notice gives itself, the
    // second itself and the inner one.
    EXPECT_EQ(leaving.rows, inserted);
    EXPECT_EQ(leaving.tables, (std::vector<TNodeBase*>{inserted[0], inserted[1], inner}));
    EXPECT_EQ(direct->Count(), 4);
    EXPECT_FALSE(Undo(*doc)) << "nothing left";

    // A delete's undo removes nothing; a kind change's removes the new row.
    DeleteRows(*doc, direct, 0, 1, nullptr);
    // Drops the notice of the delete itself, so that whatever is listed next comes from the undo.
    leaving.rows.clear();
    doc->Undo();
    EXPECT_TRUE(leaving.rows.empty());
    ChangeKind(*doc, direct, 0, kVoidNode, nullptr);
    TNodeBase* changed = direct->ChildNode(0);
    leaving.rows.clear();
    doc->Undo();
    EXPECT_EQ(leaving.rows, (std::vector<TNodeBase*>{changed}));

    // Without undo nothing is replayed and nothing announced.
    InsertRows(*doc, direct, kNode, 0, 1);
    // Set after the insert, so there is an entry to replay and the false below does not come from
    // an empty undo.
    doc->NoUndo = true;
    leaving.rows.clear();
    EXPECT_FALSE(Undo(*doc));
    EXPECT_TRUE(leaving.rows.empty());
}

TEST_F(CommandsTest, PageBreakIsAnUndoableChange)
{
    TNodeBase* row = direct->ChildNode(1);
    EXPECT_TRUE(TogglePageBreak(*doc, row));
    EXPECT_TRUE(row->IsPageBreak());
    EXPECT_EQ(doc->UndoCaption(), " -変更");
    doc->Undo();
    EXPECT_FALSE(direct->ChildNode(1)->IsPageBreak());
    EXPECT_FALSE(TogglePageBreak(*doc, nullptr));
}

// ---- rows on the clipboard ----

TEST_F(CommandsTest, CopiedRowsPastedIntoAnotherTableKeepEveryValue)
{
    // A month's quantity and a page mark make the rows differ from fresh ones, so the record
    // comparison below would show a value lost on the way.
    direct->ChildNode(0)->SetMonthQuantity(2, 3.0);
    direct->ChildNode(1)->TogglePageBreak();
    const auto bytes = EncodeRows(*direct, 0, 3);
    ASSERT_TRUE(bytes);

    TNodeBase* other = doc->GetRoot()->ChildNode(1);  // 間接工事費
    ASSERT_EQ(other->GetKind(), kUtiwakeNode);
    EXPECT_EQ(PasteRows(*doc, other, 0, *bytes), 3);
    ASSERT_EQ(other->Count(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RecordOf(*other->ChildNode(i)), RecordOf(*direct->ChildNode(i))) << i;
    EXPECT_EQ(doc->UndoRows.size(), 3u);
    EXPECT_EQ(doc->UndoKind, kUndoInsert);
}

TEST_F(CommandsTest, PastingIntoAnAggregateTableSkipsWhatItRefuses)
{
    // 型枠 (item), 鉄筋 (item), 仮設 (lump sum), the total row.
    const auto bytes = EncodeRows(*direct, 0, 4);
    ASSERT_TRUE(bytes);
    // Of the four rows the two items are turned down; the lump sum and the copied total row go in
    // above the table's own total.
    EXPECT_EQ(PasteRows(*doc, aggregate, 0, *bytes), 2);
    EXPECT_EQ(Kinds(*aggregate), (std::vector<uint8_t>{kIssikiNode, kGokeiNode, kGokeiNode}))
        << "a copied total row comes in as an ordinary row";
    EXPECT_EQ(aggregate->ChildNode(0)->Name(), "仮設");
}

TEST_F(CommandsTest, CopyLeavesANestedAggregateTableOutOfTheRows)
{
    Add(aggregate, kIssikiNode, "一式");
    Add(aggregate, kSyukeiNode, "集計");
    const auto bytes = EncodeRows(*aggregate, 0, 2);
    ASSERT_TRUE(bytes);
    // The decoded container holds just the copied rows, with no total row added to them.
    auto container = DecodeRows(*bytes);
    ASSERT_TRUE(container);
    EXPECT_EQ(Kinds(*container), (std::vector<uint8_t>{kIssikiNode}));
}

TEST_F(CommandsTest, BadRowRecordsAreRefusedWithoutChange)
{
    const std::string good = *EncodeRows(*direct, 0, 3);
    // Nested tables deeper than the reader allows, built past the tables'
    // own nesting rule as a foreign program could.
    TUtiwakeNode deep;
    deep.ClearChildren();
    TTree* level = &deep;
    for (int i = 0; i < TTableNode::kMaxReadDepth + 2; ++i)
        level = level->Insert(CreateNodeByType(kUtiwakeNode), 0);
    std::string wrongKind = good;
    wrongKind[0] = static_cast<char>(kSyukeiNode);
    // In order: empty, cut to one byte, cut in half, one byte short, a changed first byte, one
    // byte over the size limit, nested too deep, and plain garbage.
    const std::vector<std::string> blobs = {
        {},
        good.substr(0, 1),
        good.substr(0, good.size() / 2),
        good.substr(0, good.size() - 1),
        wrongKind,
        std::string(kMaxRowsBytes + 1, '\x09'),
        RecordOf(deep),
        "\x09garbage",
    };
    const std::string before = RecordOf(*direct);
    for (const std::string& blob : blobs) {
        EXPECT_EQ(DecodeRows(blob), nullptr) << blob.size();
        // A block that cannot be read gives -1, unlike a readable one whose rows the table
        // refuses, which gives the number of rows that went in.
        EXPECT_EQ(PasteRows(*doc, direct, 0, blob), -1) << blob.size();
    }
    EXPECT_EQ(RecordOf(*direct), before);
    EXPECT_EQ(doc->UndoKind, kUndoNone);
    // Bytes after a complete record are ignored, as a larger block's are.
    EXPECT_EQ(PasteRows(*doc, direct, 0, good + std::string(16, '\0')), 3);
}

TEST_F(CommandsTest, PastedTablesGoNoDeeperThanTheNestingAllows)
{
    // Breakdown tables down to three levels above the deepest allowed.
    TNodeBase* deepest = direct;
    // Counts direct as level 1. Were the limit 10, deepest would stand at level 7: a pasted table
    // of three levels reaches 10 and fits, one of four would reach 11.
    for (int level = 2; level <= TTableNode::kMaxNesting - 3; ++level)
        deepest = Add(deepest, kUtiwakeNode, "下位");
    // Rows on the clipboard: an item and a table with `levels` levels.
    auto clipboard = [&](int levels) {
        TUtiwakeNode source;
        Add(&source, kIssikiNode, "一式");
        TNodeBase* table = Add(&source, kUtiwakeNode, "表");
        for (int i = 1; i < levels; ++i)
            table = Add(table, kUtiwakeNode, "表");
        return *EncodeRows(source, 0, 2);
    };
    const struct {
        int levels;
        int inserted;
        const char* message;
    } kCases[] = {
        {3, 2, ""}, {4, 1, TTableNode::kNestingMessage},  // the item goes in, the table is left out
    };
    for (const auto& c : kCases) {
        const int before = deepest->Count();
        // A leftover text, so the empty message expected in the first case shows that pasting
        // clears the old one.
        LastMessage = "stale";
        EXPECT_EQ(PasteRows(*doc, deepest, 0, clipboard(c.levels)), c.inserted) << c.levels;
        EXPECT_EQ(LastMessage, c.message) << c.levels;
        EXPECT_EQ(deepest->Count(), before + c.inserted);
    }
}

}  // namespace
}  // namespace jq
