#include "CompositionEdit.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>

namespace jq {

CompositionEdit::CompositionEdit(QWidget* parent, QWidget* host) : QLineEdit(parent), host_(host)
{
    setAttribute(Qt::WA_InputMethodEnabled, true);
}

QVariant CompositionEdit::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (query == Qt::ImEnabled)
        return isEnabled() && testAttribute(Qt::WA_InputMethodEnabled);
    return QLineEdit::inputMethodQuery(query);
}

void CompositionEdit::Fill(const QString& text)
{
    preedit_.clear();
    replaced_.reset();
    setText(text);
}

void CompositionEdit::FinishComposition()
{
    if (!Composing())
        return;
    // The input method commits to the focus object (the host hands it on);
    // once the focus has gone elsewhere it would commit there.
    const QObject* focus = QGuiApplication::focusObject();
    if (focus == this || focus == host_) {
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

void CompositionEdit::FinishCompositionBeforeFocusMoves(const QEvent* event)
{
    if (event->type() != QEvent::FocusAboutToChange)
        return;
    // A popup or the menu bar takes the focus for a moment only.
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    if (reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason)
        FinishComposition();
}

bool CompositionEdit::event(QEvent* event)
{
    FinishCompositionBeforeFocusMoves(event);
    return QLineEdit::event(event);
}

void CompositionEdit::BeginHosted()
{
    // A line edit draws its caret only while it thinks it has the focus;
    // the input method keeps placing what it draws from the host.
    QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(this, &in);
    const QPoint at = host_->mapTo(host_->window(), QPoint(0, 0));
    QGuiApplication::inputMethod()->setInputItemTransform(QTransform::fromTranslate(at.x(), at.y()));
    QGuiApplication::inputMethod()->setInputItemRectangle(host_->rect());
}

void CompositionEdit::EndHosted()
{
    // It stops drawing the caret it was given.
    if (!hasFocus()) {
        QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(this, &out);
    }
}

QVariant CompositionEdit::HostedQuery(Qt::InputMethodQuery query) const
{
    // Rectangles come back in the editor's coordinates, as QRect or QRectF.
    QVariant value = inputMethodQuery(query);
    if (value.typeId() == QMetaType::QRectF || value.typeId() == QMetaType::QRect)
        return value.toRectF().translated(mapTo(host_, QPoint(0, 0)));
    return value;
}

void CompositionEdit::inputMethodEvent(QInputMethodEvent* event)
{
    const bool wasComposing = Composing();
    if (!wasComposing && !event->preeditString().isEmpty() && hasSelectedText())
        replaced_ = Replaced{text(), selectionStart(), static_cast<int>(selectedText().size())};
    preedit_ = event->preeditString();
    const QString accepted = event->commitString().isEmpty() ? QString() : AcceptCommit(event->commitString());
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
