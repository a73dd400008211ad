// TVRGrid: the in-place editor, the keyboard, the input method and the focus.

#include "TVRGrid.h"

#include "GridInplaceEditor.h"
#include "TColumnItem.h"
#include "TColumns.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <algorithm>
#include <utility>

namespace jq {

// ---- the in-place editor ------------------------------------------------

QLineEdit* TVRGrid::InplaceEditor() const
{
    return editor_;
}

void TVRGrid::SetInputMethodOpen(bool open)
{
    inputMethodWanted_ = open;
    ApplyInputMethod();
}

bool TVRGrid::CellTakesInputMethod(int ACol, int ARow) const
{
    const TColumnItem* item = columns_->Find(ACol);
    const bool number = item && (item->DataType() == dtInt || item->DataType() == dtDouble);
    // Nothing can be typed into a read-only column: a composition there
    // would have nowhere to go.
    return !number && !(item && item->Readonly()) && !CellReadOnly(ACol, ARow);
}

bool TVRGrid::CellReadOnly(int ACol, int ARow) const
{
    bool readOnly = false;
    if (OnGetCellReadOnly)
        OnGetCellReadOnly(this, ACol, ARow, readOnly);
    return readOnly;
}

void TVRGrid::ApplyInputMethod()
{
    const bool open = inputMethodWanted_ && CellTakesInputMethod(col_, row_);
    setAttribute(Qt::WA_InputMethodEnabled, open);
    editor_->setAttribute(Qt::WA_InputMethodEnabled, open);
    TellInputMethod();
}

void TVRGrid::TellInputMethod()
{
    if (IsActiveControl())
        QGuiApplication::inputMethod()->update(Qt::ImEnabled | Qt::ImCursorRectangle | Qt::ImHints);
}

bool TVRGrid::CellTakesLineBreak(int ACol, int) const
{
    const TColumnItem* item = columns_->Find(ACol);
    return !item || item->DataType() == dtString;
}

bool TVRGrid::AcceptsLineBreak() const
{
    return CellTakesLineBreak(editCol_, editRow_);
}

void TVRGrid::SetEditorMode(bool value)
{
    if (!value) {
        HideEditor();
        return;
    }
    ShowEditor(false);
}

void TVRGrid::ShowEditor(bool selectAll, bool focusEditor)
{
    if (editorMode_ && editCol_ == col_ && editRow_ == row_)
        return;
    if ((options_ & (goEditing | goRowSelect)) != goEditing || !IsActiveControl() || col_ < FixedCols() ||
        row_ < FixedRows() || CellReadOnly(col_, row_))
        return;
    HideEditor();
    const int col = col_;
    const int row = row_;
    // The owner refuses a cell by turning editing off while it is asked for
    // the mask; then the editor never opens and nothing is reported (the
    // editor has no cell yet, so closing it commits nothing).
    editorMode_ = true;
    GetEditMask(col, row);
    const QString text = editorMode_ && (options_ & goEditing) ? GetEditText(col, row) : QString();
    if (!editorMode_ || !(options_ & goEditing)) {
        editorMode_ = false;
        return;
    }
    editCol_ = col;
    editRow_ = row;
    editStartText_ = text;

    const TColumnItem* item = columns_->Find(editCol_);
    editor_->setFont(item && !item->ParentFont() ? item->Font() : font());
    Qt::Alignment align = Qt::AlignLeft;
    if (item && item->AlignH() == taRightJustify)
        align = Qt::AlignRight;
    else if (item && item->AlignH() == taCenter)
        align = Qt::AlignHCenter;
    editor_->setAlignment(align | Qt::AlignVCenter);
    fillingEditor_ = true;
    editor_->Fill(text);
    fillingEditor_ = false;
    SetEditText(editCol_, editRow_, text);
    if (!editorMode_)
        return;

    // An owner may have moved the current cell with SetSelection, which does
    // not scroll: the user must see what is typed.
    const int oldLeft = LeftCol();
    const int oldTop = TopRow();
    layout_.ScrollInView(editCol_, editRow_);
    if (LeftCol() != oldLeft || TopRow() != oldTop)
        TopLeftChanged();
    PlaceEditor();
    editor_->show();
    // Owners switch the input method per column on the way in; number
    // columns keep it off in the editor as well.
    ApplyInputMethod();
    if (selectAll)
        editor_->selectAll();
    else
        editor_->end(false);
    if (focusEditor) {
        editor_->setFocus(Qt::OtherFocusReason);
    } else {
        editor_->BeginHosted();
    }
    InvalidateCell(editCol_, editRow_);
}

void TVRGrid::ShowEditorChar(QKeyEvent* event)
{
    ShowEditor(true);
    if (editorMode_)
        editor_->TypeKey(event);
}

// Closing commits: EditorMode turns false first, then the editor's text is
// handed over once more, so the owner's OnSetEditText stores it.
void TVRGrid::HideEditor()
{
    // A composition still open belongs to the cell it began in.
    if (editorMode_ && editCol_ >= 0)
        editor_->FinishComposition();
    if (!editorMode_)
        return;
    editorMode_ = false;
    if (editCol_ < 0)
        return;
    const int col = editCol_;
    const int row = editRow_;
    const QString text = editor_->text();
    SetEditText(col, row, text);
    CloseEditorWidget();
}

void TVRGrid::CancelEditor()
{
    if (!editorMode_ || editCol_ < 0)
        return;
    // Whatever was typed goes: the next key starts from the cell's own text.
    editor_->Fill(editStartText_);
    if (!editorMode_)
        return;
    editorMode_ = false;
    CloseEditorWidget();
}

void TVRGrid::CloseEditorWidget()
{
    const int col = editCol_;
    const int row = editRow_;
    editCol_ = editRow_ = -1;
    if (closingEditor_)
        return;
    const bool hosted = std::exchange(imHosted_, false);
    closingEditor_ = true;
    if (window()->focusWidget() == editor_)
        setFocus(Qt::OtherFocusReason);
    else if (hosted)
        editor_->EndHosted();
    editor_->hide();
    closingEditor_ = false;
    InvalidateCell(col, row);
}

void TVRGrid::PlaceEditor()
{
    if (!editorMode_ || editCol_ < 0)
        return;
    const QRect rect = CellRect(editCol_, editRow_);
    // A cell scrolled out of view keeps its editor, out of sight.
    editor_->setGeometry(rect.isEmpty() ? QRect(-10000, -10000, 10, 10) : rect);
}

void TVRGrid::EditorTextChanged(const QString& text)
{
    if (!fillingEditor_ && editorMode_ && editCol_ >= 0)
        SetEditText(editCol_, editRow_, text);
}

// ---- keyboard -----------------------------------------------------------

// Straight to the editor's handler: a key it leaves would otherwise travel
// up to the grid again, its parent.
bool TVRGrid::ForwardToEditor(QEvent* event)
{
    return static_cast<QObject*>(editor_)->event(event);
}

bool TVRGrid::event(QEvent* event)
{
    if (editorMode_ && editCol_ >= 0) {
        // The editor's own shortcuts (select all, undo, copy) win over the
        // window's while the grid holds the focus for it.
        if (imHosted_ && event->type() == QEvent::ShortcutOverride)
            return ForwardToEditor(event);
        editor_->FinishCompositionBeforeFocusMoves(event);
    }
    // With goTabs the tab keys move between cells instead of leaving the grid.
    if (event->type() == QEvent::KeyPress && (options_ & goTabs)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            keyPressEvent(key);
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void TVRGrid::KeyDown(int& Key, Qt::KeyboardModifiers Shift)
{
    // Any key on the grid switches editing on (a mouse press switches it off).
    options_ |= goEditing;
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
    if (!CanGridAcceptKey(Key, Shift))
        Key = 0;
    if (Key == 0)
        return;
    const bool ctrl = Shift & Qt::ControlModifier;
    const bool rowSelect = options_ & goRowSelect;
    const bool extend = (Shift & Qt::ShiftModifier) && (options_ & goRangeSelect);
    // A page leaves the last row (column) in view on screen.
    const int pageHeight = std::max(layout_.VisibleRowCount() - 1, 1);
    const int pageWidth = std::max(layout_.VisibleColCount() - 1, 1);
    int col = col_;
    int row = row_;
    switch (Key) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const int step = Key == Qt::Key_Up ? -1 : 1;
            if (ctrl)  // scrolls, the current cell stays
                SetTopRow(TopRow() + step);
            else
                row += step;
            break;
        }
        case Qt::Key_Left:
        case Qt::Key_Right: {
            const int step = Key == Qt::Key_Left ? -1 : 1;
            if (ctrl) {
                if (rowSelect)
                    return;
                col += step * pageWidth;
                SetLeftCol(LeftCol() + step * pageWidth);
            } else if (rowSelect) {
                SetLeftCol(LeftCol() + step);
                return;
            } else {
                col += step;
            }
            break;
        }
        case Qt::Key_PageUp:
            if (ctrl) {
                row = TopRow();
            } else {
                row -= pageHeight;
                SetTopRow(TopRow() - pageHeight);
            }
            break;
        case Qt::Key_PageDown:
            if (ctrl) {
                row = TopRow() + std::max(layout_.VisibleRowCount() - 1, 0);
            } else {
                row += pageHeight;
                SetTopRow(TopRow() + pageHeight);
            }
            break;
        case Qt::Key_Home:
            if (ctrl) {
                col = FixedCols();
                row = FixedRows();
            } else if (rowSelect) {
                row = FixedRows();
            } else {
                col = FixedCols();
            }
            break;
        case Qt::Key_End:
            if (ctrl) {
                col = ColCount() - 1;
                row = RowCount() - 1;
            } else if (rowSelect) {
                row = RowCount() - 1;
            } else {
                col = ColCount() - 1;
            }
            break;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            if (!(options_ & goTabs))
                return;
            // Tab runs along the row and on into the next one.
            if (Key == Qt::Key_Backtab || (Shift & Qt::ShiftModifier)) {
                --col;
                if (col < FixedCols() && row > FixedRows()) {
                    col = ColCount() - 1;
                    --row;
                }
            } else {
                ++col;
                if (col >= ColCount() && row < RowCount() - 1) {
                    col = FixedCols();
                    ++row;
                }
            }
            FocusCell(std::clamp(col, FixedCols(), ColCount() - 1), std::clamp(row, FixedRows(), RowCount() - 1), true);
            return;
        case Qt::Key_F2:
            SetEditorMode(true);
            return;
        default:
            return;
    }
    col = std::clamp(col, FixedCols(), ColCount() - 1);
    row = std::clamp(row, FixedRows(), RowCount() - 1);
    if (col != col_ || row != row_)
        FocusCell(col, row, !extend);
}

void TVRGrid::KeyPress(QChar& Key)
{
    if (OnKeyPress)
        OnKeyPress(this, Key);
    if (Key == u'\r') {
        if (editorMode_)
            HideEditor();
        else
            ShowEditor(true);
        Key = QChar();
    }
}

QChar TVRGrid::TypedCharacter(const QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return (event->modifiers() & Qt::ControlModifier) ? QChar(u'\n') : QChar(u'\r');
    const QString text = event->text();
    if (text.isEmpty() || text[0] == QChar(0x7F))
        return {};
    return text[0];
}

void TVRGrid::keyPressEvent(QKeyEvent* event)
{
    if (imHosted_ && editorMode_) {
        ForwardToEditor(event);
        return;
    }
    int key = event->key();
    KeyDown(key, event->modifiers());
    QChar typed = TypedCharacter(event);
    if (typed.isNull())
        return;
    if (HeldForShortcut(event)) {
        // A mistyped shortcut leaves no stray letter in the cell.
        event->ignore();
        return;
    }
    if ((options_ & goEditing) && (typed == u'\b' || typed.unicode() >= 32)) {
        ShowEditorChar(event);
        return;
    }
    KeyPress(typed);
    // Escape with no edit to end belongs to the window: a dialog closes.
    if (typed == QChar(0x1B))
        event->ignore();
}

bool TVRGrid::HeldForShortcut(const QKeyEvent* event)
{
    return event->modifiers() & (Qt::AltModifier | Qt::MetaModifier);
}

void TVRGrid::keyReleaseEvent(QKeyEvent* event)
{
    if (imHosted_ && editorMode_) {
        ForwardToEditor(event);
        return;
    }
    int key = event->key();
    if (OnKeyUp)
        OnKeyUp(this, key, event->modifiers());
}

// ---- input method -------------------------------------------------------

void TVRGrid::inputMethodEvent(QInputMethodEvent* event)
{
    const bool commit = !event->commitString().isEmpty();
    const bool preedit = !event->preeditString().isEmpty();
    if (editorMode_ && editCol_ >= 0) {
        QCoreApplication::sendEvent(editor_, event);
        TellInputMethod();
        return;
    }
    if (!commit && !preedit) {
        event->ignore();
        return;
    }
    // Composition typed on the grid opens the editor as a typed key does.
    options_ |= goEditing;
    ShowEditor(true, !preedit);
    if (!editorMode_) {
        event->ignore();
        return;
    }
    imHosted_ = preedit;
    QCoreApplication::sendEvent(editor_, event);
    // The composition now sits in the editor over the cell.
    TellInputMethod();
}

QVariant TVRGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (imHosted_ && editorMode_)
        return editor_->HostedQuery(query);
    switch (query) {
        case Qt::ImEnabled:
            return testAttribute(Qt::WA_InputMethodEnabled);
        case Qt::ImCursorRectangle:
            return QRectF(CellRect(col_, row_).translated(viewport()->mapTo(this, QPoint(0, 0))));
        case Qt::ImHints:
            return static_cast<int>(Qt::ImhNone);
        default:
            return QAbstractScrollArea::inputMethodQuery(query);
    }
}

// ---- focus --------------------------------------------------------------

void TVRGrid::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    if (!focusWithin_) {
        focusWithin_ = true;
        if (OnEnter)
            OnEnter(this);
    }
    InvalidateCell(col_, row_);
}

void TVRGrid::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    FocusLeft(event->reason());
}

// Leaving the grid (or its editor) for another control commits the editor; a
// popup menu or another window taking over for a while does not.
void TVRGrid::FocusLeft(Qt::FocusReason reason)
{
    InvalidateCell(col_, row_);
    if (closingEditor_ || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
        return;
    const QWidget* now = QApplication::focusWidget();
    if (now == this || (now != nullptr && now == editor_))
        return;
    HideEditor();
    if (focusWithin_) {
        focusWithin_ = false;
        if (OnExit)
            OnExit(this);
    }
}

}  // namespace jq
