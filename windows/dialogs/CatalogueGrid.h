#pragma once
// The catalogue dialog's record grid: a table view whose cell editors treat
// input-method compositions as the sheet grid does. A composition typed on
// the grid opens the cell's editor while the grid keeps the focus (moving it
// would make the input method drop the words that follow) and hands the
// editor every key, input-method event and query until the editor closes.
// Leaving the cell commits a composition into the cell where it began;
// Escape during one gives the old text back.

#include <QPointer>
#include <QTableView>
#include <functional>

namespace jq {

class CompositionEdit;

class CatalogueGrid : public QTableView {
    Q_OBJECT
public:
    // numberColumn: columns typed with the input method off.
    CatalogueGrid(QWidget* parent, std::function<bool(int column)> numberColumn);

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    // Closes the open cell editor, storing its text.
    void PostEditor();

protected:
    bool event(QEvent* event) override;
    // Enter ends the cell's edit or opens it, as in the sheets, and goes no
    // further: never on to a button of the dialog.
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void commitData(QWidget* editor) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    class CellDelegate;
    // A key for the hosted editor: the delegate's Enter, Tab and Escape
    // first, then the editor, then the grid's own moves for what it leaves.
    bool ForwardKey(QEvent* event);
    // The input method on in text columns, off in number columns.
    void SyncInputMethod();

    std::function<bool(int column)> numberColumn_;

    // The editor being opened for a composition keeps the focus here.
    bool opening_ = false;
    QPointer<CompositionEdit> created_;
    QPointer<CompositionEdit> hosted_;
};

}  // namespace jq
