#include "TTree.h"

#include <algorithm>
#include <iterator>

namespace jq {

namespace {
// Lists of 10 or more children keep room for 5 more, so a sheet that grows
// row by row does not reallocate on every insertion. The room grows with the
// list (at least doubling), so appending stays linear in a table of any size.
constexpr std::size_t kGrowthThreshold = 10;
constexpr std::size_t kGrowthStep = 5;
}  // namespace

TTree::TTree(const TTree& source) : parent_(source.parent_)
{
    if (!source.children_)
        return;
    EnsureList();
    for (const auto& child : *source.children_) {
        if (TTree* copy = child->Clone())
            Add(std::unique_ptr<TTree>(copy));
    }
}

TTree::~TTree()
{
    DestroyChildren();
}

void TTree::DestroyChildren()
{
    if (!children_)
        return;
    // Last child first; each is off the list before it is destroyed.
    while (!children_->empty()) {
        std::unique_ptr<TTree> child = std::move(children_->back());
        children_->pop_back();
    }
    children_.reset();
}

bool TTree::IsDescendant(const TTree* node) const
{
    if (node == this)
        return true;
    if (!children_)
        return false;
    for (const auto& child : *children_) {
        if (child.get() == node)
            return true;
        if (child->Count() > 0 && child->IsDescendant(node))
            return true;
    }
    return false;
}

bool TTree::IsSelfOrAncestor(const TTree* node) const
{
    for (const TTree* n = this; n; n = n->parent_)
        if (n == node)
            return true;
    return false;
}

TTree* TTree::Insert(std::unique_ptr<TTree> child, int32_t index)
{
    if (!Admits(child.get()))
        return nullptr;
    TTree* placed = child.get();
    std::vector<std::unique_ptr<TTree>> one;
    one.push_back(std::move(child));
    Place(one, index);
    return placed;
}

void TTree::Place(std::vector<std::unique_ptr<TTree>>& nodes, int32_t index)
{
    if (nodes.empty())
        return;
    EnsureList();
    const auto count = static_cast<int32_t>(children_->size());
    index = std::clamp(index, 0, count);
    for (auto& node : nodes)
        node->parent_ = this;
    children_->insert(children_->begin() + index, std::make_move_iterator(nodes.begin()),
                      std::make_move_iterator(nodes.end()));
    Grow();
}

void TTree::InsertChildren(TTree* source, int32_t index)
{
    if (!source || source->Count() == 0 || IsSelfOrAncestor(source))
        return;
    // The children move: the source gives up its list without destroying them,
    // so exactly one parent owns each of them afterwards.
    std::unique_ptr<PTreeVector> moved = std::move(source->children_);
    Place(*moved, index);
}

TTree* TTree::Add(std::unique_ptr<TTree> child)
{
    return Insert(std::move(child), Count());
}

void TTree::Delete(int32_t index)
{
    if (!children_ || index < 0 || index >= Count())
        return;
    std::unique_ptr<TTree> child = std::move((*children_)[index]);
    children_->erase(children_->begin() + index);
    child.reset();
    Grow();
}

void TTree::DeleteRange(int32_t first, int32_t last)
{
    if (!children_)
        return;
    const int32_t count = Count();
    if (first < 0)
        first = 0;
    // A negative last compares as a huge unsigned value: up to the end.
    if (static_cast<uint32_t>(last) >= static_cast<uint32_t>(count))
        last = count - 1;
    if (first > last)
        return;
    // Last child first, each off the list before it is destroyed (a child's
    // destructor may look at its parent), then the range closes in one move.
    for (int32_t i = last; i >= first; --i)
        std::unique_ptr<TTree>(std::move((*children_)[i])).reset();
    children_->erase(children_->begin() + first, children_->begin() + last + 1);
    if (children_->empty())
        children_.reset();
    else
        Grow();
}

void TTree::Clear()
{
    DestroyChildren();
}

TTree* TTree::Child(int32_t index) const
{
    if (!children_ || index < 0 || index >= Count())
        return nullptr;
    return (*children_)[index].get();
}

int32_t TTree::IndexInParent() const
{
    if (!parent_)
        return 0;
    if (!parent_->children_)
        return -1;
    const PTreeVector& list = *parent_->children_;
    auto it = std::find_if(list.begin(), list.end(), [this](const auto& child) { return child.get() == this; });
    return it == list.end() ? -1 : static_cast<int32_t>(it - list.begin());
}

int32_t TTree::Depth() const
{
    int32_t depth = 0;
    for (const TTree* n = parent_; n; n = n->parent_)
        ++depth;
    return depth;
}

TTree* TTree::PreviousSibling() const
{
    if (!parent_)
        return nullptr;
    const int32_t index = IndexInParent();
    return index < 1 ? nullptr : parent_->Child(index - 1);
}

void TTree::EnsureList()
{
    if (!children_)
        children_ = std::make_unique<PTreeVector>();
}

void TTree::Grow()
{
    if (!children_)
        return;
    const std::size_t count = children_->size();
    const std::size_t capacity = children_->capacity();
    if (count >= kGrowthThreshold && capacity < count + kGrowthStep)
        children_->reserve(std::max(count + kGrowthStep, capacity * 2));
}

void TTree::Reserve(std::size_t count)
{
    EnsureList();
    // With the room the growth rule keeps, so that filling the list to count
    // does not double it.
    children_->reserve(count + kGrowthStep);
}

}  // namespace jq
