// TVRGrid: the current cell and the selection, the clipboard and the mouse.

#include "TVRGrid.h"

#include "GridInplaceEditor.h"
#include "TCellText.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

namespace jq {

// ---- current cell and selection -----------------------------------------

TGridRect TVRGrid::Selection() const
{
    // The anchor and the current cell are opposite corners in either order. Anchor column 5, row 2
    // with current column 3, row 4 gives Left 3, Top 2, Right 5, Bottom 4; both ends are
    // inclusive.
    TGridRect rect{std::min(anchorCol_, col_), std::min(anchorRow_, row_), std::max(anchorCol_, col_),
                   std::max(anchorRow_, row_)};
    // Row selection widens the block to the scrollable columns, but anchorCol_ and col_ keep their
    // own values.
    if (options_ & goRowSelect) {
        rect.Left = FixedCols();
        rect.Right = ColCount() - 1;
    }
    return rect;
}

// The top left corner becomes the anchor and the bottom right one the current cell. Unlike
// MoveCurrent, this does not ask SelectCell, scroll or raise OnClick.
void TVRGrid::SetSelection(const TGridRect& rect)
{
    anchorCol_ = rect.Left;
    anchorRow_ = rect.Top;
    col_ = rect.Right;
    row_ = rect.Bottom;
    ClampCurrent();
    ApplyInputMethod();
    InvalidateGrid();
}

void TVRGrid::SetCol(int col)
{
    // Setting the column it already has does nothing, so OnClick is not raised either.
    if (col != col_)
        FocusCell(col, row_, true);
}

void TVRGrid::SetRow(int row)
{
    if (row != row_)
        FocusCell(col_, row, true);
}

// The owner can refuse a cell through OnSelectCel; without a handler the move is allowed.
bool TVRGrid::SelectCell(int ACol, int ARow)
{
    bool canSelect = true;
    if (OnSelectCel)
        OnSelectCel(this, ACol, ARow, canSelect);
    return canSelect;
}

// Both checks, the range without the fixed cells and then the owner's consent, come before
// anything changes, so a false result leaves current cell, selection, editor and scroll position
// as they were.
bool TVRGrid::MoveCurrent(int col, int row, bool moveAnchor, bool show)
{
    if (col < FixedCols() || col >= ColCount() || row < FixedRows() || row >= RowCount())
        return false;
    if (!SelectCell(col, row))
        return false;
    // The editor is closed while col_ and row_ still name the old cell.
    HideEditor();
    col_ = col;
    row_ = row;
    // Without goRangeSelect the anchor follows whatever the caller asked, so the selection never
    // grows beyond the current cell, or its row under goRowSelect.
    if (moveAnchor || !(options_ & goRangeSelect)) {
        anchorCol_ = col_;
        anchorRow_ = row_;
    }
    if (show) {
        const int oldLeft = LeftCol();
        const int oldTop = TopRow();
        layout_.ScrollInView(col_, row_);
        // TopLeftChanged is called only when the scroll position really moved.
        if (LeftCol() != oldLeft || TopRow() != oldTop)
            TopLeftChanged();
    }
    ApplyInputMethod();
    InvalidateGrid();
    return true;
}

// A drag or a shift-click stretches the block from the current cell, which
// stays where the press began: a paste of several rows starts there.
void TVRGrid::MoveAnchor(int col, int row)
{
    // The block is stretched only with goRangeSelect on and goEditing off; in the other three
    // combinations this is a plain move. The stretching path checks neither range nor SelectCell,
    // so callers must pass a scrollable cell, as MouseDown and mouseMoveEvent do.
    if ((options_ & (goRangeSelect | goEditing)) != goRangeSelect) {
        MoveCurrent(col, row, true, true);
        return;
    }
    anchorCol_ = col;
    anchorRow_ = row;
    const int oldLeft = LeftCol();
    const int oldTop = TopRow();
    // The moving end of the block is scrolled into view, not the current cell, which may leave the
    // window during a long drag.
    layout_.ScrollInView(col, row);
    if (LeftCol() != oldLeft || TopRow() != oldTop)
        TopLeftChanged();
    InvalidateGrid();
}

void TVRGrid::MoveToCell(int ACol, int ARow)
{
    FocusCell(ACol, ARow, true);
}

// Click follows whether or not MoveCurrent accepted the cell.
void TVRGrid::FocusCell(int col, int row, bool moveAnchor)
{
    MoveCurrent(col, row, moveAnchor, true);
    Click();
}

void TVRGrid::Click()
{
    if (OnClick)
        OnClick(this);
}

// ---- clipboard ----------------------------------------------------------

QString TVRGrid::SelectionText(const std::function<QString(int, int)>& cellText) const
{
    // Tabs and line feeds go between cells and rows, not after the last one: a block of two by two
    // gives a, tab, b, line feed, c, tab, d.
    const TGridRect sel = Selection();
    QString text;
    for (int r = sel.Top; r <= sel.Bottom; ++r) {
        for (int c = sel.Left; c <= sel.Right; ++c) {
            text += cellText(c, r);
            if (c < sel.Right)
                text += u'\t';
        }
        if (r < sel.Bottom)
            text += u'\n';
    }
    return text;
}

void TVRGrid::CopyToClipBoard()
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    // The copied text is what GetEditText returns, not what OnDrawCellText may have made of it on
    // screen.
    clipboard->setText(SelectionText([this](int c, int r) { return GetEditText(c, r); }));
}

void TVRGrid::PasteFromClipBoard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasText())
        return;
    // What is still in the editor is stored before the paste lands on it.
    HideEditor();
    const TCellText cells(data->text());
    const int lastCol = ColCount() - 1;
    const int lastRow = RowCount() - 1;
    // A single copied row is repeated in each selected row, starting at the selection's left
    // column. Its own length sets the width, not the selection's: two values pasted on rows 2 to 4
    // with Left 3 fill columns 3 and 4 in the three rows. Values past the last column are dropped.
    if (cells.GetRowCount() == 1) {
        const TGridRect sel = Selection();
        for (int r = sel.Top; r <= sel.Bottom; ++r)
            for (int c = 0; c < cells.GetColCount(0) && sel.Left + c <= lastCol; ++c)
                SetEditText(sel.Left + c, r, cells.GetText(c, 0));
    } else {
        // Several rows are laid down once from the current cell, whatever the size of the
        // selection. Rows may differ in length, and what passes the last row or column is dropped.
        const int left = col_;
        const int top = row_;
        for (int r = 0; r < cells.GetRowCount() && top + r <= lastRow; ++r)
            for (int c = 0; c < cells.GetColCount(r) && left + c <= lastCol; ++c)
                SetEditText(left + c, top + r, cells.GetText(c, r));
    }
    InvalidateGrid();
}

// ---- mouse --------------------------------------------------------------

void TVRGrid::MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y)
{
    // A press in the grid ends editing with the text stored, as every other
    // way of leaving the cell does; what was typed is never dropped.
    HideEditor();
    // Editing has to be off before the cell is handled below, or MoveAnchor would treat a
    // shift-click as a plain move.
    options_ &= ~TGridOptions(goEditing);
    setFocus(Qt::MouseFocusReason);
    mouseState_ = MouseState::None;
    if (Button == Qt::LeftButton) {
        int col = -1;
        int row = -1;
        layout_.CellAt(QPoint(X, Y), col, row);
        // Sizing works from the fixed rows for columns and from the fixed columns for rows. It is
        // tested before moving and selecting, so a press on an edge sizes even where that heading
        // could be dragged.
        const int sizingCol = (options_ & goColSizing) && Y < layout_.FixedHeight() ? layout_.ColumnEdgeAt(X) : -1;
        const int sizingRow = (options_ & goRowSizing) && X < layout_.FixedWidth() ? layout_.RowEdgeAt(Y) : -1;
        if (sizingCol >= 0) {
            mouseState_ = MouseState::ColSizing;
            mouseIndex_ = sizingCol;
        } else if (sizingRow >= 0) {
            mouseState_ = MouseState::RowSizing;
            mouseIndex_ = sizingRow;
        } else if (col >= 0 && row >= 0) {
            // A heading starts a move, a scrollable cell starts a selection, and the corner where
            // fixed rows and columns meet does neither. OnClick waits for the release.
            if (row < FixedRows() && col >= FixedCols() && (options_ & goColMoving)) {
                mouseState_ = MouseState::ColMoving;
                mouseIndex_ = col;
            } else if (col < FixedCols() && row >= FixedRows() && (options_ & goRowMoving)) {
                mouseState_ = MouseState::RowMoving;
                mouseIndex_ = row;
            } else if (col >= FixedCols() && row >= FixedRows()) {
                mouseState_ = MouseState::Selecting;
                if (Shift & Qt::ShiftModifier)
                    MoveAnchor(col, row);
                else
                    MoveCurrent(col, row, true, true);
            }
        }
    }
    // Runs for each button, after the current cell has been updated, so the handler sees the new
    // position.
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TVRGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TVRGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Qt sends this event in place of the second press, so the editor is closed and editing ended
    // here as in MouseDown. No drag is started and the current cell stays where the first press
    // put it.
    HideEditor();
    options_ &= ~TGridOptions(goEditing);
    if (event->button() == Qt::LeftButton && OnDblClick)
        OnDblClick(this);
    if (OnMouseDown)
        OnMouseDown(this, event->button(), event->modifiers(), at.x(), at.y());
}

void TVRGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The release can be lost to a message box the owner opened while the
    // press committed the editor; the drag ends with the button.
    if (!(event->buttons() & Qt::LeftButton))
        mouseState_ = MouseState::None;
    switch (mouseState_) {
        case MouseState::ColSizing: {
            // The new width is the distance from the column's left edge to the mouse, never below
            // 0: with the edge at 120, a mouse at 200 gives 80 and one at 90 gives 0. A negative
            // edge position leaves the width alone.
            const int left = layout_.ColumnX(mouseIndex_);
            if (left >= 0)
                SetColWidths(mouseIndex_, std::max(at.x() - left, 0));
            break;
        }
        case MouseState::RowSizing: {
            const int top = layout_.RowY(mouseIndex_);
            if (top >= 0)
                SetRowHeights(mouseIndex_, std::max(at.y() - top, 0));
            break;
        }
        case MouseState::Selecting: {
            // Past an edge the grid scrolls one cell on towards the mouse.
            const QRect client = viewport()->rect();
            int col = -1;
            int row = -1;
            // The point is first held inside the client to find a cell; the tests below then
            // replace column or row when the mouse is really past an edge.
            layout_.CellAt(
                QPoint(std::clamp(at.x(), 0, client.width() - 1), std::clamp(at.y(), 0, client.height() - 1)), col,
                row);
            if (at.x() >= client.width())
                col = layout_.LastVisibleCol() + 1;
            else if (at.x() < layout_.FixedWidth())
                col = LeftCol() - 1;
            if (at.y() >= client.height())
                row = layout_.LastVisibleRow() + 1;
            else if (at.y() < layout_.FixedHeight())
                row = TopRow() - 1;
            // Keeps the step past an edge out of the fixed cells and within the grid. With one
            // fixed column and LeftCol() at 1, the step left gives 0 and is brought back to 1.
            col = std::clamp(col, FixedCols(), ColCount() - 1);
            row = std::clamp(row, FixedRows(), RowCount() - 1);
            // Moves within the same cell are ignored, which spares a repaint and a repeated
            // OnSelectCel.
            if (col != anchorCol_ || row != anchorRow_)
                MoveAnchor(col, row);
            break;
        }
        case MouseState::None: {
            // Uses the same conditions as MouseDown, so the cursor promises sizing exactly where a
            // press would start it.
            const bool colEdge =
                (options_ & goColSizing) && at.y() < layout_.FixedHeight() && layout_.ColumnEdgeAt(at.x()) >= 0;
            const bool rowEdge =
                (options_ & goRowSizing) && at.x() < layout_.FixedWidth() && layout_.RowEdgeAt(at.y()) >= 0;
            if (colEdge)
                viewport()->setCursor(Qt::SplitHCursor);
            else if (rowEdge)
                viewport()->setCursor(Qt::SplitVCursor);
            else
                viewport()->unsetCursor();
            break;
        }
        // Nothing happens during the drag; the move is carried out on release.
        case MouseState::ColMoving:
        case MouseState::RowMoving:
            break;
    }
    if (OnMouseMove)
        OnMouseMove(this, event->modifiers(), at.x(), at.y());
}

void TVRGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // The state is taken and reset before Click and the other calls, so a handler that opens a
    // dialog does not leave a drag running.
    const MouseState state = mouseState_;
    mouseState_ = MouseState::None;
    int col = -1;
    int row = -1;
    layout_.CellAt(at, col, row);
    // For a column only the column under the release counts, at whatever height: pressed on
    // heading 2 and released over column 5, it calls MoveColumn(2, 5). A release on the same or a
    // fixed column does nothing, and rows work alike.
    if (state == MouseState::Selecting)
        Click();
    else if (state == MouseState::ColMoving && col >= FixedCols() && col != mouseIndex_)
        MoveColumn(mouseIndex_, col);
    else if (state == MouseState::RowMoving && row >= FixedRows() && row != mouseIndex_)
        MoveRow(mouseIndex_, row);
    if (OnMouseUp)
        OnMouseUp(this, event->button(), event->modifiers(), at.x(), at.y());
}

}  // namespace jq
