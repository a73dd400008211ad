/*
 * Runs a small document through its editing commands, undoes them, and compares the tree with what
 * it was. A test builds a fresh sheet, records and makes changes through the sheet's helpers or
 * the document's own row calls, calls Undo, then checks a one-line description of the rows or the
 * tree's bytes. The order inside a command matters: edits, changes, deletes and kind changes are
 * recorded while the old row still stands, an insert once the new row is in place. Later tests
 * also subscribe an observer, to check which rows and tables are announced as they leave.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "TJQData.h"

using namespace jq;
using namespace jq::test;

namespace {

// What Describe gives for an untouched sheet, and so the expected text wherever an undo takes
// everything back.
constexpr const char* kInitial = "r0 r1 r2 r3 r4 r5 r6 r7";

// A sheet of eight lump-sum rows r0..r7 (and its total row) in a new job.
struct Sheet {
    TJQData doc{"x"};
    // Points into the tree that doc owns; it goes stale once doc loads another tree.
    TNodeBase* table = nullptr;

    Sheet()
    {
        table = AddRow(*doc.GetRoot(), kUtiwakeNode, "sheet");
        // The amounts differ from row to row, r1 holding 100.0, which ChangeRestoresEveryValue
        // relies on.
        for (int i = 0; i < 8; ++i)
            AddRow(*table, kIssikiNode, "r" + std::to_string(i))->SetAmount(100.0 * i);
    }
    // Indexes 0 to 7 are the named rows at the start and 8 is the total row; inserts and deletes
    // shift them.
    TNodeBase* Row(int i) const { return table->ChildNode(i); }

    // Names of the rows before the total row; a table shows its row count.
    std::string Describe() const
    {
        std::string out;
        // Stopping one short leaves out the total row, and a table of one row or none gives an
        // empty text.
        for (int i = 0; i + 1 < table->Count(); ++i) {
            const TNodeBase* row = Row(i);
            if (!out.empty())
                out += ' ';
            out += row->Name();
            // The count takes in the row's own total row, so a table holding x and y would show as
            // [3].
            if (row->Count() > 0)
                out += "[" + std::to_string(row->Count()) + "]";
        }
        return out;
    }

    // The window commands, each recording as the sheet windows do.
    void Edit(int i, const std::string& name)
    {
        // Recorded before the rename, as the undo entry has to hold the old name.
        doc.RecordEdit(Row(i));
        Row(i)->SetName(name);
    }
    void Change(int i, const std::string& name)
    {
        doc.RecordChange(Row(i));
        Row(i)->SetName(name);
    }
    void Insert(int i, const std::string& name)
    {
        // The row is recorded after it goes in, because a row without a place in the tree records
        // nothing.
        std::unique_ptr<TNodeBase> row = CreateNodeByType(kIssikiNode);
        row->SetName(name);
        TNodeBase* inserted = table->InsertChild(std::move(row), i);
        // A failed ASSERT leaves this helper only; the calling test runs on with the failure
        // noted.
        ASSERT_TRUE(inserted);
        doc.RecordInsert(inserted);
    }
    void Delete(int i)
    {
        // The record needs the row and its place, and both are gone after DeleteChild.
        doc.RecordDelete(Row(i));
        table->DeleteChild(i);
    }
    void ReplaceKind(int i, uint8_t kind)
    {
        // The old row is saved before it is deleted; the new one then takes the same index, so the
        // other rows keep theirs.
        doc.RecordKindChange(Row(i));
        table->DeleteChild(i);
        std::unique_ptr<TNodeBase> row = CreateNodeByType(kind);
        row->SetName("new");
        ASSERT_TRUE(table->InsertChild(std::move(row), i));
    }
};

}  // namespace

TEST(Undo, Scenarios)
{
    struct Case {
        const char* name;
        std::function<void(Sheet&)> act;
        int undos;
        std::string after;
        std::string caption;  // of what is left
    } cases[] = {
        {"three edits, one undo",
         [](Sheet& s) {
             // Each edit is an undo step of its own. Row 2 goes r2, e1, e3 and row 4 goes r4, e2,
             // so one undo gives e1 back, a second r4, a third r2.
             s.Edit(2, "e1");
             s.Edit(4, "e2");
             s.Edit(2, "e3");
         },
         1, "r0 r1 e1 r3 e2 r5 r6 r7", " -編集"},
        {"three edits, two undos",
         [](Sheet& s) {
             s.Edit(2, "e1");
             s.Edit(4, "e2");
             s.Edit(2, "e3");
         },
         2, "r0 r1 e1 r3 r4 r5 r6 r7", " -編集"},
        {"three edits, three undos",
         [](Sheet& s) {
             s.Edit(2, "e1");
             s.Edit(4, "e2");
             s.Edit(2, "e3");
         },
         3, kInitial, ""},
        {"paste over five rows",
         [](Sheet& s) {
             // Successive changes gather in one group, so a single undo restores all five rows.
             for (int i = 1; i <= 5; ++i)
                 s.Change(i, "p");
         },
         1, kInitial, ""},
        {"two rows inserted at 3",
         [](Sheet& s) {
             // The second insert pushes the first down, giving r2 b a r3; one undo must take out
             // both.
             s.Insert(3, "a");
             s.Insert(3, "b");
         },
         1, kInitial, ""},
        {"rows 5, 6, 7 deleted",
         [](Sheet& s) {
             // The rows below move up after each delete, so index 5 is r5, then r6, then r7. Put
             // back at 5 in reverse, r7 first and r5 last, they stand in their old order.
             s.Delete(5);
             s.Delete(5);
             s.Delete(5);
         },
         1, kInitial, ""},
        {"kind change",
         [](Sheet& s) {
             s.ReplaceKind(2, kUtiwakeNode);
             s.ReplaceKind(6, kTytleNode);
         },
         1, kInitial, ""},
        {"an edit drops the paste's group",
         [](Sheet& s) {
             // A record of another kind starts a new group and the old one is lost: the undo
             // restores r3, while the two pasted rows stay and nothing is left to undo.
             s.Change(0, "p");
             s.Change(1, "p");
             s.Edit(3, "e");
         },
         1, "p p r2 r3 r4 r5 r6 r7", ""},
        {"a delete drops the edit group",
         [](Sheet& s) {
             s.Edit(0, "e");
             s.Delete(7);
         },
         1, "e r1 r2 r3 r4 r5 r6 r7", ""},
        {"NoUndo records nothing",
         [](Sheet& s) {
             // The edit and the delete still happen, but leave no entry: r1 becomes e, r0 goes,
             // and the later Undo changes nothing.
             s.doc.NoUndo = true;
             s.Edit(1, "e");
             s.Delete(0);
             s.doc.NoUndo = false;
         },
         1, "e r2 r3 r4 r5 r6 r7", ""},
        {"NoUndo stops the replay",
         [](Sheet& s) {
             // The edit is recorded before the flag is set. Undo then does nothing and keeps the
             // entry, so the caption still names it.
             s.Edit(1, "e");
             s.doc.NoUndo = true;
         },
         1, "r0 e r2 r3 r4 r5 r6 r7", " -編集"},
    };
    for (const auto& c : cases) {
        Sheet s;
        c.act(s);
        for (int i = 0; i < c.undos; ++i)
            s.doc.Undo();
        EXPECT_EQ(s.Describe(), c.after) << c.name;
        EXPECT_EQ(s.doc.UndoCaption(), c.caption) << c.name;
        // The two lists run in parallel, one place for each saved row, so they must stay equally
        // long after any mix of records and undos.
        EXPECT_EQ(s.doc.UndoRows.size(), s.doc.UndoPlaces.size()) << c.name;
    }
}

TEST(Undo, CaptionNamesTheRecordedKind)
{
    struct Case {
        // A member pointer lets one loop run all five recorders; its type picks the form of
        // RecordDelete that takes no index.
        void (TJQData::*record)(TNodeBase*);
        const char* caption;
    } cases[] = {
        {&TJQData::RecordChange, " -変更"},     {&TJQData::RecordInsert, " -行の挿入"},
        {&TJQData::RecordDelete, " -行の削除"}, {&TJQData::RecordKindChange, " -種類の変更"},
        {&TJQData::RecordEdit, " -編集"},
    };
    for (const auto& c : cases) {
        // Recording alone sets the caption; the row itself is not touched here.
        Sheet s;
        (s.doc.*c.record)(s.Row(0));
        EXPECT_EQ(s.doc.UndoCaption(), c.caption);
        s.doc.ClearUndo();
        EXPECT_EQ(s.doc.UndoCaption(), "");
        EXPECT_TRUE(s.doc.UndoRows.empty() && s.doc.UndoPlaces.empty());
    }
}

TEST(Undo, ChangeRestoresEveryValue)
{
    Sheet s;
    TNodeBase* row = s.Row(1);
    row->SetMonthAmount(3, 40.0);
    // Toggled on before the record and off after it, so the undo has to bring back a set flag, not
    // merely the default.
    row->TogglePageBreak();
    s.doc.RecordChange(row);
    row->SetAmount(999.0);
    row->SetMonthAmount(3, 7.0);
    row->SetRemarks("changed");
    row->TogglePageBreak();
    s.doc.Undo();
    // These checks read through the pointer taken before the undo, so a change must be restored
    // into the same node.
    EXPECT_EQ(row->Amount(0), 100.0);
    EXPECT_EQ(row->MonthAmount(3), 40.0);
    EXPECT_EQ(row->Remarks(), "");
    EXPECT_TRUE(row->IsPageBreak());
}

TEST(Undo, KindChangeOfATableBringsBackItsRows)
{
    Sheet s;
    s.ReplaceKind(3, kUtiwakeNode);
    AddRow(*s.Row(3), kIssikiNode, "x");
    AddRow(*s.Row(3), kIssikiNode, "y");
    // Making the table recorded a kind change too. Without this the next one would join its group,
    // and the undo would go back to r3.
    s.doc.ClearUndo();
    s.ReplaceKind(3, kIssikiNode);
    EXPECT_EQ(s.Describe(), "r0 r1 r2 new r4 r5 r6 r7");
    s.doc.Undo();
    ASSERT_EQ(s.Row(3)->GetKind(), kUtiwakeNode);
    // x, y and the table's own total row.
    ASSERT_EQ(s.Row(3)->Count(), 3);
    EXPECT_EQ(s.Row(3)->ChildNode(0)->Name(), "x");
    EXPECT_EQ(s.Row(3)->ChildNode(1)->Name(), "y");
}

TEST(Undo, RenamedSubtotalAndRunningTotalKeepTheirNames)
{
    using Act = std::function<void(Sheet&, int)>;
    struct Case {
        const char* name;
        Act act;
    } cases[] = {
        {"change", [](Sheet& s, int i) { s.Change(i, "other"); }},
        {"edit", [](Sheet& s, int i) { s.Edit(i, "other"); }},
        {"delete", [](Sheet& s, int i) { s.Delete(i); }},
        {"kind change", [](Sheet& s, int i) { s.ReplaceKind(i, kIssikiNode); }},
    };
    for (const auto& c : cases) {
        for (uint8_t kind : {kSyokeiNode, kRuikeiNode}) {
            Sheet s;
            std::unique_ptr<TNodeBase> row = CreateNodeByType(kind);
            row->SetName("部分計");
            // Put in without a record, so the undo has only the act under test to take back.
            ASSERT_TRUE(s.table->InsertChild(std::move(row), 2));
            c.act(s, 2);
            s.doc.Undo();
            EXPECT_EQ(s.Row(2)->GetKind(), kind) << c.name;
            EXPECT_EQ(s.Row(2)->Name(), "部分計") << c.name << " kind " << int(kind);
        }
    }
}

TEST(Undo, RowsWithoutAPlaceRecordNothing)
{
    TJQData doc("x");
    std::unique_ptr<TNodeBase> loose(CreateNodeByType(kIssikiNode));
    // A loose row, a null and the root have no parent to be put back under, so each call is
    // ignored.
    doc.RecordEdit(loose.get());
    doc.RecordDelete(nullptr);
    doc.RecordChange(doc.GetRoot());
    EXPECT_EQ(doc.UndoKind, kUndoNone);
    EXPECT_TRUE(doc.UndoRows.empty());
    // With nothing recorded, Undo must simply return.
    doc.Undo();
}

namespace {

// Listens to the document's removal notices.
struct Leaving : TDocumentObserver {
    void RowLeaving(TNodeBase* row, const std::vector<TNodeBase*>& tables) override
    {
        // The pointers serve for counting and comparing addresses; the rows may be freed by the
        // time a test looks, which is why table names are copied here.
        rows.push_back(row);
        for (TNodeBase* table : tables)
            tableNames.push_back(table->Name());
    }
    std::vector<TNodeBase*> rows;
    std::vector<std::string> tableNames;
};

}  // namespace

// Rows deleted (or replaced) inside a table, then the table itself, all in
// one undo group: the replay puts the table back first and the inner rows
// into it, never into the freed table.
TEST(Undo, NestedRemovalsComeBackWhole)
{
    // The flags choose, for the inner rows and for T, between a plain delete and a replacement by
    // a void row.
    struct Case {
        const char* name;
        uint8_t kind;
        bool replaceInner;
        bool replaceTable;
    } cases[] = {
        {"deletes", kUndoDelete, false, false},
        {"kind changes", kUndoKindChange, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        s.ReplaceKind(3, kUtiwakeNode);
        TNodeBase* table = s.Row(3);
        table->SetName("T");
        AddRow(*table, kIssikiNode, "x");
        TNodeBase* inner = AddRow(*table, kUtiwakeNode, "U");
        AddRow(*inner, kIssikiNode, "u0");
        AddRow(*inner, kIssikiNode, "u1");
        AddRow(*table, kIssikiNode, "y");
        const std::string before = RecordBytes(*s.doc.GetRoot());
        // Drops the kind change that made T, so the group holds the three removals below and
        // nothing of the setup.
        s.doc.ClearUndo();

        auto remove = [&](TNodeBase* parent, int index, bool replace) {
            TNodeBase* row = parent->ChildNode(index);
            if (replace) {
                s.doc.RecordKindChange(row);
                // The new row goes in just behind the old one, which keeps its index for
                // RemoveRow; the new row then slides up into its place.
                ASSERT_TRUE(parent->InsertChild(CreateNodeByType(kVoidNode), index + 1));
            } else {
                s.doc.RecordDelete(row);
            }
            ASSERT_TRUE(s.doc.RemoveRow(parent, index));
        };
        remove(inner, 1, c.replaceInner);    // u1, two levels down
        remove(table, 0, c.replaceInner);    // x
        // T is saved without x and u1. In the replacing case it also holds their two void rows,
        // which the undo must take out again.
        remove(s.table, 3, c.replaceTable);  // T with what is left of it
        EXPECT_EQ(s.doc.UndoKind, c.kind);

        // Subscribed after the removals, so it hears only what the undo takes out.
        Leaving leaving;
        const TObserverSubscription listening = s.doc.Observe(&leaving);
        EXPECT_TRUE(s.doc.Undo());
        EXPECT_EQ(RecordBytes(*s.doc.GetRoot()), before);
        EXPECT_EQ(s.doc.UndoKind, kUndoNone);
        // Only the replacing rows leave on the way back.
        EXPECT_EQ(leaving.rows.size(), c.replaceTable ? 3u : 0u);
        // The void rows that leave are no tables, so no table name may be reported.
        EXPECT_TRUE(leaving.tableNames.empty());
    }
}

TEST(Undo, RemovalsTellWhichTablesLeave)
{
    Sheet s;
    TNodeBase* table = AddRow(*s.table, kUtiwakeNode, "T");
    AddRow(*AddRow(*table, kUtiwakeNode, "U"), kUtiwakeNode, "V");
    Leaving leaving;
    TObserverSubscription listening = s.doc.Observe(&leaving);

    EXPECT_TRUE(s.doc.RemoveRow(s.table, 0));  // a plain row
    EXPECT_EQ(leaving.rows.size(), 1u);
    EXPECT_TRUE(leaving.tableNames.empty());
    // T was added at index 8, above the total row, and moved to 7 when row 0 went.
    EXPECT_TRUE(s.doc.RemoveRow(s.table, 7));  // T
    // A leaving table is listed before the tables inside it.
    EXPECT_EQ(leaving.tableNames, (std::vector<std::string>{"T", "U", "V"}));
    // A bad index or a null parent is refused without a notice, so the count below stays at two.
    EXPECT_FALSE(s.doc.RemoveRow(s.table, 99));
    EXPECT_FALSE(s.doc.RemoveRow(nullptr, 0));
    EXPECT_EQ(leaving.rows.size(), 2u);

    // Loading over the document takes the whole tree away.
    const std::string bytes = FileBytes(s.doc);
    leaving.tableNames.clear();
    ASSERT_TRUE(s.doc.LoadFromBytes(bytes));
    EXPECT_EQ(leaving.tableNames, (std::vector<std::string>{"工事費", "直接工事費", "間接工事費", "sheet"}));

    // A subscription that went hears nothing more, even when the document
    // outlives it; one that outlives the document lets go quietly.
    listening.Reset();
    leaving.rows.clear();
    // The load took away the tree that s.table points into, so the row is reached from the new
    // root.
    s.doc.RemoveRow(s.doc.GetRoot()->ChildNode(0), 0);
    EXPECT_TRUE(leaving.rows.empty());
    // Declared outside the block so that it is destroyed after the document it listened to.
    TObserverSubscription outliving;
    {
        TJQData gone("y");
        outliving = gone.Observe(&leaving);
    }
}

// Several rows taken in one move: the rows named, never the total row, each
// heard of before it goes, and the undo puts them back in their order, as a
// delete of one row after another would.
TEST(Undo, RemoveRowsTakesARangeAndComesBackInOrder)
{
    // The count is cut at the total row: 5 and 10 take rows 5, 6 and 7. A negative index is not
    // cut but refused, so -1 and 3 take nothing.
    struct Case {
        int index, count, taken;
        const char* after;
    } cases[] = {
        {2, 3, 3, "r0 r1 r5 r6 r7"},
        {0, 1, 1, "r1 r2 r3 r4 r5 r6 r7"},
        {5, 10, 3, "r0 r1 r2 r3 r4"},  // stops before the total row
        {0, 8, 8, ""},
        {8, 1, 0, kInitial},  // the total row stays
        {-1, 3, 0, kInitial},
        {3, 0, 0, kInitial},
        {20, 2, 0, kInitial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.index) + "+" + std::to_string(c.count));
        Sheet s;
        Leaving heard;
        TObserverSubscription subscription = s.doc.Observe(&heard);
        std::vector<TNodeBase*> expected;
        for (int i = 0; i < c.taken; ++i)
            expected.push_back(s.Row(c.index + i));
        EXPECT_EQ(s.doc.RemoveRows(s.table, c.index, c.count), c.taken);
        EXPECT_EQ(s.Describe(), c.after);
        EXPECT_EQ(heard.rows, expected);
        // RemoveRows makes the undo entries itself, one for each row taken.
        EXPECT_EQ(s.doc.UndoRows.size(), static_cast<std::size_t>(c.taken));
        s.doc.Undo();
        EXPECT_EQ(s.Describe(), kInitial);
        EXPECT_EQ(s.Row(8)->GetKind(), kGokeiNode);
    }
}

// A caller that knows the index records the same entry as the look-up.
TEST(Undo, RecordedIndexMatchesTheLookUp)
{
    Sheet looked, told;
    looked.doc.RecordDelete(looked.Row(5));
    told.doc.RecordDelete(told.Row(5), 5);
    ASSERT_EQ(told.doc.UndoPlaces.size(), 1u);
    EXPECT_EQ(told.doc.UndoPlaces[0].Index, looked.doc.UndoPlaces[0].Index);
    EXPECT_EQ(told.doc.UndoPlaces[0].Parent, told.table);
    told.table->DeleteChild(5);
    told.doc.Undo();
    EXPECT_EQ(told.Describe(), kInitial);
}

// Rows put in by one command: in one move when the table takes them all,
// else those it takes one by one; the undo takes out exactly those, each
// heard of, and leaves the table as it was.
TEST(Undo, InsertRowsPutsInWhatTheTableTakesAndUndoTakesItOut)
{
    struct Case {
        const char* name;
        int index;
        std::vector<uint8_t> kinds;
        int inserted;
        const char* after;
    } cases[] = {
        {"three at 2", 2, {kIssikiNode, kIssikiNode, kIssikiNode}, 3, "r0 r1 n0 n1 n2 r2 r3 r4 r5 r6 r7"},
        {"at the top", 0, {kIssikiNode}, 1, "n0 r0 r1 r2 r3 r4 r5 r6 r7"},
        {"past the end stays above the total row", 50, {kIssikiNode, kIssikiNode}, 2, "r0 r1 r2 r3 r4 r5 r6 r7 n0 n1"},
        {"an aggregate table is refused, the rest go in",
         1,
         {kIssikiNode, kSyukeiNode, kIssikiNode},
         2,
         "r0 n0 n2 r1 r2 r3 r4 r5 r6 r7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sheet s;
        std::vector<std::unique_ptr<TNodeBase>> rows;
        for (std::size_t i = 0; i < c.kinds.size(); ++i) {
            rows.emplace_back(CreateNodeByType(c.kinds[i]));
            rows.back()->SetName("n" + std::to_string(i));
        }
        // Collected before the call, because InsertRows empties the pointers of the rows it takes.
        // A refused row leaves no gap: at index 1, n0 and n2 end up side by side.
        std::vector<TNodeBase*> expected;
        for (const auto& row : rows)
            if (row->GetKind() != kSyukeiNode)
                expected.push_back(row.get());
        EXPECT_EQ(s.doc.InsertRows(s.table, c.index, rows), c.inserted);
        EXPECT_EQ(s.Describe(), c.after);
        EXPECT_EQ(s.Row(s.table->Count() - 1)->GetKind(), kGokeiNode);
        for (const auto& row : rows)
            EXPECT_TRUE(!row || row->GetKind() == kSyukeiNode) << "only the refused stay with the caller";
        Leaving heard;
        TObserverSubscription subscription = s.doc.Observe(&heard);
        s.doc.Undo();
        EXPECT_EQ(s.Describe(), kInitial);
        // The order in which the undo takes the rows out is left open, so both lists are sorted by
        // address first.
        std::sort(heard.rows.begin(), heard.rows.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(heard.rows, expected);
        EXPECT_TRUE(s.doc.UndoRows.empty());
    }
}
