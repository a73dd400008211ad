#pragma once
// The in-place cell editor of TVRGrid. It routes its keys the way the grid's
// owners expect: vertical movement to the grid, every character first through
// the grid's key-press handling, then through the grid's accept and modify
// checks; changes of its text go to the grid as SetEditText.

#include "CompositionEdit.h"

namespace jq {

class TVRGrid;

class GridInplaceEditor : public CompositionEdit {
    Q_OBJECT
public:
    explicit GridInplaceEditor(TVRGrid* grid);

    // A key typed on the grid that opened the editor: only its character
    // stage runs here, its key-down stage has run on the grid.
    void TypeKey(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    // Committed input-method text passes the same checks as typed characters.
    QString AcceptCommit(const QString& commit) override;

private:
    // Runs a typed character through the grid; false when it was taken or
    // refused, so the editor must not insert it.
    bool OfferCharacter(QKeyEvent* event);
    // Runs a key the grid let through; a line break (CR LF) is deleted
    // whole and the cursor never rests inside one.
    void EditKey(QKeyEvent* event);

    TVRGrid* grid_;
};

}  // namespace jq
