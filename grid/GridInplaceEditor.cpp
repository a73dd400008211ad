#include "GridInplaceEditor.h"

#include "TVRGrid.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

namespace jq {

GridInplaceEditor::GridInplaceEditor(TVRGrid* grid) : CompositionEdit(grid->viewport(), grid), grid_(grid)
{
    setFrame(false);
    setTextMargins(1, 0, 1, 0);
    // The right button belongs to the grid's owner (its popup menu), and a
    // paste from the line edit's own menu would pass the modify check by.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Dropped text would pass the modify check by as well.
    setAcceptDrops(false);
}

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
}  // namespace

bool GridInplaceEditor::OfferCharacter(QKeyEvent* event)
{
    const QChar typed = TVRGrid::TypedCharacter(event);
    if (typed.isNull()) {
        // Keys without a character: only paste and cut need the modify check.
        if ((event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Cut)) && !grid_->CanEditModify())
            return false;
        return true;
    }
    QChar key = typed;
    grid_->KeyPress(key);
    if (key.isNull() || !grid_->EditorMode())
        return false;
    const char16_t code = key.unicode();
    if (code == u'\n') {
        // Ctrl+Enter: a second line in a text cell; numbers have none.
        if (!grid_->AcceptsLineBreak())
            QApplication::beep();
        else if (grid_->CanEditModify())
            insert(kLineBreak);
        return false;
    }
    if (code >= 32 && !grid_->CanEditAcceptKey(key)) {
        QApplication::beep();
        return false;
    }
    if (code == u'\t' || code == 0x1B || code == u'\r' || code == u'\n')
        return false;
    const bool modifies = code == u'\b' || code == 0x16 || code == 0x18 || code >= 32;
    if (modifies && !grid_->CanEditModify())
        return false;
    if (key != typed) {
        // The owner's key-press handler put another character in its place.
        if (code >= 32)
            insert(QString(key));
        return false;
    }
    return true;
}

void GridInplaceEditor::TypeKey(QKeyEvent* event)
{
    if (OfferCharacter(event))
        EditKey(event);
}

void GridInplaceEditor::EditKey(QKeyEvent* event)
{
    const Qt::KeyboardModifiers shift = event->modifiers();
    const bool plain = (shift & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && !hasSelectedText()) {
        const int at = cursorPosition();
        if (event->key() == Qt::Key_Backspace && at >= 2 && text().mid(at - 2, 2) == kLineBreak)
            setSelection(at, -2);
        else if (event->key() == Qt::Key_Delete && text().mid(at, 2) == kLineBreak)
            setSelection(at, 2);
    }
    QLineEdit::keyPressEvent(event);
    const int at = cursorPosition();
    if (at > 0 && at < text().size() && text()[at - 1] == u'\r' && text()[at] == u'\n') {
        const bool mark = shift & Qt::ShiftModifier;
        const int key = event->key();
        if (key == Qt::Key_Left || key == Qt::Key_Home || key == Qt::Key_Backspace)
            cursorBackward(mark, 1);
        else
            cursorForward(mark, 1);
    }
}

void GridInplaceEditor::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    const Qt::KeyboardModifiers shift = event->modifiers();
    switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // Vertical movement belongs to the grid, which commits and moves.
            grid_->KeyDown(key, shift);
            return;
        case Qt::Key_Escape: {
            // Unless the owner takes it, Escape ends the edit and the cell
            // keeps what it holds.
            grid_->KeyDown(key, shift);
            if (key == 0)
                return;
            QChar typed(0x1B);
            grid_->KeyPress(typed);
            if (!typed.isNull())
                grid_->CancelEditor();
            return;
        }
        case Qt::Key_Insert:
            if (shift == Qt::NoModifier) {
                grid_->KeyDown(key, shift);
                return;
            }
            break;
        case Qt::Key_Delete:
            if (shift & Qt::ControlModifier) {
                grid_->KeyDown(key, shift);
                return;
            }
            if (!grid_->CanEditModify())
                return;
            break;
        default:
            break;
    }
    if (grid_->OnKeyDown) {
        grid_->OnKeyDown(grid_, key, shift);
        if (key == 0)
            return;
    }
    if (key == Qt::Key_F2) {
        deselect();
        end(false);
        return;
    }
    if (TVRGrid::HeldForShortcut(event) && TVRGrid::TypedCharacter(event).unicode() >= 32)
        return;
    if (OfferCharacter(event))
        EditKey(event);
}

void GridInplaceEditor::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    int key = event->key();
    if (grid_->OnKeyUp)
        grid_->OnKeyUp(grid_, key, event->modifiers());
}

// The middle button pastes the selection on X11: a change like any paste.
void GridInplaceEditor::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::MiddleButton && !grid_->CanEditModify()) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void GridInplaceEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    grid_->FocusLeft(event->reason());
}

void GridInplaceEditor::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (hasFocus())
        grid_->imHosted_ = false;
}

QString GridInplaceEditor::AcceptCommit(const QString& commit)
{
    QString accepted;
    if (grid_->CanEditModify()) {
        for (const QChar ch : commit) {
            if (grid_->CanEditAcceptKey(ch))
                accepted += ch;
            else
                QApplication::beep();
        }
    }
    return accepted;
}

}  // namespace jq
