// The estimate window's row commands, clipboard, find and two-line edit:
// the grid's selection turned into calls of the row commands; the document
// tells the main window what they changed.

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <optional>
#include <string>
#include <vector>

#include "MitsumoriCommands.h"
#include "Tables.h"
#include "TJQData.h"
#include "TMitsumoriForm.h"
#include "TPasteSpecialDialog.h"
#include "TNodeBase.h"
#include "TVRGrid.h"
#include "TWaitCursor.h"
#include "TWindowServices.h"
#include "Values.h"

namespace jq {

namespace {

// The question is put only when the returned callable is invoked, so the row command that receives
// it decides whether to ask at all. The capture copies the two pointers and not the characters, so
// text and caption must outlive the callable; the constants passed below do.
mitsumori::ConfirmFn Ask(TBaseForm* parent, const char* text, const char* caption)
{
    return [=] { return parent->Services().confirm(parent, QString::fromUtf8(text), QString::fromUtf8(caption)); };
}

}  // namespace

// Row commands count rows from 0 below the heading, while the grid counts the fixed rows too. With
// one fixed row, a selection starting at grid row 3 gives 2.
int TMitsumoriForm::SelectedTop() const
{
    return UGrid->Selection().Top - UGrid->FixedRows();
}

// Top and Bottom both belong to the selection, hence the 1 added: grid rows 3 to 5 give 3, and a
// single selected row gives 1.
int TMitsumoriForm::SelectedCount() const
{
    const TGridRect selection = UGrid->Selection();
    return selection.Bottom - selection.Top + 1;
}

// ---- inserting ----

bool TMitsumoriForm::CanInsert(uint8_t kind) const
{
    return mitsumori::CanInsertKind(FSheet, kind);
}

// The Insert methods for one kind below all end here. CanInsert is asked again, so a call that did
// not go through Enabled still cannot put a kind where the sheet refuses it. The edit group is
// closed on leaving the method, which is after the message box.
void TMitsumoriForm::InsertKind(uint8_t kind)
{
    if (!CanInsert(kind))
        return;
    // Told once the refusal is answered.
    TEditGroup group(*FData);
    mitsumori::InsertRows(*FData, FSheet, kind, SelectedTop(), SelectedCount());
    TellNestingRefusal();
}

// Tables refused for going too deep are named; other refusals stay silent.
void TMitsumoriForm::TellNestingRefusal()
{
    // The refusal is recognised by its whole text, so the code that refuses has to set exactly
    // this constant for the box to appear.
    if (GetLastMessage() == TTableNode::kNestingMessage)
        Services().messageBox(this, QString::fromStdString(GetLastMessage()), QStringLiteral("JQ"),
                              QMessageBox::Warning);
}

void TMitsumoriForm::InsertNode()
{
    InsertKind(kNode);
}
void TMitsumoriForm::InsertIssiki()
{
    InsertKind(kIssikiNode);
}
void TMitsumoriForm::InsertSyukei()
{
    InsertKind(kSyukeiNode);
}
void TMitsumoriForm::InsertUtiwake()
{
    InsertKind(kUtiwakeNode);
}
void TMitsumoriForm::InsertTytleOnly()
{
    InsertKind(kTytleNode);
}
void TMitsumoriForm::InsertVoid()
{
    InsertKind(kVoidNode);
}
void TMitsumoriForm::InsertSyokei()
{
    InsertKind(kSyokeiNode);
}
void TMitsumoriForm::InsertRuikei()
{
    InsertKind(kRuikeiNode);
}
void TMitsumoriForm::InsertKeihi()
{
    InsertKind(kKeihiNode);
}

// This does not go through InsertKind: the rows are made in one call, under the test for plain
// rows, and no nesting message is looked for.
void TMitsumoriForm::InsertTitleAndSubtotal()
{
    if (!CanInsertPlainRow())
        return;
    mitsumori::InsertTitleAndSubtotal(*FData, FSheet, SelectedTop(), SelectedCount());
}

bool TMitsumoriForm::CanInsertByDialog() const
{
    return CanInsertPlainRow();
}
// Stricter than the other kinds: the answer is false while the cell editor is open, even where the
// sheet would take the row. The commands InsertRow and InsertItem both depend on it.
bool TMitsumoriForm::CanInsertNode() const
{
    return !UGrid->EditorMode() && CanInsert(kNode);
}
bool TMitsumoriForm::CanInsertIssiki() const
{
    return CanInsert(kIssikiNode);
}
bool TMitsumoriForm::CanInsertSyokei() const
{
    return CanInsertPlainRow();
}
bool TMitsumoriForm::CanInsertUtiwake() const
{
    return CanInsert(kUtiwakeNode);
}
bool TMitsumoriForm::CanInsertTytle() const
{
    return CanInsertPlainRow();
}
bool TMitsumoriForm::CanInsertVoid() const
{
    return CanInsertPlainRow();
}
// The shared test behind titles, blanks, subtotals, running totals and the insert dialog. Without
// a current sheet it is false, so callers need no null check of their own.
bool TMitsumoriForm::CanInsertPlainRow() const
{
    return FSheet && FSheet->CanHoldPlainRows();
}
bool TMitsumoriForm::CanInsertRuikei() const
{
    return CanInsertPlainRow();
}
bool TMitsumoriForm::CanInsertKeihi() const
{
    return CanInsert(kKeihiNode);
}

void TMitsumoriForm::InsertByDialog()
{
    // Shrinks the selection to the current cell before the dialog opens. SelectedCount then gives
    // 1, so a kind inserted afterwards is asked for one row, whatever block was marked before.
    UGrid->SetSelection({UGrid->Col(), UGrid->Row(), UGrid->Col(), UGrid->Row()});
    Services().pickNodeType(false);
}

// ---- kind change and delete ----

bool TMitsumoriForm::CanChangeKind() const
{
    // A kind change works on the grid's current row and not on the selection, so this test and
    // ChangeKind must derive the same index.
    return mitsumori::CanChangeKind(FSheet, UGrid->Row() - UGrid->FixedRows());
}

void TMitsumoriForm::ChangeKindByDialog()
{
    // With the selection cut down to the current cell, what is marked on screen matches the single
    // row that ChangeKind will alter. The argument true separates this use of the picker from
    // InsertByDialog, which passes false.
    UGrid->SetSelection({UGrid->Col(), UGrid->Row(), UGrid->Col(), UGrid->Row()});
    Services().pickNodeType(true);
}

void TMitsumoriForm::ChangeKind(uint8_t kind)
{
    mitsumori::ChangeKind(*FData, FSheet, UGrid->Row() - UGrid->FixedRows(), kind,
                          Ask(this, mitsumori::kKindChangeBilledText, mitsumori::kKindChangeCaption));
}

void TMitsumoriForm::DeleteRows()
{
    // Unlike ChangeKind, this covers the whole selection, passed as first row and count.
    mitsumori::DeleteRows(*FData, FSheet, SelectedTop(), SelectedCount(),
                          Ask(this, mitsumori::kDeleteBilledText, mitsumori::kDeleteCaption));
}

// ---- clipboard ----

void TMitsumoriForm::Paste()
{
    // Pasted names may rename tables: their branches of the tree are
    // worked out as after a row command.
    TEditGroup group(*FData);
    if (PasteFromClipboard())
        FData->NoteEdited(TEditScope::Moved);
}

void TMitsumoriForm::PasteCells()
{
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData())
        PasteCellText(data->text());
}

void TMitsumoriForm::PasteRows()
{
    const int index = UGrid->Row() - UGrid->FixedRows();
    // Rows go in only at an existing row; an index without a node ends the command before the
    // clipboard is read.
    if (!GetRowNode(index))
        return;
    const auto rows = mitsumori::ClipboardRows(QGuiApplication::clipboard()->mimeData());
    if (!rows)
        return;
    mitsumori::PasteRows(*FData, FSheet, index, *rows);
    TellNestingRefusal();
}

void TMitsumoriForm::PasteSpecial()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    int choice = TPasteSpecialDialog::kPasteText;
    // Three cases: without our row format the choice stays on text; with rows alone it is rows,
    // unasked; with rows and text together the user is asked.
    if (data && data->hasFormat(QString::fromLatin1(mitsumori::kRowsMimeType))) {
        choice = TPasteSpecialDialog::kInsertRows;
        if (data->hasText())
            choice = Services().choosePasteFormat(this);
    }
    // Any other answer from the dialog ends here, before an edit group is opened, so nothing is
    // noted as edited.
    if (choice != TPasteSpecialDialog::kPasteText && choice != TPasteSpecialDialog::kInsertRows)
        return;
    // Rows or names pasted: told as after a row command, once any refusal
    // is answered.
    TEditGroup group(*FData);
    if (choice == TPasteSpecialDialog::kPasteText)
        PasteCells();
    else
        PasteRows();
    FData->NoteEdited(TEditScope::Moved);
}

// ---- find and two-line edit ----

void TMitsumoriForm::MultiLineEdit()
{
    if (!IsTextColumn())
        return;
    // The cell is fixed before the dialog runs, so the text is committed to the cell it was read
    // from.
    const int col = UGrid->Col();
    const int row = UGrid->Row();
    TNodeBase* node = GetRowNode(row - UGrid->FixedRows());
    if (!node)
        return;
    const QString before = EditorText(col, row);
    QString text = before;
    // The order counts: the dialog fills text first, and only then can it be compared. A cancelled
    // dialog, an unchanged text or a column closed to editing for this row leaves no undo entry.
    if (!Services().editTwoLines(this, text) || text == before || !CanEditColumn(col, *node))
        return;
    // Recorded like a typed edit, so that a later undo of other edits does
    // not silently take this one back with them; the commit tells.
    FData->EditRow(node, TEditRecord::Edit, [&](TNodeBase&) {
        CommitCell(col, row, text, false);
        return TEditScope::None;
    });
}

// ---- the window's commands by id ----

namespace {

// The estimate window's own row commands: when each is enabled and what it
// runs. The change-kind items carry the kind they make.
struct RowCommand {
    CommandId id;
    // Null means always enabled, as for DeleteRows.
    bool (TMitsumoriForm::*enabled)() const;
    // Null means the command is a kind change: Run then calls ChangeKind with the kind below.
    void (TMitsumoriForm::*run)();
    // Read only when run is null, so the entries that have a method can leave it at 0.
    uint8_t kind = 0;
};

// Gives null for an id outside the table, which Enabled, Answers and Run take as the sign to pass
// the id to TBaseForm. An id listed here therefore hides the base's handling of it.
const RowCommand* FindRowCommand(CommandId id)
{
    using F = TMitsumoriForm;
    // Built once, on the first call, and kept for the program's life, so the returned pointers
    // stay valid. The first match wins, so an id should appear only once.
    static const RowCommand kCommands[] = {
        {CommandId::DeleteRows, nullptr, &F::DeleteRows},
        {CommandId::ChangeKindByDialog, nullptr, &F::ChangeKindByDialog},
        {CommandId::InsertRow, &F::CanInsertNode, &F::InsertNode},
        {CommandId::InsertByDialog, &F::CanInsertByDialog, &F::InsertByDialog},
        {CommandId::InsertBreakdown, &F::CanInsertUtiwake, &F::InsertUtiwake},
        {CommandId::InsertTitleAndSubtotal, &F::CanInsertTytle, &F::InsertTitleAndSubtotal},
        {CommandId::InsertTitle, &F::CanInsertTytle, &F::InsertTytleOnly},
        {CommandId::InsertItem, &F::CanInsertNode, &F::InsertNode},
        {CommandId::InsertLumpSum, &F::CanInsertIssiki, &F::InsertIssiki},
        {CommandId::InsertExpense, &F::CanInsertKeihi, &F::InsertKeihi},
        {CommandId::InsertSubtotal, &F::CanInsertSyokei, &F::InsertSyokei},
        {CommandId::InsertRunningTotal, &F::CanInsertRuikei, &F::InsertRuikei},
        {CommandId::InsertBlank, &F::CanInsertVoid, &F::InsertVoid},
        {CommandId::ChangeToItem, &F::CanChangeKind, nullptr, kNode},
        {CommandId::ChangeToLumpSum, &F::CanChangeKind, nullptr, kIssikiNode},
        {CommandId::ChangeToSubtotal, &F::CanChangeKind, nullptr, kSyokeiNode},
        {CommandId::ChangeToRunningTotal, &F::CanChangeKind, nullptr, kRuikeiNode},
        {CommandId::ChangeToTitle, &F::CanChangeKind, nullptr, kTytleNode},
        {CommandId::ChangeToBlank, &F::CanChangeKind, nullptr, kVoidNode},
        {CommandId::ChangeToExpense, &F::CanChangeKind, nullptr, kKeihiNode},
        {CommandId::CopyToLeft, nullptr, &F::CopyToEstimate},
        {CommandId::CopyToRight, nullptr, &F::CopyToRevised},
        {CommandId::InsertFromCatalogue, nullptr, &F::InsertFromDatabase},
        {CommandId::SaveToCatalogue, nullptr, &F::RegisterToDatabase},
    };
    for (const RowCommand& command : kCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

}  // namespace

bool TMitsumoriForm::Enabled(CommandId id) const
{
    if (const RowCommand* command = FindRowCommand(id))
        return !command->enabled || (this->*command->enabled)();
    return TBaseForm::Enabled(id);
}

// Says whether the window knows the id, not whether it may run now: ChangeToTitle is answered even
// while CanChangeKind is false.
bool TMitsumoriForm::Answers(CommandId id) const
{
    return FindRowCommand(id) || TBaseForm::Answers(id);
}

// True means the id was handled here, not that anything changed, since a command such as
// InsertKind may still refuse. Enabled is not consulted on this path.
bool TMitsumoriForm::Run(CommandId id)
{
    const RowCommand* command = FindRowCommand(id);
    if (!command)
        return TBaseForm::Run(id);
    // DeleteRows has a method and is called through it; ChangeToTitle has none and becomes
    // ChangeKind(kTytleNode).
    if (command->run)
        (this->*command->run)();
    else
        ChangeKind(command->kind);
    return true;
}

QString TMitsumoriForm::CurrentCellText() const
{
    return EditorText(UGrid->Col(), UGrid->Row());
}

// Column and row are the grid's own numbers, fixed rows included, as in CurrentCellText;
// subtracting FixedRows here would write to the wrong row.
void TMitsumoriForm::TypeIntoCurrentCell(const QString& text)
{
    CommitCell(UGrid->Col(), UGrid->Row(), text, true);
}

QWidget* TMitsumoriForm::InputControl() const
{
    return UGrid;
}

}  // namespace jq
