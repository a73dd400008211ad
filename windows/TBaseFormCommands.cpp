// The commands every sheet window answers for, by command id.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "TBaseForm.h"
#include "TJQData.h"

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

}  // namespace jq
