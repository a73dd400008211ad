/*
 * Works out where a grid's cells lie in the client area, which of them are in view and how far the
 * grid can scroll. Fixed cells are laid out from the origin, and the others follow them starting
 * at leftCol_ and topRow_; what lies between is scrolled away. Positions are not stored but summed
 * from the sizes and line widths at each query. A new count clamps the fixed count again, and that
 * in turn clamps the first scrolled index, because each limit depends on the one before.
 */
#include "GridLayout.h"

#include <algorithm>

namespace jq {

namespace {
// Pixels on either side of a cell's edge that still count as the edge.
constexpr int kEdgeGrip = 3;
}

void GridLayout::SetColCount(int count)
{
    // Existing columns keep their widths and only added ones get the default. The fixed count is
    // clamped afterwards, as its limit depends on the new count.
    colWidths_.resize(std::max(count, 0), defaultColWidth_);
    SetFixedCols(fixedCols_);
}

void GridLayout::SetRowCount(int count)
{
    rowHeights_.resize(std::max(count, 0), defaultRowHeight_);
    SetFixedRows(fixedRows_);
}

void GridLayout::SetFixedCols(int count)
{
    // One column is left to scroll whenever there are any: with 3 columns, a request for 5 fixed
    // ones gives 2.
    fixedCols_ = std::clamp(count, 0, std::max(ColCount() - 1, 0));
    SetLeftCol(leftCol_);
}

void GridLayout::SetFixedRows(int count)
{
    fixedRows_ = std::clamp(count, 0, std::max(RowCount() - 1, 0));
    SetTopRow(topRow_);
}

void GridLayout::SetDefaultColWidth(int width)
{
    defaultColWidth_ = std::max(width, 0);
    // Widths set for single columns are overwritten as well.
    std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
    SetLeftCol(leftCol_);
}

void GridLayout::SetDefaultRowHeight(int height)
{
    defaultRowHeight_ = std::max(height, 0);
    std::fill(rowHeights_.begin(), rowHeights_.end(), defaultRowHeight_);
    SetTopRow(topRow_);
}

int GridLayout::ColWidth(int col) const
{
    return col >= 0 && col < ColCount() ? colWidths_[col] : 0;
}

int GridLayout::RowHeight(int row) const
{
    return row >= 0 && row < RowCount() ? rowHeights_[row] : 0;
}

void GridLayout::SetColWidth(int col, int width)
{
    // An index out of range is ignored. Unlike a new default width, this leaves leftCol_ as it is.
    if (col >= 0 && col < ColCount())
        colWidths_[col] = std::max(width, 0);
}

void GridLayout::SetRowHeight(int row, int height)
{
    if (row >= 0 && row < RowCount())
        rowHeights_[row] = std::max(height, 0);
}

void GridLayout::SetLines(int width, bool fixedVert, bool fixedHorz, bool vert, bool horz)
{
    lineWidth_ = std::max(width, 0);
    fixedVert_ = fixedVert;
    fixedHorz_ = fixedHorz;
    vert_ = vert;
    horz_ = horz;
}

int GridLayout::LineAfterCol(int col) const
{
    return (col < fixedCols_ ? fixedVert_ : vert_) ? lineWidth_ : 0;
}

int GridLayout::LineAfterRow(int row) const
{
    return (row < fixedRows_ ? fixedHorz_ : horz_) ? lineWidth_ : 0;
}

int GridLayout::Extent(int index, bool rows) const
{
    // A line belongs to the cell before it, so a column 40 wide with a line of 1 takes 41 pixels.
    // The sums below rely on this.
    return rows ? RowHeight(index) + LineAfterRow(index) : ColWidth(index) + LineAfterCol(index);
}

int GridLayout::FixedWidth() const
{
    int width = 0;
    for (int c = 0; c < fixedCols_; ++c)
        width += Extent(c, false);
    return width;
}

int GridLayout::FixedHeight() const
{
    int height = 0;
    for (int r = 0; r < fixedRows_; ++r)
        height += Extent(r, true);
    return height;
}

// Smallest first index from which the cells to the end still fit; walks back
// from the end only as far as the client reaches.
int GridLayout::MaxFirst(int fixedCount, int count, int avail, bool rows) const
{
    // With 10 cells of 40 pixels, 1 of them fixed, and 100 pixels available, the walk takes cells
    // 9 and 8 (80 pixels), stops before cell 7 (120) and gives 8.
    int first = count;
    int used = 0;
    while (first > fixedCount) {
        const int extent = Extent(first - 1, rows);
        if (used + extent > avail)
            break;
        used += extent;
        --first;
    }
    // When even the last cell is too large, first is still count, which is no cell; the clamp then
    // makes the last cell the first one shown.
    return std::clamp(first, fixedCount, std::max(count - 1, fixedCount));
}

int GridLayout::MaxLeftCol() const
{
    return MaxFirst(fixedCols_, ColCount(), client_.width() - FixedWidth(), false);
}

int GridLayout::MaxTopRow() const
{
    return MaxFirst(fixedRows_, RowCount(), client_.height() - FixedHeight(), true);
}

void GridLayout::SetLeftCol(int col)
{
    leftCol_ = std::clamp(col, fixedCols_, std::max(MaxLeftCol(), fixedCols_));
}

void GridLayout::SetTopRow(int row)
{
    topRow_ = std::clamp(row, fixedRows_, std::max(MaxTopRow(), fixedRows_));
}

int GridLayout::VisibleColCount() const
{
    int count = 0;
    int x = FixedWidth();
    for (int c = leftCol_; c < ColCount(); ++c) {
        x += ColWidth(c);
        // Counts only scrolling columns wholly in view, and a column's own line need not fit. With
        // 100 pixels, no fixed columns and columns of 40 plus a line of 1, two end at 40 and 81
        // and count; the third would end at 122.
        if (x > client_.width())
            break;
        x += LineAfterCol(c);
        ++count;
    }
    return count;
}

int GridLayout::VisibleRowCount() const
{
    int count = 0;
    int y = FixedHeight();
    for (int r = topRow_; r < RowCount(); ++r) {
        y += RowHeight(r);
        if (y > client_.height())
            break;
        y += LineAfterRow(r);
        ++count;
    }
    return count;
}

int GridLayout::LastVisibleCol() const
{
    int x = FixedWidth();
    // Unlike VisibleColCount, a column cut by the client's edge counts here. When no scrolling
    // column shows, the result is the last fixed one, or -1 without fixed columns.
    int last = fixedCols_ - 1;
    for (int c = leftCol_; c < ColCount() && x < client_.width(); ++c) {
        x += Extent(c, false);
        last = c;
    }
    return last;
}

int GridLayout::LastVisibleRow() const
{
    int y = FixedHeight();
    int last = fixedRows_ - 1;
    for (int r = topRow_; r < RowCount() && y < client_.height(); ++r) {
        y += Extent(r, true);
        last = r;
    }
    return last;
}

int GridLayout::ColumnX(int col) const
{
    if (col < 0 || col >= ColCount())
        return -1;
    int x = 0;
    if (col < fixedCols_) {
        for (int c = 0; c < col; ++c)
            x += Extent(c, false);
        return x;
    }
    if (col < leftCol_)
        return -1;
    x = FixedWidth();
    for (int c = leftCol_; c < col; ++c) {
        x += Extent(c, false);
        // Stops as soon as the sum passes the client's edge, so a column far to the right costs no
        // more than the columns in view. Fixed columns, handled above, are not checked against the
        // client.
        if (x >= client_.width())
            return -1;
    }
    return x < client_.width() ? x : -1;
}

int GridLayout::RowY(int row) const
{
    if (row < 0 || row >= RowCount())
        return -1;
    int y = 0;
    if (row < fixedRows_) {
        for (int r = 0; r < row; ++r)
            y += Extent(r, true);
        return y;
    }
    if (row < topRow_)
        return -1;
    y = FixedHeight();
    for (int r = topRow_; r < row; ++r) {
        y += Extent(r, true);
        if (y >= client_.height())
            return -1;
    }
    return y < client_.height() ? y : -1;
}

QRect GridLayout::CellRect(int col, int row) const
{
    const int x = ColumnX(col);
    const int y = RowY(row);
    if (x < 0 || y < 0)
        return {};
    // Leaves out the lines after the cell and is not cut to the client, so a cell at the edge may
    // reach beyond it.
    return QRect(x, y, ColWidth(col), RowHeight(row));
}

QRect GridLayout::BoxRect(int left, int top, int right, int bottom) const
{
    QRect box;
    const int lastCol = std::min(right, LastVisibleCol());
    const int lastRow = std::min(bottom, LastVisibleRow());
    int firstCol = std::max(left, 0);
    // A box from column 2 to 7, with column 0 fixed and leftCol_ at 5, starts at column 5, since 2
    // to 4 have no position.
    int firstRow = std::max(top, 0);
    // Cells scrolled out of view give nothing; find the first shown ones.
    while (firstCol <= lastCol && ColumnX(firstCol) < 0)
        ++firstCol;
    while (firstRow <= lastRow && RowY(firstRow) < 0)
        ++firstRow;
    if (firstCol > lastCol || firstRow > lastRow)
        return box;
    const int x1 = ColumnX(firstCol);
    const int y1 = RowY(firstRow);
    const int x2 = ColumnX(lastCol) + ColWidth(lastCol);
    const int y2 = RowY(lastRow) + RowHeight(lastRow);
    // QRect takes its second corner as inclusive, hence the step back from the exclusive right and
    // bottom edges.
    return QRect(QPoint(x1, y1), QPoint(x2 - 1, y2 - 1));
}

void GridLayout::CellAt(QPoint point, int& col, int& row) const
{
    col = -1;
    row = -1;
    int x = 0;
    for (int c = 0; c < ColCount() && x <= point.x(); ++c) {
        // Past the fixed columns the walk jumps to the first one shown, as those between take no
        // space on screen.
        if (c == fixedCols_ && c < leftCol_)
            c = leftCol_;
        x += Extent(c, false);
        // x now includes the line after the column, so a point on that line hits the column before
        // it.
        if (point.x() < x) {
            col = c;
            break;
        }
    }
    int y = 0;
    for (int r = 0; r < RowCount() && y <= point.y(); ++r) {
        if (r == fixedRows_ && r < topRow_)
            r = topRow_;
        y += Extent(r, true);
        if (point.y() < y) {
            row = r;
            break;
        }
    }
    if (point.x() < 0)
        col = -1;
    if (point.y() < 0)
        row = -1;
}

int GridLayout::ColumnEdgeAt(int x) const
{
    const int last = LastVisibleCol();
    for (int c = 0; c <= last; ++c) {
        if (c == fixedCols_ && c < leftCol_)
            c = leftCol_;
        // A column at 0 that is 80 wide is caught from 77 to 83. Where the reach of two edges
        // overlaps, the lower column wins.
        const int edge = ColumnX(c) + ColWidth(c);
        if (x >= edge - kEdgeGrip && x <= edge + kEdgeGrip)
            return c;
    }
    return -1;
}

int GridLayout::RowEdgeAt(int y) const
{
    const int last = LastVisibleRow();
    for (int r = 0; r <= last; ++r) {
        if (r == fixedRows_ && r < topRow_)
            r = topRow_;
        const int edge = RowY(r) + RowHeight(r);
        if (y >= edge - kEdgeGrip && y <= edge + kEdgeGrip)
            return r;
    }
    return -1;
}

// First index from which the cell at index is still wholly in view.
int GridLayout::FirstShowing(int index, bool rows) const
{
    const int avail = rows ? client_.height() - FixedHeight() : client_.width() - FixedWidth();
    const int fixedCount = rows ? fixedRows_ : fixedCols_;
    int first = index;
    // Starts with the bare size, since the line after the cell need not be in view. With 100
    // pixels available and columns of 40 plus a line of 1, column 5 gives 40, then 81 with column
    // 4; column 3 would make 122, so the result is 4.
    int used = rows ? RowHeight(index) : ColWidth(index);
    while (first > fixedCount && used + Extent(first - 1, rows) <= avail) {
        used += Extent(first - 1, rows);
        --first;
    }
    return first;
}

void GridLayout::ScrollInView(int col, int row)
{
    // A column left of the view becomes the first one; one to the right moves the view only as far
    // as needed, and one already in view leaves it still. A column wider than the space becomes
    // the first itself. Fixed columns do not scroll and are passed over.
    if (col >= fixedCols_ && col < ColCount())
        leftCol_ = col < leftCol_ ? col : std::max(leftCol_, FirstShowing(col, false));
    if (row >= fixedRows_ && row < RowCount())
        topRow_ = row < topRow_ ? row : std::max(topRow_, FirstShowing(row, true));
}

}  // namespace jq
