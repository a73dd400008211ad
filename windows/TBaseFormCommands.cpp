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
#include "TJQData.h"
#include "TVRGrid.h"
#include "TWindowServices.h"

namespace jq {

namespace {

bool ClipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

}  // namespace

bool TBaseForm::Enabled(CommandId id) const
{
    switch (id) {
        case CommandId::EditUndo:
            // With undo switched off nothing is recorded and nothing may be
            // replayed, whatever is left of an earlier group.
            return !(FData && FData->NoUndo) && !GetUndoCaption().isEmpty();
        case CommandId::EditCut:
        case CommandId::EditClear:
            return CanEditSelection();
        case CommandId::EditCopy:
        case CommandId::EditSelectAll:
        case CommandId::EditFind:
            return true;
        case CommandId::EditPaste:
        case CommandId::EditPasteSpecial:
            return ClipboardHasText();
        case CommandId::EditTwoLines:
            return IsTextColumn();
        case CommandId::TogglePageBreak:
            return IsPageBreak();
        case CommandId::FixColumns:
            return CanFixCols();
        default:
            return false;
    }
}

bool TBaseForm::Run(CommandId id)
{
    switch (id) {
        case CommandId::EditUndo:
            Undo();
            break;
        case CommandId::EditCut:
            Cut();
            break;
        case CommandId::EditCopy:
            Copy();
            break;
        case CommandId::EditPaste:
            Paste();
            break;
        case CommandId::EditPasteSpecial:
            PasteSpecial();
            break;
        case CommandId::EditClear:
            ClearCells();
            break;
        case CommandId::EditTwoLines:
            MultiLineEdit();
            break;
        case CommandId::EditSelectAll:
            SelectAll();
            break;
        case CommandId::EditFind:
            Find();
            break;
        case CommandId::TogglePageBreak:
            TogglePageBreak();
            break;
        case CommandId::FixColumns:
            ToggleFixedCols();
            break;
        default:
            return false;
    }
    return true;
}

// Every sheet puts the kind icon in its second column; fixing the columns
// up to it would hide nothing.
constexpr int kKindColumn = 1;

void TBaseForm::Cut()
{
    Copy();
    ClearCells();
}

void TBaseForm::ClearCells()
{
    TVRGrid* grid = SheetGrid();
    if (grid->EditorMode()) {
        QLineEdit* editor = grid->InplaceEditor();
        if (editor->hasSelectedText()) {
            editor->del();
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
            QCoreApplication::sendEvent(editor, &press);
        }
        return;
    }
    const TGridRect selection = grid->Selection();
    for (int row = selection.Top; row <= selection.Bottom; ++row) {
        if (TNodeBase* node = GetRowNode(row - grid->FixedRows()))
            FData->RecordChange(node);
        for (int col = selection.Left; col <= selection.Right; ++col)
            CommitCell(col, row, QString(), false);
    }
}

void TBaseForm::TogglePageBreak()
{
    TVRGrid* grid = SheetGrid();
    if (!mitsumori::TogglePageBreak(*FData, GetRowNode(grid->Row() - grid->FixedRows())))
        return;
    grid->InvalidateGrid();
    // The mark is stored in the file: the document is modified.
    WindowServices().postModified();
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
    grid->SetFixedCols(grid->FixedCols() == 1 ? grid->Col() : 1);
    LayoutHeaders();
}

void TBaseForm::ScaleColumns(int first, int end, int pointSize, double numerator, double denominator, bool titleAsCells)
{
    TVRGrid* grid = SheetGrid();
    for (int col = first; col < end; ++col) {
        TColumnItem* item = grid->Columns()->GetItem(col);
        QFont font = item->Font();
        font.setPointSize(pointSize);
        item->SetFont(font);
        QFont title = titleAsCells ? font : item->TitleFont();
        title.setPointSize(pointSize);
        item->SetTitleFont(title);
        grid->SetColWidths(col, static_cast<int>(grid->ColWidths(col) * numerator / denominator));
    }
}

void TBaseForm::FollowChangedRowHeight()
{
    // One guard for all windows: setting the heights raises the event again.
    static bool running = false;
    TVRGrid* grid = SheetGrid();
    if (running || !isVisible())
        return;
    running = true;
    const int titleHeight = grid->RowHeights(0);
    for (int row = grid->FixedRows(); row < grid->RowCount(); ++row) {
        if (grid->RowHeights(row) != grid->DefaultRowHeight()) {
            grid->SetDefaultRowHeight(grid->RowHeights(row));
            break;
        }
    }
    grid->SetRowHeights(0, titleHeight);
    running = false;
}

}  // namespace jq
