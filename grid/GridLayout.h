#pragma once
// Geometry of the grid: column widths, row heights, fixed rows and columns,
// grid lines and the cell-wise scroll position, kept apart from the widget so
// that every question (where is a cell, which cell is under a point, how far
// can it scroll) costs only the cells on screen, never the row count.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

namespace jq {

class GridLayout {
public:
    int ColCount() const { return static_cast<int>(colWidths_.size()); }
    int RowCount() const { return static_cast<int>(rowHeights_.size()); }
    void SetColCount(int count);
    void SetRowCount(int count);

    int FixedCols() const { return fixedCols_; }
    int FixedRows() const { return fixedRows_; }
    // Kept below the column and row counts, as there must be a cell to edit.
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    int DefaultColWidth() const { return defaultColWidth_; }
    int DefaultRowHeight() const { return defaultRowHeight_; }
    // Every column (row) takes the new default.
    void SetDefaultColWidth(int width);
    void SetDefaultRowHeight(int height);

    int ColWidth(int col) const;
    int RowHeight(int row) const;
    void SetColWidth(int col, int width);
    void SetRowHeight(int row, int height);

    // Width of the line after a column or row, by whether it is fixed.
    void SetLines(int width, bool fixedVert, bool fixedHorz, bool vert, bool horz);
    int LineWidth() const { return lineWidth_; }
    int LineAfterCol(int col) const;
    int LineAfterRow(int row) const;

    void SetClientSize(QSize size) { client_ = size; }
    QSize ClientSize() const { return client_; }

    // First scrollable column and row in view; setters clamp to the range.
    int LeftCol() const { return leftCol_; }
    int TopRow() const { return topRow_; }
    void SetLeftCol(int col);
    void SetTopRow(int row);
    int MaxLeftCol() const;
    int MaxTopRow() const;
    // Scrollable columns (rows) that are wholly in view.
    int VisibleColCount() const;
    int VisibleRowCount() const;
    // Last column (row) of which anything is in view.
    int LastVisibleCol() const;
    int LastVisibleRow() const;

    int FixedWidth() const;
    int FixedHeight() const;
    // Left (top) edge of a column (row) in view, or -1 when it is out of view.
    int ColumnX(int col) const;
    int RowY(int row) const;
    // The cell's rectangle without its grid lines; empty when out of view.
    QRect CellRect(int col, int row) const;
    // The cells of the block that are in view, lines between them included.
    QRect BoxRect(int left, int top, int right, int bottom) const;
    // Cell under a client point; -1 for a coordinate past the last cell.
    void CellAt(QPoint point, int& col, int& row) const;
    // Column whose right edge (row whose bottom edge) lies within a few
    // pixels of the coordinate, or -1.
    int ColumnEdgeAt(int x) const;
    int RowEdgeAt(int y) const;
    // Keeps a cell in view by scrolling as little as possible.
    void ScrollInView(int col, int row);

private:
    int MaxFirst(int fixedCount, int count, int avail, bool rows) const;
    int Extent(int index, bool rows) const;
    int FirstShowing(int index, bool rows) const;

    std::vector<int> colWidths_ = std::vector<int>(5, 64);
    std::vector<int> rowHeights_ = std::vector<int>(5, 24);
    int fixedCols_ = 1;
    int fixedRows_ = 1;
    int defaultColWidth_ = 64;
    int defaultRowHeight_ = 24;
    int lineWidth_ = 1;
    bool fixedVert_ = true;
    bool fixedHorz_ = true;
    bool vert_ = true;
    bool horz_ = true;
    int leftCol_ = 1;
    int topRow_ = 1;
    QSize client_;
};

}  // namespace jq
