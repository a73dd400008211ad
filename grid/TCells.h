#pragma once
// The cells of the cell grid, row by row: the cell (column c, row r) is item
// r * column count + c, and there are always row count * column count of
// them. Rows and columns are inserted and deleted with their cells.

#include "TCellItem.h"

#include <memory>
#include <vector>

class QWidget;

namespace jq {

class TCells {
public:
    explicit TCells(QWidget* owner = nullptr, int rowCount = 0, int colCount = 0);
    TCells(const TCells& other) : TCells(nullptr) { Assign(other); }
    TCells& operator=(const TCells& other);
    // Takes the other table's counts and a copy of each of its cells.
    void Assign(const TCells& source) { *this = source; }

    QWidget* GetOwner() const { return owner_; }
    int GetRowCount() const { return rowCount_; }
    int GetColCount() const { return colCount_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TCellItem* Item(int index) const { return items_[static_cast<std::size_t>(index)].get(); }
    // The cell, or none outside the table.
    TCellItem* GetCell(int ACol, int ARow) const;
    int IndexOf(const TCellItem* item) const;

    // New counts, each cell in both the old and the new table keeping its
    // place; the others are new default cells.
    void Resize(int ACols, int ARows);
    // A row (column) at or past the end is taken as the last one, so an
    // insert goes before the last; a negative one does nothing.
    void InsertRow(int ARow);
    void DeleteRow(int ARow);
    void InsertCol(int ACol);
    void DeleteCol(int ACol);
    // Every cell of one row (column) takes the format of the other's.
    void AttribCopyRow(int from, int to);
    void AttribCopyCol(int from, int to);

private:
    std::unique_ptr<TCellItem> NewItem();
    // A row or column index as insert and delete take it: past the end is
    // the last, -1 when there is none.
    static int ClampIndex(int index, int count) { return index >= count ? count - 1 : index; }

    QWidget* owner_;
    int rowCount_ = 0;
    int colCount_ = 0;
    std::vector<std::unique_ptr<TCellItem>> items_;
};

}  // namespace jq
