// The estimate window's editing commands driven through the window: the
// selection they act on, the posts and questions they raise, the clipboard,
// and the windows they close before a table they show is freed.

#include <gtest/gtest.h>

#include <array>

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "ByteStream.h"
#include "MitsumoriCommands.h"
#include "TFindDialog.h"
#include "TMitsumoriForm.h"
#include "TVRGrid.h"
#include "WindowTestSupport.h"

namespace jq {
namespace {

using test::App;

// Serialises the node through its own Write, so two nodes, or one node before and after an undo,
// can be compared byte for byte. The bytes are copied into a string because the stream ends with
// the function.
std::string RecordOf(const TNodeBase& node)
{
    ByteStream stream;
    node.Write(stream);
    return std::string(stream.View());
}

// Delivers pending deferred deletes at once. The tests never return to an event loop, so a window
// closed by a command would otherwise stay alive and its QPointer would not turn null. The null
// receiver means the deletes of every object are delivered.
void FlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

class FormCommandsTest : public ::testing::Test {
protected:
    // Runs in a fixed order: the application exists before any widget, the services are in the
    // context before the first window is opened with it, and the recorder is reset last so that
    // opening that window leaves nothing in the counts.
    void SetUp() override
    {
        App();
        TWindowServices services = recorded.Make();
        // The stubs capture the fixture and read its fields when called, so a test can change the
        // answer between two commands. Caption and text are joined by a bar, which lets a test
        // check both with one prefix.
        services.confirm = [this](QWidget*, const QString& text, const QString& caption) {
            questions.push_back(caption + QLatin1Char('|') + text);
            return answer;
        };
        services.pickNodeType = [this](bool change) { picked.push_back(change); };
        // Overwrites the text even when it returns false, so a cancelled edit that was committed
        // anyway would show up in the node.
        services.editTwoLines = [this](QWidget*, QString& text) {
            edited.push_back(text);
            text = twoLineResult;
            return twoLineOk;
        };
        services.choosePasteFormat = [this](QWidget*) { return pasteChoice; };
        context.services = services;
        doc = test::MakeDocument();
        recorded.Watch(*doc);
        root = doc->GetRoot();
        // The total is the last of the four rows, at index 3. Tests that select rows 0 to 3
        // include it on purpose.
        direct = root->ChildNode(0);  // 型枠, 鉄筋, 仮設, total
        form = Open(direct);
        recorded.Reset();
    }

    // Windows go first, while the document they show still exists; the document is freed only with
    // the fixture's members. A window already closed by a command has left a null pointer here,
    // and deleting null does nothing.
    void TearDown() override
    {
        for (QPointer<TMitsumoriForm>& window : windows)
            delete window.data();
        FlushDeletes();
    }

    // Opens a further window on a table and registers it for TearDown. The returned pointer is
    // raw, so a test that expects the window to be closed keeps a QPointer instead.
    TMitsumoriForm* Open(TNodeBase* table)
    {
        auto* window = new TMitsumoriForm(doc.get(), context);
        window->resize(1400, 600);
        window->show();
        window->OpenTable(table);
        window->RefreshView();
        windows.emplace_back(window);
        return window;
    }

    // Selects data rows first..last over the columns left..right.
    void Select(TMitsumoriForm* window, int left, int first, int right, int last)
    {
        // Data row n is grid row n + 1, below the heading row. The selection is first put on the
        // bottom right cell alone and then widened: Select(form, 3, 0, 5, 2) ends with columns 3
        // to 5 and grid rows 1 to 3.
        window->grid()->SetSelection({right, last + 1, right, last + 1});
        window->grid()->SetSelection({left, first + 1, right, last + 1});
    }
    // Selects from column 1 to the last column, which the commands treat as whole rows. Copy
    // relies on the difference: with noTreeCopy set, only such a selection puts rows on the
    // clipboard.
    void SelectRows(TMitsumoriForm* window, int first, int last)
    {
        Select(window, 1, first, TMitsumoriForm::kColumnCount - 1, last);
    }

    // What the main window does on the posted tree message.
    void RefreshEveryWindow()
    {
        // Sums are recomputed before the windows read them. Posts are only recorded in these
        // tests, so nothing is refreshed after a command until this is called.
        doc->Recompute();
        for (TBaseForm* window : TBaseForm::OpenWindows())
            window->RefreshAll();
    }

    // Collects the posts and message boxes raised by the windows and the document. Reset starts
    // the counts again.
    test::RecordedServices recorded;
    test::TestWindowContext context;
    std::vector<QString> questions;
    bool answer = true;
    std::vector<bool> picked;
    std::vector<QString> edited;
    QString twoLineResult;
    bool twoLineOk = true;
    // Handed back as the paste format: -1 cancels the paste, 1 pastes the copied rows.
    int pasteChoice = 1;

    std::unique_ptr<TJQData> doc;
    // These two point into the document's tree and dangle once their node is deleted or another
    // document is loaded. Tests read the tree again from the root after an undo.
    TNodeBase* root = nullptr;
    TNodeBase* direct = nullptr;
    TMitsumoriForm* form = nullptr;
    // Guarded pointers, because commands under test may free a window before TearDown reaches it.
    std::vector<QPointer<TMitsumoriForm>> windows;
};

// ---- row commands ----

TEST_F(FormCommandsTest, InsertPutsOneRowAboveEachSelectedRow)
{
    // Two selected rows give two new rows, placed together above the first of them: 型枠 stays at 0,
    // the new rows take 1 and 2, 鉄筋 moves to 3, and the count goes from 4 to 6.
    SelectRows(form, 1, 2);
    EXPECT_TRUE(form->CanInsertNode());
    form->InsertNode();
    EXPECT_EQ(direct->Count(), 6);
    EXPECT_EQ(direct->ChildNode(0)->Name(), "型枠");
    EXPECT_EQ(direct->ChildNode(1)->GetKind(), kNode);
    EXPECT_EQ(direct->ChildNode(3)->Name(), "鉄筋");
    EXPECT_EQ(recorded.movedPosts, 1);

    // Twelve rows are added here, 6 to 18, and the whole insert still raises just one post.
    form->InsertTitleAndSubtotal();
    EXPECT_EQ(direct->ChildNode(1)->Name(), "○○工");
    EXPECT_EQ(direct->Count(), 18);
    EXPECT_EQ(recorded.movedPosts, 2);
}

TEST_F(FormCommandsTest, PickerIsOpenedOnTheCurrentCellOnly)
{
    // The block covers three rows, and the command must shrink it to one row before the picker
    // opens. The recorded flag is false for an insert and true for a change of kind.
    Select(form, 3, 0, 5, 2);
    form->InsertByDialog();
    EXPECT_EQ(form->grid()->Selection().Top, form->grid()->Selection().Bottom);
    form->ChangeKindByDialog();
    EXPECT_EQ(picked, (std::vector<bool>{false, true}));
}

TEST_F(FormCommandsTest, KindChangeAndItsUndo)
{
    // The record covers whatever Write stores, so the comparison after the undo also catches a
    // value lost in the kind change. The child is looked up by index each time instead of being
    // held across the change.
    const std::string before = RecordOf(*direct->ChildNode(1));
    Select(form, 3, 1, 3, 1);
    EXPECT_TRUE(form->CanChangeKind());
    form->ChangeKind(kIssikiNode);
    EXPECT_EQ(direct->ChildNode(1)->GetKind(), kIssikiNode);
    EXPECT_EQ(recorded.movedPosts, 1);
    RefreshEveryWindow();

    form->Undo();
    RefreshEveryWindow();
    EXPECT_EQ(RecordOf(*direct->ChildNode(1)), before);

    Select(form, 3, 3, 3, 3);  // the total row
    EXPECT_FALSE(form->CanChangeKind());
    // The command itself must refuse the total row as well, since it can be called without asking
    // CanChangeKind first.
    form->ChangeKind(kNode);
    EXPECT_EQ(direct->ChildNode(3)->GetKind(), kGokeiNode);
}

TEST_F(FormCommandsTest, DeleteClosesTheWindowsOfDeletedTablesAndUndoBringsThemBack)
{
    // Builds root, 直接工事費, 内訳 as three levels, with windows on each and one on a sibling. Deleting
    // the middle level has to reach the windows below it but leave the sibling's window open.
    TNodeBase* inner = direct->InsertChild(CreateNodeByType(kUtiwakeNode), 0);
    inner->SetName("内訳");
    TMitsumoriForm* onRoot = Open(root);
    QPointer<TMitsumoriForm> onDirect = Open(direct);
    QPointer<TMitsumoriForm> onInner = Open(inner);
    QPointer<TMitsumoriForm> onOther = Open(root->ChildNode(1));
    RefreshEveryWindow();

    SelectRows(onRoot, 0, 0);
    onRoot->DeleteRows();
    // No row here has a billed amount, so the delete goes through without a question.
    EXPECT_TRUE(questions.empty());
    // Until they are freed the closed windows show the root.
    ASSERT_TRUE(onInner);
    EXPECT_EQ(onInner->GetSheet(), root);
    // The fixture's first window shows the deleted table too and is freed here with the others.
    // From this point the form and direct pointers must not be used.
    FlushDeletes();
    EXPECT_FALSE(onDirect);
    EXPECT_FALSE(onInner);
    EXPECT_TRUE(onOther);
    EXPECT_EQ(root->ChildNode(0)->Name(), "間接工事費");
    RefreshEveryWindow();

    onRoot->Undo();
    RefreshEveryWindow();
    // The lookup starts at the root again, and the inner table must have come back inside its
    // parent.
    EXPECT_EQ(root->ChildNode(0)->Name(), "直接工事費");
    EXPECT_EQ(root->ChildNode(0)->ChildNode(0)->Name(), "内訳");
}

// Rows deleted inside a table, then the table itself, in one undo group:
// each delete closes the windows of the tables it frees, and the undo
// brings the whole table back.
TEST_F(FormCommandsTest, NestedDeletesCloseTheirWindowsAndOneUndoRestoresAll)
{
    TNodeBase* inner = direct->InsertChild(CreateNodeByType(kUtiwakeNode), 0);
    inner->SetName("内訳");
    inner->InsertChild(CreateNodeByType(kUtiwakeNode), 0)->SetName("明細");
    TMitsumoriForm* onRoot = Open(root);
    QPointer<TMitsumoriForm> onInner = Open(inner);
    QPointer<TMitsumoriForm> onDetail = Open(inner->ChildNode(0));
    QPointer<TMitsumoriForm> onDirect = form;
    RefreshEveryWindow();

    // This delete frees 内訳 and 明細 below it, but not the table the form shows, so the form has to
    // survive it.
    SelectRows(form, 0, 1);  // 内訳 and 型枠
    form->DeleteRows();
    FlushDeletes();
    EXPECT_FALSE(onInner);
    EXPECT_FALSE(onDetail);
    ASSERT_TRUE(onDirect);
    RefreshEveryWindow();

    SelectRows(onRoot, 0, 0);  // the table the first delete was in
    onRoot->DeleteRows();
    FlushDeletes();
    EXPECT_FALSE(onDirect);
    // The caption is that of a single row delete group, although two windows deleted rows one
    // after the other.
    EXPECT_EQ(onRoot->GetUndoCaption(), QStringLiteral(" -行の削除"));
    RefreshEveryWindow();

    onRoot->Undo();
    RefreshEveryWindow();
    TNodeBase* back = root->ChildNode(0);
    ASSERT_EQ(back->Name(), "直接工事費");
    // Four original rows and the added 内訳 make five, so the rows of the first delete are back as
    // well as the table.
    ASSERT_EQ(back->Count(), 5);
    EXPECT_EQ(back->ChildNode(0)->Name(), "内訳");
    EXPECT_EQ(back->ChildNode(0)->ChildNode(0)->Name(), "明細");
    EXPECT_EQ(back->ChildNode(1)->Name(), "型枠");
    // An empty caption means nothing is left to undo: both deletes were in the one group.
    EXPECT_EQ(onRoot->GetUndoCaption(), QString());
}

TEST_F(FormCommandsTest, LoadingOverTheDocumentClosesEveryWindowBeforeTheOldTreeGoes)
{
    // The document is saved to memory and loaded over itself. The content is the same, but the
    // nodes are new, so root and direct are stale after the load.
    ByteStream saved;
    ASSERT_TRUE(doc->WriteTo(saved));
    QPointer<TMitsumoriForm> onRoot = Open(root);
    QPointer<TMitsumoriForm> onDirect = form;
    RefreshEveryWindow();

    ASSERT_TRUE(doc->LoadFromBytes(saved.View()));
    // Until they are freed the windows show no table at all.
    ASSERT_TRUE(onRoot);
    EXPECT_EQ(onRoot->GetSheet(), nullptr);
    EXPECT_EQ(onDirect->GetSheet(), nullptr);
    // Asking for a row without a table must give null and not reach into the old tree, because a
    // closed window can still be called until its deferred delete runs.
    EXPECT_EQ(onRoot->GetRowNode(0), nullptr);
    FlushDeletes();
    EXPECT_FALSE(onRoot);
    EXPECT_FALSE(onDirect);
}

TEST_F(FormCommandsTest, DeleteOfBilledRowsAsksFirst)
{
    // A month amount on 仮設 makes one of the selected rows billed, and that is enough for the whole
    // delete to be questioned.
    direct->ChildNode(2)->SetMonthAmount(1, 100.0);
    direct->ChildNode(2)->RecalcCumulative();
    SelectRows(form, 0, 3);
    // A refusal must leave no trace: all four rows remain and no post is raised.
    answer = false;
    form->DeleteRows();
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_TRUE(questions[0].startsWith(QStringLiteral("削除の確認|削除しようとしている行は")));
    EXPECT_EQ(direct->Count(), 4);
    EXPECT_EQ(recorded.movedPosts, 0);

    answer = true;
    form->DeleteRows();
    EXPECT_EQ(direct->Count(), 1) << "the total row stays";
    EXPECT_EQ(recorded.movedPosts, 1);
}

TEST_F(FormCommandsTest, UndoOfAnInsertClosesTheWindowOfTheInsertedTable)
{
    SelectRows(form, 0, 0);
    form->InsertUtiwake();
    RefreshEveryWindow();
    // The undo is run from the window that it closes. The window is freed by a deferred delete, so
    // it still exists while its own Undo returns.
    QPointer<TMitsumoriForm> inside = Open(direct->ChildNode(0));
    // The inserted table's window undoes its own table away.
    inside->Undo();
    FlushDeletes();
    EXPECT_FALSE(inside);
    RefreshEveryWindow();
    EXPECT_EQ(direct->Count(), 4);
    // The insert was the only change, so the history is empty again when seen from the other
    // window.
    EXPECT_EQ(form->GetUndoCaption(), QString());
}

TEST_F(FormCommandsTest, PageBreakMarksTheDocumentModifiedAndIsUndoable)
{
    Select(form, 3, 1, 3, 1);
    form->TogglePageBreak();
    EXPECT_TRUE(direct->ChildNode(1)->IsPageBreak());
    // A page break raises the modified post, unlike the row commands, which raise the moved post.
    EXPECT_EQ(recorded.modifiedPosts, 1);
    EXPECT_EQ(form->GetUndoCaption(), QStringLiteral(" -変更"));
    form->Undo();
    EXPECT_FALSE(direct->ChildNode(1)->IsPageBreak());
}

// ---- clipboard ----

TEST_F(FormCommandsTest, CopyOfABlockGivesTabsAndLineFeeds)
{
    direct->ChildNode(0)->SetCode("K1");
    direct->ChildNode(1)->SetCode("K2");
    Select(form, 1, 0, 3, 1);
    form->Copy();
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    // Column 1 is empty in both rows, which gives the leading tab; code and name follow. Line
    // feeds separate the rows, with none after the last.
    EXPECT_EQ(data->text(), QStringLiteral("\tK1\t型枠\n\tK2\t鉄筋"));
    EXPECT_TRUE(mitsumori::ClipboardRows(data)) << "NoTreeCopy off: rows too";

    context.settings.noTreeCopy = true;
    form->Copy();
    // The clipboard data is fetched anew after each copy, because the earlier pointer belongs to
    // the clipboard and is not valid once its content is replaced.
    EXPECT_FALSE(mitsumori::ClipboardRows(QGuiApplication::clipboard()->mimeData()));
    SelectRows(form, 0, 1);
    form->Copy();
    EXPECT_TRUE(mitsumori::ClipboardRows(QGuiApplication::clipboard()->mimeData())) << "whole rows";
}

TEST_F(FormCommandsTest, RowsPastedIntoAnotherTableKeepEveryValue)
{
    SelectRows(form, 0, 2);
    form->Copy();
    TNodeBase* other = root->ChildNode(1);
    TMitsumoriForm* target = Open(other);
    Select(target, 3, 0, 3, 0);

    // A cancelled choice leaves the target with its single row and raises no post.
    pasteChoice = -1;
    target->PasteSpecial();
    EXPECT_EQ(other->Count(), 1);
    EXPECT_EQ(recorded.movedPosts, 0);

    pasteChoice = 1;
    target->PasteSpecial();
    // The three copied rows are inserted above the row already there, 3 + 1 = 4, and their records
    // must equal the source rows byte for byte.
    ASSERT_EQ(other->Count(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(RecordOf(*other->ChildNode(i)), RecordOf(*direct->ChildNode(i)));
    EXPECT_EQ(recorded.movedPosts, 1);

    // Text only: paste special pastes the cells without asking.
    QGuiApplication::clipboard()->setText(QStringLiteral("新名称"));
    pasteChoice = 1;
    target->PasteSpecial();
    EXPECT_EQ(other->ChildNode(0)->Name(), "新名称");
}

TEST_F(FormCommandsTest, PasteOfOneLineFillsEverySelectedRowAndClearEmptiesEditableCells)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("名\t規格"));
    // One line with two cells goes into three rows: 名 fills column 3 and 規格 column 4 of each.
    Select(form, 3, 0, 4, 2);
    form->Paste();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(direct->ChildNode(i)->Name(), "名");
        EXPECT_EQ(direct->ChildNode(i)->Spec(), "規格");
    }
    EXPECT_EQ(doc->UndoCaption(), " -変更");
    EXPECT_EQ(recorded.movedPosts, 1);

    // Over the items and the total row: only the editable cells empty.
    Select(form, 3, 0, 11, 3);
    form->ClearCells();
    EXPECT_EQ(direct->ChildNode(0)->Name(), "");
    EXPECT_DOUBLE_EQ(direct->ChildNode(0)->Quantity(), 0.0);
    EXPECT_DOUBLE_EQ(direct->ChildNode(2)->Amount(0), 0.0);
    EXPECT_EQ(direct->ChildNode(3)->GetKind(), kGokeiNode);
    // Paste and clear are changes of one kind: one undo takes back both.
    form->Undo();
    EXPECT_EQ(direct->ChildNode(0)->Name(), "型枠");
    EXPECT_DOUBLE_EQ(direct->ChildNode(0)->Quantity(), 10.0);
    EXPECT_DOUBLE_EQ(direct->ChildNode(2)->Amount(0), 3000.0);
}

TEST_F(FormCommandsTest, PastedFiguresTooLargeAreRefusedOncePerPasteAndTheOthersStay)
{
    const double total = root->Amount(0);
    struct Case {
        const char* text;
        std::array<double, 3> after;  // the unit prices and the lump sum (which takes no price)
        int boxes;                    // refusals told
    };
    // A single line is tried on all three rows yet gives one box. In the mixed case 700 is kept,
    // 1e101 leaves the second price at 500, and 2500 is ignored by the lump sum, which stays at
    // 3000. Text such as abc is skipped without a box. 1e308 still fits a double and 1e309 does
    // not, but both are refused alike.
    const Case cases[] = {
        {"1e308", {1000, 500, 3000}, 1},           {"-1.7e308", {1000, 500, 3000}, 1},
        {"1e101", {1000, 500, 3000}, 1},           {"1e309", {1000, 500, 3000}, 1},
        {"700\n1e101\n2500", {700, 500, 3000}, 1}, {"abc\n1e101", {1000, 500, 3000}, 1},
        {"700\n800\n2500", {700, 800, 3000}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        recorded.Reset();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.text));
        // The items' unit prices and the lump sum's amount: one line goes
        // into every selected row, several lines down from the current cell.
        const bool lines = QString::fromUtf8(c.text).contains(u'\n');
        Select(form, 10, 0, 10, lines ? 0 : 2);
        form->Paste();
        RefreshEveryWindow();
        EXPECT_DOUBLE_EQ(direct->ChildNode(0)->UnitPrice(), c.after[0]);
        EXPECT_DOUBLE_EQ(direct->ChildNode(1)->UnitPrice(), c.after[1]);
        EXPECT_DOUBLE_EQ(direct->ChildNode(2)->Amount(0), c.after[2]);
        // Asserted rather than expected, since the first box is read next.
        ASSERT_EQ(recorded.boxes.size(), static_cast<std::size_t>(c.boxes));
        if (c.boxes) {
            EXPECT_EQ(recorded.boxes[0].text, QString::fromUtf8(kTooLargeMessage));
        }
        // The paste is one change: one undo puts every row back.
        form->Undo();
        RefreshEveryWindow();
        EXPECT_DOUBLE_EQ(direct->ChildNode(0)->UnitPrice(), 1000.0);
        EXPECT_DOUBLE_EQ(direct->ChildNode(2)->Amount(0), 3000.0);
        // The undo is followed by a recompute, so the root's sum must return to its value from
        // before the first case and each case starts from the same figures.
        EXPECT_DOUBLE_EQ(root->Amount(0), total);
    }
}

TEST_F(FormCommandsTest, PastedCellsPastTheLastColumnOrRowAreDropped)
{
    const int last = TMitsumoriForm::kColumnCount - 1;  // 摘要
    const struct {
        const char* text;
        int firstRow, lastRow;
        std::vector<std::string> remarks;  // of the three data rows afterwards
    } kCases[] = {
        {"注\t余り\t更に", 0, 1, {"注", "注", ""}},
        {"上\t余り\n中\n下\n外れ\n外れ", 1, 1, {"", "上", "中"}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        // Cleared directly in the nodes, so remarks from the previous case cannot pass for a
        // result of this one.
        for (int i = 0; i < 3; ++i)
            direct->ChildNode(i)->SetRemarks("");
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.text));
        Select(form, last, c.firstRow, last, c.lastRow);
        form->Paste();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(direct->ChildNode(i)->Remarks(), c.remarks[i]) << i;
        EXPECT_EQ(direct->Count(), 4);
        EXPECT_EQ(direct->ChildNode(3)->GetKind(), kGokeiNode);
    }
}

// ---- find and two-line edit ----

TEST_F(FormCommandsTest, FindMovesToTheMatchingRowAndTable)
{
    Select(form, 3, 0, 3, 0);
    form->FindDialogFind(QStringLiteral("鉄"), true);
    // Grid row 2 is data row 1, 鉄筋; the search also moves the column to the name.
    EXPECT_EQ(form->grid()->Row(), 2);
    EXPECT_EQ(form->grid()->Col(), 3);

    // The root's rows come before the first table's in sheet order.
    form->FindDialogFind(QStringLiteral("諸経費"), true);
    EXPECT_EQ(form->GetSheet(), direct) << "no wrap-around";
    form->FindDialogFind(QStringLiteral("諸経費"), false);
    // The backward search leaves the first table and switches this same window to the root,
    // landing on grid row 5, data row 4.
    EXPECT_EQ(form->GetSheet(), root);
    EXPECT_EQ(form->grid()->Row(), 5);

    form->Find();
    ASSERT_TRUE(form->findDialog());
    EXPECT_TRUE(form->findDialog()->Down());
    form->findDialog()->SetFindText(QStringLiteral("直接"));
    // The search continues from row 5 of the root, so 直接 in row 1 can be reached only upwards.
    form->findDialog()->SetDown(false);
    form->findDialog()->findButton()->click();
    EXPECT_EQ(form->grid()->Row(), 1);
}

TEST_F(FormCommandsTest, TwoLineEditCommitsCrLfTextAsAnUndoableEdit)
{
    Select(form, 3, 0, 3, 0);
    twoLineResult = QStringLiteral("上段\r\n下段");
    form->MultiLineEdit();
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0], QStringLiteral("型枠"));
    // The carriage return and line feed are stored in the name as given, not reduced to one
    // character.
    EXPECT_EQ(direct->ChildNode(0)->Name(), "上段\r\n下段");
    EXPECT_EQ(recorded.modifiedPosts, 1);
    EXPECT_EQ(doc->UndoCaption(), " -編集");
    EXPECT_TRUE(recorded.boxes.empty());
    form->Undo();
    EXPECT_EQ(direct->ChildNode(0)->Name(), "型枠");

    // The stub still writes its two-line text here, so the unchanged name shows that the window
    // drops the text of a cancelled edit.
    twoLineOk = false;
    form->MultiLineEdit();
    EXPECT_EQ(direct->ChildNode(0)->Name(), "型枠");
    Select(form, 9, 0, 9, 0);  // a number column
    form->MultiLineEdit();
    // The accepted and the cancelled edit account for the two entries; on a number column the
    // editor is not opened at all.
    EXPECT_EQ(edited.size(), 2u);
}

}  // namespace
}  // namespace jq

namespace jq {
namespace {

// ---- the window's commands by id ----

TEST_F(FormCommandsTest, RowCommandsAreEnabledAsTheirRulesSay)
{
    Select(form, 3, 1, 3, 1);  // a unit-priced item of the breakdown table
    using Query = bool (TMitsumoriForm::*)() const;
    // Pairs each command with the query that must decide it. Comparing the two, instead of listing
    // expected answers, keeps the test valid when a rule changes, but it does not check the rule
    // itself. The 17 pairs are checked on two rows of two tables, 68 comparisons.
    const struct {
        CommandId id;
        Query query;
    } kCases[] = {
        {CommandId::InsertRow, &TMitsumoriForm::CanInsertNode},
        {CommandId::InsertItem, &TMitsumoriForm::CanInsertNode},
        {CommandId::InsertByDialog, &TMitsumoriForm::CanInsertByDialog},
        {CommandId::InsertBreakdown, &TMitsumoriForm::CanInsertUtiwake},
        {CommandId::InsertTitleAndSubtotal, &TMitsumoriForm::CanInsertTytle},
        {CommandId::InsertTitle, &TMitsumoriForm::CanInsertTytle},
        {CommandId::InsertLumpSum, &TMitsumoriForm::CanInsertIssiki},
        {CommandId::InsertExpense, &TMitsumoriForm::CanInsertKeihi},
        {CommandId::InsertSubtotal, &TMitsumoriForm::CanInsertSyokei},
        {CommandId::InsertRunningTotal, &TMitsumoriForm::CanInsertRuikei},
        {CommandId::InsertBlank, &TMitsumoriForm::CanInsertVoid},
        {CommandId::ChangeToItem, &TMitsumoriForm::CanChangeKind},
        {CommandId::ChangeToExpense, &TMitsumoriForm::CanChangeKind},
        {CommandId::TogglePageBreak, &TMitsumoriForm::IsPageBreak},
        {CommandId::FixColumns, &TMitsumoriForm::CanFixCols},
        {CommandId::EditTwoLines, &TMitsumoriForm::IsTextColumn},
        {CommandId::EditCut, &TMitsumoriForm::CanEditSelection},
    };
    // On the root table (which takes only breakdown tables) and on the
    // total row the answers differ from those on an item.
    for (TNodeBase* table : {direct, root}) {
        form->OpenTable(table);
        form->RefreshView();
        for (int row : {1, 3}) {
            Select(form, 3, row, 3, row);
            for (const auto& c : kCases)
                EXPECT_EQ(form->Enabled(c.id), (form->*c.query)())
                    << table->Name() << " row " << row << " command " << static_cast<int>(c.id);
        }
    }
    // The form now stands on data row 3 of the root, left there by the loop, and these commands
    // are checked in that place only.
    for (CommandId always : {CommandId::DeleteRows, CommandId::ChangeKindByDialog, CommandId::EditCopy,
                             CommandId::EditSelectAll, CommandId::EditFind, CommandId::InsertFromCatalogue,
                             CommandId::SaveToCatalogue, CommandId::CopyToLeft, CommandId::CopyToRight})
        EXPECT_TRUE(form->Enabled(always)) << static_cast<int>(always);
    // Commands of other windows and the main window's own are not offered.
    for (CommandId other : {CommandId::ExtractVrData, CommandId::FileSave})
        EXPECT_FALSE(form->Enabled(other)) << static_cast<int>(other);
    // Run reports false for a command the window does not handle, so a caller can tell that
    // nothing was run.
    EXPECT_FALSE(form->Run(CommandId::ExtractVrData));
}

TEST_F(FormCommandsTest, RunningByIdDoesWhatTheCommandNames)
{
    SelectRows(form, 1, 1);
    // The lump sum takes index 1 and pushes 鉄筋 to 2, which is why the kind change below selects
    // row 2.
    EXPECT_TRUE(form->Run(CommandId::InsertLumpSum));
    EXPECT_EQ(direct->ChildNode(1)->GetKind(), kIssikiNode);
    EXPECT_EQ(direct->ChildNode(2)->Name(), "鉄筋");
    RefreshEveryWindow();

    Select(form, 3, 2, 3, 2);
    EXPECT_TRUE(form->Run(CommandId::ChangeToExpense));
    EXPECT_EQ(direct->ChildNode(2)->GetKind(), kKeihiNode);
    RefreshEveryWindow();

    EXPECT_TRUE(form->Enabled(CommandId::EditUndo));
    EXPECT_TRUE(form->Run(CommandId::EditUndo));
    RefreshEveryWindow();
    EXPECT_EQ(direct->ChildNode(2)->GetKind(), kNode);
    // The insert, the kind change and the undo raise one moved post each.
    EXPECT_EQ(recorded.movedPosts, 3);
}

TEST_F(FormCommandsTest, UndoIsNotOfferedWhileUndoIsSwitchedOff)
{
    SelectRows(form, 1, 1);
    form->InsertNode();
    RefreshEveryWindow();
    // Checked first so that the false answer below can come only from the switch and not from an
    // empty history.
    ASSERT_TRUE(form->Enabled(CommandId::EditUndo));
    doc->NoUndo = true;
    EXPECT_FALSE(form->Enabled(CommandId::EditUndo));
    doc->NoUndo = false;
    // Switching undo off hides the recorded change but does not discard it, so the command is
    // offered again afterwards.
    EXPECT_TRUE(form->Enabled(CommandId::EditUndo));
}

TEST_F(FormCommandsTest, UnitsGoIntoTheCurrentCellAsTyped)
{
    Select(form, 5, 0, 5, 0);  // the unit column of 型枠
    direct->ChildNode(0)->SetUnit("m2");
    // The unit was set on the node behind the window's back, so the grid has to be refreshed
    // before the cell text is read.
    form->RefreshView();
    EXPECT_EQ(form->CurrentCellText(), "m2");
    // The typed text replaces the old unit as a whole, m2 becoming 本, and reaches the node without
    // a further commit call.
    form->TypeIntoCurrentCell(QStringLiteral("本"));
    EXPECT_EQ(direct->ChildNode(0)->UnitText(), "本");
    EXPECT_EQ(form->InputControl(), form->grid());
}

}  // namespace
}  // namespace jq
