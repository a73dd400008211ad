/*
 * Builds, copies and reshapes a table held as one flat vector of owned cells. An item's index
 * depends on the column count, so resizing, inserting and deleting work on the vector with the old
 * counts and change the counts last. Cells move as pointers: a surviving cell keeps its address
 * while its index may change. Assignment instead destroys the old cells and makes new ones, so
 * pointers to them must not be kept across it.
 */
#include "TCells.h"

#include <algorithm>

namespace jq {

TCells::TCells(QWidget* owner, int rowCount, int colCount) : owner_(owner)
{
    // Resize takes columns first, the constructor rows first. The counts are still 0 here, so
    // every cell is made new.
    Resize(colCount, rowCount);
}

TCells& TCells::operator=(const TCells& other)
{
    // Without this test the clear below would destroy the cells about to be copied.
    if (this == &other)
        return *this;
    items_.clear();
    rowCount_ = other.rowCount_;
    colCount_ = other.colCount_;
    items_.reserve(other.items_.size());
    for (const auto& item : other.items_) {
        // The item is tied to this table first, and the field copy that follows leaves that tie
        // alone. The owner is not taken over either.
        items_.push_back(NewItem());
        *items_.back() = *item;
    }
    return *this;
}

std::unique_ptr<TCellItem> TCells::NewItem()
{
    auto item = std::make_unique<TCellItem>();
    item->collection_ = this;
    return item;
}

TCellItem* TCells::GetCell(int ACol, int ARow) const
{
    // Both coordinates need checking: with 4 columns, column 5 of row 0 would otherwise land on
    // index 5, which is column 1 of row 1.
    if (ACol < 0 || ARow < 0 || ACol >= colCount_ || ARow >= rowCount_)
        return nullptr;
    return Item(ARow * colCount_ + ACol);
}

int TCells::IndexOf(const TCellItem* item) const
{
    // Compares addresses, not contents, and walks the table from the start, so the cost grows with
    // the number of cells.
    const auto it = std::find_if(items_.begin(), items_.end(), [item](const auto& own) { return own.get() == item; });
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TCells::Resize(int ACols, int ARows)
{
    ACols = std::max(ACols, 0);
    ARows = std::max(ARows, 0);
    if (ACols == colCount_ && ARows == rowCount_ && Count() == ACols * ARows)
        return;
    std::vector<std::unique_ptr<TCellItem>> fresh;
    fresh.reserve(static_cast<std::size_t>(ACols) * static_cast<std::size_t>(ARows));
    for (int r = 0; r < ARows; ++r) {
        for (int c = 0; c < ACols; ++c) {
            // The old counts must still hold here, for the test and for the old index. Going from
            // 3 columns to 2, the cell at column 1, row 1 moves from index 4 to index 3.
            TCellItem* old = c < colCount_ && r < rowCount_ ? GetCell(c, r) : nullptr;
            fresh.push_back(old ? std::move(items_[static_cast<std::size_t>(r * colCount_ + c)]) : NewItem());
        }
    }
    // Cells that were not moved out are destroyed with the old vector.
    items_ = std::move(fresh);
    colCount_ = ACols;
    rowCount_ = ARows;
}

void TCells::InsertRow(int ARow)
{
    // With 3 rows, 7 becomes 2 and the new row goes before the last. A table without rows yields
    // -1, so its first row has to come from Resize.
    ARow = ClampIndex(ARow, rowCount_);
    if (ARow < 0)
        return;
    const auto at = items_.begin() + static_cast<std::ptrdiff_t>(ARow) * colCount_;
    std::vector<std::unique_ptr<TCellItem>> row;
    for (int c = 0; c < colCount_; ++c)
        row.push_back(NewItem());
    // The pointers are moved because a unique_ptr cannot be copied; one insert for the whole row
    // shifts the later cells once.
    items_.insert(at, std::make_move_iterator(row.begin()), std::make_move_iterator(row.end()));
    ++rowCount_;
}

void TCells::DeleteRow(int ARow)
{
    ARow = ClampIndex(ARow, rowCount_);
    if (ARow < 0)
        return;
    const auto at = items_.begin() + static_cast<std::ptrdiff_t>(ARow) * colCount_;
    items_.erase(at, at + colCount_);
    --rowCount_;
}

void TCells::InsertCol(int ACol)
{
    ACol = ClampIndex(ACol, colCount_);
    if (ACol < 0)
        return;
    // Runs from the last row up, so the rows still to be done keep their old offsets. With 2 rows
    // of 3 columns and ACol 1, the inserts go to index 4 and then 1.
    for (int r = rowCount_ - 1; r >= 0; --r)
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(r) * colCount_ + ACol, NewItem());
    ++colCount_;
}

void TCells::DeleteCol(int ACol)
{
    ACol = ClampIndex(ACol, colCount_);
    if (ACol < 0)
        return;
    // From the last row up for the same reason: an erase shifts only the cells behind it.
    for (int r = rowCount_ - 1; r >= 0; --r)
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(r) * colCount_ + ACol);
    --colCount_;
}

void TCells::AttribCopyRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= rowCount_ || to >= rowCount_)
        return;
    // The range test above means neither GetCell can return null. The target cells keep their
    // values.
    for (int c = 0; c < colCount_; ++c)
        GetCell(c, to)->AttribCopy(*GetCell(c, from));
}

void TCells::AttribCopyCol(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= colCount_ || to >= colCount_)
        return;
    for (int r = 0; r < rowCount_; ++r)
        GetCell(to, r)->AttribCopy(*GetCell(from, r));
}

}  // namespace jq
