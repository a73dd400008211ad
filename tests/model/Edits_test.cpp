// The document's editing interface: what each edit leaves for undo, that it
// marks the job modified, and what it tells the observers; groups hold the
// notices of one command.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DocTestSupport.h"
#include "TJQData.h"

using namespace jq;
using namespace jq::test;

namespace {

// Every edit notice, and the rows each named, in the order told.
struct Listener : TDocumentObserver {
    std::vector<TEditNotice> notices;
    void RowLeaving(TNodeBase*, const std::vector<TNodeBase*>&) override {}
    void Edited(const TEditNotice& notice) override { notices.push_back(notice); }
    std::vector<TEditScope> Scopes() const
    {
        std::vector<TEditScope> scopes;
        for (const TEditNotice& notice : notices)
            scopes.push_back(notice.scope);
        return scopes;
    }
};

// A job with one table of three lump sums r0..r2, worked out, and a
// listener on it.
struct Job {
    TJQData doc{"x"};
    TNodeBase* table = nullptr;
    Listener heard;
    TObserverSubscription listening;

    explicit Job(bool noUndo = false)
    {
        table = AddRow(*doc.GetRoot(), kUtiwakeNode, "sheet");
        for (int i = 0; i < 3; ++i)
            AddRow(*table, kIssikiNode, "r" + std::to_string(i))->SetAmount(100.0 * (i + 1));
        doc.Recompute();
        doc.NoUndo = noUndo;
        listening = doc.Observe(&heard);
    }
    TNodeBase* Row(int i) const { return table->ChildNode(i); }
};

std::unique_ptr<TNodeBase> Lump(const char* name)
{
    std::unique_ptr<TNodeBase> row = CreateNodeByType(kIssikiNode);
    row->SetName(name);
    return row;
}

struct EditCase {
    const char* what;
    std::function<void(Job&)> edit;
    const char* caption;  // the undo entry left, empty for none
    std::vector<TEditScope> told;
    int rowsNamed;  // rows the Rows notice names
};

using S = TEditScope;

// Row i's name and amount changed, recorded as record, answered as told.
std::function<void(Job&)> ValueEdit(int i, TEditRecord record, TEditScope told)
{
    return [=](Job& j) {
        j.doc.EditRow(j.Row(i), record, [told](TNodeBase& row) {
            row.SetName("edited");
            row.SetAmount(row.Amount(0) + 1);
            return told;
        });
    };
}

void CopyBetweenGroups(Job& j)
{
    j.doc.EditRows({j.Row(0), j.Row(1)}, TEditRecord::Change, [&j] { j.Row(0)->KeepPrevious(); },
                   {S::Rows, {j.Row(0), j.Row(1)}});
}

void InsertTwo(Job& j)
{
    std::vector<std::unique_ptr<TNodeBase>> rows;
    rows.push_back(Lump("a"));
    rows.push_back(Lump("b"));
    j.doc.InsertRows(j.table, 2, rows);
}

void ChangeKind(Job& j)
{
    j.doc.ReplaceRow(j.table, 1, CreateNodeByType(kVoidNode));
}

void KindChangeDeclined(Job& j)
{
    j.doc.ReplaceRow(j.table, 1, CreateNodeByType(kVoidNode), [](const TNodeBase&) { return false; });
}

void EditEstimateCover(Job& j)
{
    TEstimateCover cover = j.doc.EstimateCover();
    cover.ConstructionName = "新築工事";
    cover.PermitBlank = false;
    j.doc.SetEstimateCover(cover);
}

void EditInvoiceCover(Job& j)
{
    TInvoiceCover cover = j.doc.InvoiceCover(2);
    cover.BillNumber = "No.2";
    cover.BillSequence = 40;
    j.doc.SetInvoiceCover(2, cover);
}

const EditCase kEditCases[] = {
    {"typed text", ValueEdit(1, TEditRecord::Edit, S::Text), " -編集", {S::Text}, 0},
    {"typed figure", ValueEdit(1, TEditRecord::Edit, S::Rows), " -編集", {S::Rows}, 1},
    {"pasted figure", ValueEdit(0, TEditRecord::Change, S::Rows), " -変更", {S::Rows}, 1},
    {"renamed in the tree", ValueEdit(2, TEditRecord::None, S::Text), "", {S::Text}, 0},
    {"refused value: recorded, not told", ValueEdit(1, TEditRecord::Edit, S::None), " -編集", {}, 0},
    {"copied between groups", CopyBetweenGroups, " -変更", {S::Rows}, 2},
    {"one row inserted", [](Job& j) { j.doc.InsertRow(j.table, Lump("new"), 1); }, " -行の挿入", {S::Moved}, 0},
    {"catalogue row", [](Job& j) { j.doc.InsertRow(j.table, Lump("new"), 0, S::Tree); }, " -行の挿入", {S::Tree}, 0},
    {"rows inserted", InsertTwo, " -行の挿入", {S::Moved}, 0},
    {"rows deleted", [](Job& j) { j.doc.RemoveRows(j.table, 0, 2); }, " -行の削除", {S::Moved}, 0},
    {"kind changed", ChangeKind, " -種類の変更", {S::Moved}, 0},
    {"kind change declined", KindChangeDeclined, "", {}, 0},
    {"estimate cover", EditEstimateCover, "", {S::Text}, 0},
    {"invoice cover", EditInvoiceCover, "", {S::Text}, 0},
    {"free cover", [](Job& j) { j.doc.SetFreeCover("{\\rtf1 x}"); }, "", {S::Text}, 0},
    {"bill number", [](Job& j) { j.doc.EditMonthIndex(3, 12); }, "", {S::Text}, 0},
    {"carry-over bill number refused", [](Job& j) { j.doc.EditMonthIndex(0, 12); }, "", {}, 0},
    {"wizard's figures", [](Job& j) { j.doc.NoteEdited(S::Figures); }, "", {S::Figures}, 0},
};

}  // namespace

// Each edit leaves the entry the program records for it, with undo on; its
// undo gives back the job byte for byte. With undo off it leaves none. Either
// way it is told as the same notice and marks the job modified exactly when
// it is told.
TEST(Edits, EachEditRecordsTellsAndMarksModified)
{
    for (const bool noUndo : {false, true}) {
        for (const EditCase& c : kEditCases) {
            SCOPED_TRACE(std::string(c.what) + (noUndo ? " (undo off)" : ""));
            Job job(noUndo);
            const std::string before = FileBytes(job.doc);
            ASSERT_FALSE(job.doc.IsModified());

            c.edit(job);

            EXPECT_EQ(job.heard.Scopes(), c.told);
            EXPECT_EQ(job.doc.IsModified(), !c.told.empty());
            if (!job.heard.notices.empty()) {
                EXPECT_EQ(job.heard.notices[0].rows.size(), static_cast<std::size_t>(c.rowsNamed));
            }
            const std::string caption = noUndo ? "" : c.caption;
            EXPECT_EQ(job.doc.UndoCaption(), caption);
            if (caption.empty()) {
                EXPECT_FALSE(job.doc.Undo());
                continue;
            }
            job.heard.notices.clear();
            ASSERT_TRUE(job.doc.Undo());
            EXPECT_EQ(job.heard.Scopes(), std::vector<TEditScope>{S::Moved}) << "an undo is told as rows moved";
            job.doc.Recompute();
            EXPECT_EQ(FileBytes(job.doc), before) << "undo gives the job back";
            EXPECT_EQ(job.doc.UndoCaption(), "");
        }
    }
}

// The covers' setters store what their getters give back, field by field.
TEST(Edits, CoversReadBackWhatWasSet)
{
    Job job;
    const TEstimateCover estimate{"T",  "N",  "W",  1,   2, "C",  "K", "A",   "P", "I", "PI",
                                  "PC", "PN", "PX", 3.0, 4, "PT", "R", false, 5,   "S"};
    job.doc.SetEstimateCover(estimate);
    EXPECT_TRUE(job.doc.EstimateCover() == estimate);
    // What the reports and the file read.
    EXPECT_EQ(job.doc.ConstructionName, "N");
    EXPECT_EQ(job.doc.PermitNumber, "PX");
    EXPECT_EQ(job.doc.PermitValidTo, 4);
    EXPECT_EQ(job.doc.SocialInsurance, "S");

    const TInvoiceCover invoice{"B", "CC", 6, "WS", 9, "CN", "TC", "ON", "RN", "BA"};
    job.doc.SetInvoiceCover(4, invoice);
    EXPECT_TRUE(job.doc.InvoiceCover(4) == invoice);
    EXPECT_EQ(job.doc.InvoiceCover(3).BillNumber, "") << "another month's bill number stays";
    EXPECT_EQ(job.doc.ConstructionName, "CN") << "the job's name is one for both covers";
}

// A group holds the notices of one command: each scope told once as it
// ends, in the order first told, a Rows notice naming every row once and
// none that left the tree meanwhile; an inner group ends with the outer.
TEST(Edits, AGroupTellsEachScopeOnceAtItsEnd)
{
    Job job;
    const auto typed = [](TNodeBase& row) {
        row.SetAmount(row.Amount(0) + 1);
        return S::Rows;
    };
    {
        TEditGroup outer(job.doc);
        job.doc.EditRow(job.Row(0), TEditRecord::Change, typed);
        {
            TEditGroup inner(job.doc);
            job.doc.EditRow(job.Row(1), TEditRecord::Change, typed);
            job.doc.NoteEdited(S::Text);
            job.doc.EditRow(job.Row(0), TEditRecord::Change, typed);
            job.doc.EditRow(job.Row(2), TEditRecord::Change, typed);
        }
        EXPECT_TRUE(job.heard.notices.empty()) << "nothing is told before the outer group ends";
        EXPECT_TRUE(job.doc.IsModified());
        job.doc.RemoveRows(job.table, 2, 1);  // r2 leaves
        job.doc.NoteEdited(S::Text);
    }
    ASSERT_EQ(job.heard.Scopes(), (std::vector<TEditScope>{S::Rows, S::Text, S::Moved}));
    EXPECT_EQ(job.heard.notices[0].rows, (std::vector<TNodeBase*>{job.Row(0), job.Row(1)}));
}

// A saved job is no longer modified; the next edit makes it so again.
TEST(Edits, SavingClearsModified)
{
    const auto folder = FreshTestFolder("edits");
    Job job;
    job.doc.SetFileName((folder / "job.jq6").string());
    job.doc.NoteEdited(S::Text);
    ASSERT_TRUE(job.doc.Save());
    EXPECT_FALSE(job.doc.IsModified());
    job.doc.SetFreeCover("x");
    EXPECT_TRUE(job.doc.IsModified());
    std::filesystem::remove_all(folder);
}
