/*
 * Owns the grid's column items in index order. Add hands out a raw pointer that holds until Clear,
 * Assign or the collection's own end destroys the item; a bad index makes GetItem throw where Find
 * gives null.
 */
#include "TColumns.h"

#include "TColumnItem.h"

#include <stdexcept>
#include <string>

namespace jq {

TColumns::TColumns(TVRGrid* grid) : grid_(grid) {}

TColumns::~TColumns() = default;

TColumnItem* TColumns::Add()
{
    items_.push_back(std::make_unique<TColumnItem>(this));
    return items_.back().get();
}

TColumnItem* TColumns::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return items_[index].get();
}

TColumnItem* TColumns::Find(int index) const
{
    return index >= 0 && index < Count() ? items_[index].get() : nullptr;
}

int TColumns::IndexOf(const TColumnItem* item) const
{
    for (int i = 0; i < Count(); ++i)
        if (items_[i].get() == item)
            return i;
    return -1;
}

void TColumns::Clear()
{
    items_.clear();
}

void TColumns::Assign(const TColumns& source)
{
    // Assigning to itself would otherwise clear the very items it is about to copy.
    if (&source == this)
        return;
    items_.clear();
    for (const auto& item : source.items_)
        Add()->Assign(*item);
}

}  // namespace jq
