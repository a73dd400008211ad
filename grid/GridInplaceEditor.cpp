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

GridInplaceEditor::GridInplaceEditor(TVRGrid* grid) : QLineEdit(grid->viewport()), grid_(grid)
{
    setFrame(false);
    setTextMargins(1, 0, 1, 0);
    // The right button belongs to the grid's owner (its popup menu), and a
    // paste from the line edit's own menu would pass the modify check by.
    setContextMenuPolicy(Qt::NoContextMenu);
    // Dropped text would pass the modify check by as well.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, true);
}

namespace {
const QString kLineBreak = QStringLiteral("\r\n");
}  // namespace

QVariant GridInplaceEditor::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled)
        return isEnabled() && testAttribute(Qt::WA_InputMethodEnabled);
    return QLineEdit::inputMethodQuery(query);
}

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
        case Qt::Key_Escape:
            grid_->KeyDown(key, shift);
            OfferCharacter(event);
            return;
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

void GridInplaceEditor::Fill(const QString& text)
{
    preedit_.clear();
    replaced_.reset();
    setText(text);
}

void GridInplaceEditor::FinishComposition()
{
    if (!Composing())
        return;
    // The input method commits to the focus object (the grid hands it on);
    // once the focus has gone elsewhere it would commit there.
    const QObject* focus = QGuiApplication::focusObject();
    if (focus == this || focus == grid_) {
        QGuiApplication::inputMethod()->commit();
        if (Composing())
            QGuiApplication::inputMethod()->reset();
    }
    if (!Composing())
        return;
    QInputMethodEvent commit;
    commit.setCommitString(preedit_);
    inputMethodEvent(&commit);
}

void GridInplaceEditor::FinishCompositionBeforeFocusMoves(const QEvent* event)
{
    if (event->type() != QEvent::FocusAboutToChange)
        return;
    // A popup or the menu bar takes the focus for a moment only.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
        FinishComposition();
}

bool GridInplaceEditor::event(QEvent* event)
{
    FinishCompositionBeforeFocusMoves(event);
    return QLineEdit::event(event);
}

void GridInplaceEditor::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    if (hasFocus())
        grid_->imHosted_ = false;
}

// Committed input-method text passes the same checks as typed characters.
void GridInplaceEditor::inputMethodEvent(QInputMethodEvent* event)
{
    const bool wasComposing = Composing();
    if (!wasComposing && !event->preeditString().isEmpty() && hasSelectedText())
        replaced_ = Replaced{text(), selectionStart(), static_cast<int>(selectedText().size())};
    preedit_ = event->preeditString();
    QString accepted = event->commitString();
    if (!accepted.isEmpty()) {
        accepted.clear();
        if (grid_->CanEditModify()) {
            for (const QChar ch : event->commitString()) {
                if (grid_->CanEditAcceptKey(ch))
                    accepted += ch;
                else
                    QApplication::beep();
            }
        }
    }
    if (accepted == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
    } else {
        QInputMethodEvent filtered(event->preeditString(), event->attributes());
        filtered.setCommitString(accepted, event->replacementStart(), event->replacementLength());
        QLineEdit::inputMethodEvent(&filtered);
    }
    if (!accepted.isEmpty()) {
        replaced_.reset();
    } else if (wasComposing && !Composing() && replaced_) {
        // Cancelled (Escape): the cell shows what it showed before.
        const Replaced before = *replaced_;
        replaced_.reset();
        setText(before.text);
        setSelection(before.start, before.length);
    }
}

}  // namespace jq
