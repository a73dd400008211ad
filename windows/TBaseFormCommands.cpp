// The commands every sheet window answers for, by command id.

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>

#include "MitsumoriCommands.h"
#include "TBaseForm.h"
#include "TColumnItem.h"
#include "TColumns.h"
#include "TFindDialog.h"
#include "TJQData.h"
#include "TVRGrid.h"
#include "TWaitCursor.h"
#include "TWindowServices.h"
#include "Values.h"

namespace jq {

namespace {

// mimeData() can be null, and that counts as no text. The clipboard is asked afresh at each check,
// since other programs can change it between two looks at the menu.
bool ClipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

// The commands every sheet window has: when each is enabled and what it
// runs. A command missing here is none of the window's.
struct BaseCommand {
    CommandId id;
    // Plain function pointers: the table's lambdas capture nothing and work on the window handed
    // to them, so one table serves all windows.
    bool (*enabled)(const TBaseForm& window);
    void (*run)(TBaseForm& window);
};

// The table is built on the first call and lives until the program ends, so callers may hold the
// returned pointer. The ids are searched in order and the first match wins; null means the command
// is not a base command.
const BaseCommand* FindBaseCommand(CommandId id)
{
    using W = TBaseForm;
    const auto always = [](const W&) { return true; };
    const auto canEdit = [](const W& w) { return w.CanEditSelection(); };
    static const BaseCommand kCommands[] = {
        // With undo switched off nothing is recorded and nothing may be
        // replayed, whatever is left of an earlier group.
        {CommandId::EditUndo,
         [](const W& w) { return !(w.GetData() && w.GetData()->NoUndo) && !w.GetUndoCaption().isEmpty(); },
         [](W& w) { w.Undo(); }},
        {CommandId::EditCut, canEdit, [](W& w) { w.Cut(); }},
        {CommandId::EditClear, canEdit, [](W& w) { w.ClearCells(); }},
        {CommandId::EditCopy, always, [](W& w) { w.Copy(); }},
        {CommandId::EditSelectAll, always, [](W& w) { w.SelectAll(); }},
        {CommandId::EditFind, always, [](W& w) { w.Find(); }},
        {CommandId::EditPaste, [](const W&) { return ClipboardHasText(); }, [](W& w) { w.Paste(); }},
        {CommandId::EditPasteSpecial, [](const W&) { return ClipboardHasText(); }, [](W& w) { w.PasteSpecial(); }},
        {CommandId::EditTwoLines, [](const W& w) { return w.IsTextColumn(); }, [](W& w) { w.MultiLineEdit(); }},
        {CommandId::TogglePageBreak, [](const W& w) { return w.IsPageBreak(); }, [](W& w) { w.TogglePageBreak(); }},
        {CommandId::FixColumns, [](const W& w) { return w.CanFixCols(); }, [](W& w) { w.ToggleFixedCols(); }},
        {CommandId::ZoomIn, always, [](W& w) { w.ZoomIn(); }},
        {CommandId::ZoomOut, always, [](W& w) { w.ZoomOut(); }},
        {CommandId::ZoomDefault, always, [](W& w) { w.ZoomDefault(); }},
    };
    for (const BaseCommand& command : kCommands) {
        if (command.id == id)
            return &command;
    }
    return nullptr;
}

}  // namespace

// True for a known command even while it is disabled; Enabled gives the state.
bool TBaseForm::Answers(CommandId id) const
{
    return FindBaseCommand(id) != nullptr;
}

bool TBaseForm::Enabled(CommandId id) const
{
    const BaseCommand* command = FindBaseCommand(id);
    return command && command->enabled(*this);
}

// Does not ask the enabled test, so a caller that wants it honoured must call Enabled first. True
// means the id was known and its function was called, not that anything changed.
bool TBaseForm::Run(CommandId id)
{
    const BaseCommand* command = FindBaseCommand(id);
    if (!command)
        return false;
    command->run(*this);
    return true;
}

// Every sheet puts the kind icon in its second column; fixing the columns
// up to it would hide nothing.
constexpr int kKindColumn = 1;

// While a cell editor is open, this takes back typing in that editor and leaves the document's
// undo record alone.
void TBaseForm::Undo()
{
    TVRGrid* grid = SheetGrid();
    if (grid->EditorMode()) {
        grid->InplaceEditor()->undo();
        return;
    }
    // Windows showing a table the replay takes out hear of it and close;
    // the document tells what the replay changed.
    mitsumori::Undo(*FData);
}

// An empty caption means there is nothing to undo; the EditUndo entry relies on that to disable
// the command.
QString TBaseForm::GetUndoCaption() const
{
    return QString::fromStdString(FData->UndoCaption());
}

// The copy must come first, because clearing empties the very cells it reads.
void TBaseForm::Cut()
{
    Copy();
    ClearCells();
}

void TBaseForm::Copy()
{
    TVRGrid* grid = SheetGrid();
    if (grid->EditorMode()) {
        grid->InplaceEditor()->copy();
        return;
    }
    TWaitCursor busy;
    const TGridRect selection = grid->Selection();
    // Cells are copied by their editor text, not by what is drawn, which can differ.
    const QString text = mitsumori::CellBlockText(selection, [this](int col, int row) { return EditorText(col, row); });
    // True when the selection runs from the first unfixed column to the last: with 1 fixed column
    // and 10 in all, Left 1 and Right 9.
    const bool wholeRows = selection.Left == grid->FixedCols() && selection.Right == grid->ColCount() - 1;
    std::optional<std::string> rows;
    // Encoded rows go beside the text when the window's look allows it and a table is shown. With
    // noTreeCopy set, a partial selection gives text alone. Grid rows become table rows here: with
    // 1 fixed row, Top 3 and Bottom 5 give start 2 and count 3.
    if (look_.copiesRows && FSheet && (wholeRows || !Settings().noTreeCopy))
        rows = mitsumori::EncodeRows(*FSheet, selection.Top - grid->FixedRows(), selection.Bottom - selection.Top + 1);
    QGuiApplication::clipboard()->setMimeData(mitsumori::MakeClipboardData(text, rows));
}

void TBaseForm::Paste()
{
    PasteFromClipboard();
}

// True only when the text went to the cells. An open editor takes the paste itself and yields
// false, just as a clipboard without text does.
bool TBaseForm::PasteFromClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return false;
    if (SheetGrid()->EditorMode()) {
        SheetGrid()->InplaceEditor()->paste();
        return false;
    }
    PasteCellText(data->text());
    return true;
}

void TBaseForm::PasteCellText(const QString& text)
{
    TVRGrid* grid = SheetGrid();
    const int fixed = grid->FixedRows();
    bool tooLarge = false;
    mitsumori::PasteCellText(*FData, text, grid->Selection(), grid->Col(), grid->Row(),
                             {[this, fixed](int row) { return GetRowNode(row - fixed); },
                              [this, &tooLarge](int col, int row, const QString& cell) {
                                  // The commit is not interactive, so a refused cell raises no
                                  // message box of its own in the middle of the paste. Only the
                                  // too-large refusal is remembered.
                                  const sheets::CommitOutcome outcome = CommitCell(col, row, cell, false);
                                  tooLarge = tooLarge || (outcome.status == sheets::CommitOutcome::Status::Refused &&
                                                          outcome.message == kTooLargeMessage);
                              }});
    // The paste goes on past a refused cell, as it does past any, and is
    // still one change; the refusal is told once.
    if (tooLarge)
        Services().messageBox(this, QString::fromUtf8(kTooLargeMessage), QStringLiteral("入力エラー"),
                              QMessageBox::Critical);
}

void TBaseForm::SelectAll()
{
    TVRGrid* grid = SheetGrid();
    grid->SetSelection({grid->FixedCols(), grid->FixedRows(), grid->ColCount() - 1, grid->RowCount() - 1});
    grid->InvalidateGrid();
}

// The dialog is made on first use and then kept, so its signal is connected once and a search does
// not run twice.
void TBaseForm::Find()
{
    if (!FindDialog) {
        FindDialog = new TFindDialog(this);
        connect(FindDialog, &TFindDialog::find, this, &TBaseForm::FindDialogFind);
    }
    FindDialog->Open();
}

void TBaseForm::FindDialogFind(const QString& text, bool down)
{
    TVRGrid* grid = SheetGrid();
    // The search starts from the cursor's row; with no node there, nothing is searched.
    const TNodeBase* current = GetRowNode(grid->Row() - grid->FixedRows());
    if (!current)
        return;
    TPNodeBaseArray rows;
    FData->GetRoot()->NumberSheets(rows);
    sheets::SheetContext ctx = SheetContext();
    // Find reads the row's own name, not the 規格 text shown after it.
    ctx.display.specInName = false;
    const auto hit =
        mitsumori::FindRow(rows, current, text, down, look_.findColumns, [this, &ctx](int col, const TNodeBase& node) {
            return QString::fromStdString(Definition().Text(col, node, 0, ctx));
        });
    // The hit can lie in another table, so its parent is opened first. The cursor moves after the
    // refresh because the row number counts within that table: index 4 under 1 fixed row is grid
    // row 5.
    if (!hit || !OpenTable(hit->node->ParentNode()))
        return;
    RefreshView();
    grid->SetCol(hit->col);
    grid->SetRow(hit->node->IndexInParent() + grid->FixedRows());
}

// One editable cell is enough, so a mixed selection still enables Cut and Clear. Rows without a
// node are passed over.
bool TBaseForm::CanEditSelection() const
{
    const TVRGrid* grid = SheetGrid();
    const TGridRect selection = grid->Selection();
    const sheets::SheetContext ctx = SheetContext();
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        const TNodeBase* node = GetRowNode(row - grid->FixedRows());
        if (!node)
            continue;
        for (int col = selection.Left; col <= selection.Right; ++col)
            if (Definition().CanEdit(col, *node, ctx))
                return true;
    }
    return false;
}

// Looks at the cursor's column alone, not at the row or the rest of the selection.
bool TBaseForm::IsTextColumn() const
{
    const sheets::Column* column = Definition().At(SheetGrid()->Col());
    return column && column->textInput;
}

// Joins the numbers row by row, left to right. Cells yielding 120, nothing and 30 give "120+30",
// or "120++30" where empty cells are kept.
QString TBaseForm::GetCellNumberText() const
{
    QStringList numbers;
    const TGridRect selection = SheetGrid()->Selection();
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        for (int col = selection.Left; col <= selection.Right; ++col) {
            // An empty cell adds an empty term only where the window's
            // calculator hand-over keeps one.
            const std::string number = NumericText(EditorText(col, row).toStdString());
            if (!number.empty() || look_.numberTextKeepsEmptyCells)
                numbers << QString::fromStdString(number);
        }
    }
    return numbers.join(QLatin1Char('+'));
}

void TBaseForm::EndEdit()
{
    TVRGrid* grid = SheetGrid();
    if (grid && grid->EditorMode())
        grid->SetEditorMode(false);
}

// With an editor open this acts on its text; otherwise it commits an empty text to every cell of
// the selection, fixed or not editable ones included, and leaves the decision to CommitCell.
void TBaseForm::ClearCells()
{
    TVRGrid* grid = SheetGrid();
    if (grid->EditorMode()) {
        QLineEdit* editor = grid->InplaceEditor();
        if (editor->hasSelectedText()) {
            editor->del();
        } else {
            // sendEvent delivers at once and does not take ownership, so the event can live on the
            // stack.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QCoreApplication::sendEvent(editor, &press);
        }
        return;
    }
    const TGridRect selection = grid->Selection();
    const auto clearRow = [&](int row) {
        for (int col = selection.Left; col <= selection.Right; ++col)
            CommitCell(col, row, QString(), false);
    };
    // Each cell's commit tells what it changed.
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        // The commits of one row are wrapped in a single Change edit of that row. Rows without a
        // node have nothing to wrap and are committed directly.
        if (TNodeBase* node = GetRowNode(row - grid->FixedRows()))
            FData->EditRow(node, TEditRecord::Change, [&](TNodeBase&) {
                clearRow(row);
                return TEditScope::None;
            });
        else
            clearRow(row);
    }
}

void TBaseForm::TogglePageBreak()
{
    TVRGrid* grid = SheetGrid();
    if (!mitsumori::TogglePageBreak(*FData, GetRowNode(grid->Row() - grid->FixedRows())))
        return;
    // The page line is drawn from the node's state at paint time, so the toggle shows only after a
    // repaint.
    grid->InvalidateGrid();
}

bool TBaseForm::IsPageBreak() const
{
    const TVRGrid* grid = SheetGrid();
    const TNodeBase* node = GetRowNode(grid->Row() - grid->FixedRows());
    return node && node->CanTogglePageBreak();
}

bool TBaseForm::CanFixCols() const
{
    return SheetGrid()->Col() != kKindColumn;
}

void TBaseForm::ToggleFixedCols()
{
    TVRGrid* grid = SheetGrid();
    // With one fixed column, those left of the cursor become fixed: cursor column 4 fixes 0 to 3.
    // Any other count goes back to 1. The header sections depend on this count, hence the layout
    // after it.
    grid->SetFixedCols(grid->FixedCols() == 1 ? grid->Col() : 1);
    LayoutHeaders();
}

void TBaseForm::FollowChangedRowHeight()
{
    // One guard for all windows: setting the heights raises the event again.
    static bool running = false;
    TVRGrid* grid = SheetGrid();
    if (running || !isVisible())
        return;
    running = true;
    // Kept aside and put back at the end, so that the new default height does not reach the title
    // row.
    const int titleHeight = grid->RowHeights(0);
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        // The first row that differs from the default sets the height for all: default 34 and one
        // row dragged to 50 make the default 50.
        if (grid->RowHeights(row) != grid->DefaultRowHeight()) {
            grid->SetDefaultRowHeight(grid->RowHeights(row));
            break;
        }
    }
    grid->SetRowHeights(0, titleHeight);
    running = false;
}

}  // namespace jq
