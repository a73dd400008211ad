#pragma once
// The in-place cell editor of TVRGrid. It routes its keys the way the grid's
// owners expect: vertical movement to the grid, every character first through
// the grid's key-press handling, then through the grid's accept and modify
// checks; changes of its text go to the grid as SetEditText.

#include <QLineEdit>
#include <optional>

namespace jq {

class TVRGrid;

class GridInplaceEditor : public QLineEdit {
    Q_OBJECT
public:
    explicit GridInplaceEditor(TVRGrid* grid);

    // A key typed on the grid that opened the editor: only its character
    // stage runs here, its key-down stage has run on the grid.
    void TypeKey(QKeyEvent* event);

    using QLineEdit::inputMethodQuery;
    // The input method is on only where the grid switched it on: a line
    // edit would report it on in every column.
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

    // A new cell's text; no composition of the last cell carries over.
    void Fill(const QString& text);
    // Whether a composition of the input method shows in the editor.
    bool Composing() const { return !preedit_.isEmpty(); }
    // Ends a composition by committing it here: the input method is asked to
    // commit while it still talks to this cell; what it leaves is committed
    // as it shows.
    void FinishComposition();
    // The same before the focus moves on, while the input method still
    // commits to this cell.
    void FinishCompositionBeforeFocusMoves(const QEvent* event);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // Runs a typed character through the grid; false when it was taken or
    // refused, so the editor must not insert it.
    bool OfferCharacter(QKeyEvent* event);
    // Runs a key the grid let through; a line break (CR LF) is deleted
    // whole and the cursor never rests inside one.
    void EditKey(QKeyEvent* event);

    TVRGrid* grid_;
    QString preedit_;
    // The selected text a composition replaced, given back when the
    // composition is cancelled.
    struct Replaced {
        QString text;
        int start;
        int length;
    };
    std::optional<Replaced> replaced_;
};

}  // namespace jq
