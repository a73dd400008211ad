#include "CatalogueGrid.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <utility>

#include "CompositionEdit.h"
#include "NumberEntry.h"
#include "TFigureDelegate.h"

namespace jq {

// Its figures show whole or as the overflow mark, as the sheets' do.
class CatalogueGrid::CellDelegate : public TFigureDelegate {
public:
    CellDelegate(CatalogueGrid* grid, std::function<bool(int)> numberColumn)
        : TFigureDelegate(grid, [numberColumn](const QModelIndex& index) { return numberColumn(index.column()); }),
          grid_(grid),
          numberColumn_(std::move(numberColumn))
    {
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new CompositionEdit(parent, grid_);
        editor->setFrame(false);
        // Numbers are typed with the input method off, as in the sheets: a
        // composition would hold digits back from the cell, and Mozc's minus
        // is a long-vowel mark.
        if (numberColumn_(index.column()))
            MarkNumberEntry(editor);
        // The view focuses a new editor; the grid keeps the focus instead.
        if (grid_->opening_)
            editor->setFocusProxy(grid_);
        grid_->created_ = editor;
        return editor;
    }

private:
    CatalogueGrid* grid_;
    std::function<bool(int)> numberColumn_;
};

CatalogueGrid::CatalogueGrid(QWidget* parent, std::function<bool(int column)> numberColumn)
    : QTableView(parent), numberColumn_(std::move(numberColumn))
{
    setItemDelegate(new CellDelegate(this, numberColumn_));
}

void CatalogueGrid::SyncInputMethod()
{
    // The view turns its input method back on by itself (after an editor
    // closes, on coming back); it follows the current column instead.
    if (!hosted_)
        SetInputMethodOn(this, !currentIndex().isValid() || !numberColumn_(currentIndex().column()));
}

void CatalogueGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    SyncInputMethod();
}

QVariant CatalogueGrid::inputMethodQuery(Qt::InputMethodQuery query) const
{
    if (hosted_)
        return hosted_->HostedQuery(query);
    return QTableView::inputMethodQuery(query);
}

bool CatalogueGrid::event(QEvent* event)
{
    switch (event->type()) {
        case QEvent::InputMethodQuery:
        case QEvent::FocusIn:
        case QEvent::EnabledChange:
        case QEvent::Show:
            SyncInputMethod();
            break;
        default:
            break;
    }
    if (hosted_) {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
                // The editor's own shortcuts (select all, undo, copy) win.
                return static_cast<QObject*>(hosted_.data())->event(event);
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
                return ForwardKey(event);
            default:
                hosted_->FinishCompositionBeforeFocusMoves(event);
                break;
        }
    }
    return QTableView::event(event);
}

bool CatalogueGrid::ForwardKey(QEvent* event)
{
    QObject* editor = hosted_.data();
    QObject* delegate = itemDelegateForIndex(currentIndex());
    if (delegate && delegate->eventFilter(editor, event))
        return true;
    if (!hosted_)
        return true;
    event->accept();
    editor->event(event);
    if (event->isAccepted())
        return true;
    return QTableView::event(event);
}

void CatalogueGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter) {
        QTableView::keyPressEvent(event);
        return;
    }
    // An open editor was ended by the delegate as the key passed it.
    if (state() != EditingState && currentIndex().isValid())
        edit(currentIndex());
    event->accept();
}

void CatalogueGrid::inputMethodEvent(QInputMethodEvent* event)
{
    if (hosted_) {
        QCoreApplication::sendEvent(hosted_, event);
        updateMicroFocus();
        return;
    }
    const bool preedit = !event->preeditString().isEmpty();
    const QModelIndex index = currentIndex();
    if ((event->commitString().isEmpty() && !preedit) || !(editTriggers() & AnyKeyPressed) || !index.isValid() ||
        state() == EditingState) {
        event->ignore();
        return;
    }
    // Composition typed on the grid opens the editor as a typed key does;
    // a composition keeps the focus here, a plain commit lets it go.
    opening_ = preedit;
    created_ = nullptr;
    edit(index);
    opening_ = false;
    const QPointer<CompositionEdit> editor = std::exchange(created_, nullptr);
    if (!editor || state() != EditingState) {
        event->ignore();
        return;
    }
    editor->selectAll();
    if (preedit) {
        editor->setFocusProxy(nullptr);
        hosted_ = editor;
        editor->BeginHosted();
    }
    QCoreApplication::sendEvent(editor, event);
    updateMicroFocus();
}

void CatalogueGrid::focusOutEvent(QFocusEvent* event)
{
    QTableView::focusOutEvent(event);
    // Leaving the grid commits as leaving an editor does; a popup or
    // another window taking over for a while does not.
    const Qt::FocusReason reason = event->reason();
    if (hosted_ && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
        PostEditor();
}

void CatalogueGrid::PostEditor()
{
    // An editor with the focus posts as the focus comes back here.
    if (!hosted_) {
        setFocus();
        return;
    }
    const QPointer<CompositionEdit> editor = hosted_;
    commitData(editor);
    if (editor)
        closeEditor(editor, QAbstractItemDelegate::NoHint);
}

// Every way out of a cell commits through here: a composition still open
// belongs to the cell it began in.
void CatalogueGrid::commitData(QWidget* editor)
{
    if (auto* edit = qobject_cast<CompositionEdit*>(editor))
        edit->FinishComposition();
    QTableView::commitData(editor);
}

void CatalogueGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    const QPointer<CompositionEdit> hosted = editor == hosted_ ? std::exchange(hosted_, nullptr) : nullptr;
    QTableView::closeEditor(editor, hint);
    if (hosted)
        hosted->EndHosted();
}

}  // namespace jq
