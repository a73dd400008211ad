#pragma once
// The grid's collection of column items, one per grid column.

#include <memory>
#include <vector>

namespace jq {

class TColumnItem;
class TVRGrid;

class TColumns {
public:
    explicit TColumns(TVRGrid* grid);
    TColumns(const TColumns&) = delete;
    TColumns& operator=(const TColumns&) = delete;
    ~TColumns();

    TVRGrid* GetOwner() const { return grid_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TColumnItem* Add();
    // Throws std::out_of_range for an index outside 0..Count-1.
    TColumnItem* GetItem(int index) const;
    // The item of a column, or null when the column has none.
    TColumnItem* Find(int index) const;
    int IndexOf(const TColumnItem* item) const;
    void Clear();
    // Replaces the items by new ones with the display settings of source's.
    void Assign(const TColumns& source);

private:
    TVRGrid* grid_;
    std::vector<std::unique_ptr<TColumnItem>> items_;
};

}  // namespace jq
