#pragma once
// An ordered tree node that owns its children: the base of every row of the
// cost tree and of the catalogue's category tree.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace jq {

class TTree {
public:
    using PTreeVector = std::vector<std::unique_ptr<TTree>>;

    TTree() = default;
    // Deep copy: the copy names the source's parent (it is not in that
    // parent's list until inserted) and holds clones of the source's children.
    TTree(const TTree& source);
    TTree& operator=(const TTree&) = delete;
    virtual ~TTree();

    virtual const char* ClassName() const { return "TTree"; }
    virtual bool IsDescendant(const TTree* node) const;
    // Whether child may go below this node: not null, and neither this node
    // nor one of its ancestors (it would own itself and never be freed).
    bool Admits(const TTree* child) const { return child && !IsSelfOrAncestor(child); }
    // Takes child at index. A negative index counts as 0; an index at or
    // past the end appends. A child Admits refuses is dropped with null; a
    // caller that wants it back asks Admits first.
    virtual TTree* Insert(std::unique_ptr<TTree> child, int32_t index);
    // Moves the source's children here (the source is left without them);
    // does nothing when the source is this node or one of its ancestors.
    virtual void InsertChildren(TTree* source, int32_t index);
    // Takes the children, in their order, at index (clamped as Insert does)
    // with one move of the nodes below, leaving null behind in the vector.
    // All or none: when Admits refuses one, none moves and the vector stays
    // the caller's as it was.
    template <class Node>
    bool InsertAll(std::vector<std::unique_ptr<Node>>& children, int32_t index)
    {
        for (const auto& child : children)
            if (!Admits(child.get()))
                return false;
        std::vector<std::unique_ptr<TTree>> moved;
        moved.reserve(children.size());
        for (auto& child : children)
            moved.push_back(std::move(child));
        Place(moved, index);
        return true;
    }
    virtual TTree* Add(std::unique_ptr<TTree> child);
    virtual void Delete(int32_t index);
    virtual void DeleteRange(int32_t first, int32_t last);
    virtual void Clear();
    // Deep copy made by the class's copy constructor; null for TTree itself.
    virtual TTree* Clone() const { return nullptr; }

    TTree* Parent() const { return parent_; }
    int32_t Count() const { return children_ ? static_cast<int32_t>(children_->size()) : 0; }
    TTree* Child(int32_t index) const;
    TTree* ChildAt(int32_t index) const { return Child(index); }
    int32_t IndexInParent() const;
    int32_t Depth() const;
    TTree* PreviousSibling() const;
    // Capacity of the child list (0 without one); kept for the growth rule.
    std::size_t Capacity() const { return children_ ? children_->capacity() : 0; }
    bool HasChildList() const { return children_ != nullptr; }
    // Room for count children, for a reader that knows how many follow.
    void Reserve(std::size_t count);

private:
    void EnsureList();
    void Grow();
    // Puts the nodes at index (clamped) in one move and adopts them.
    void Place(std::vector<std::unique_ptr<TTree>>& nodes, int32_t index);
    void DestroyChildren();
    bool IsSelfOrAncestor(const TTree* node) const;

    TTree* parent_ = nullptr;
    std::unique_ptr<PTreeVector> children_;
};

}  // namespace jq
