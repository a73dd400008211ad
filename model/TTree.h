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
    using PTreeVector = std::vector<TTree*>;

    TTree() = default;
    // Deep copy: the copy names the source's parent (it is not in that
    // parent's list until inserted) and holds clones of the source's children.
    TTree(const TTree& source);
    TTree& operator=(const TTree&) = delete;
    virtual ~TTree();

    virtual const char* ClassName() const { return "TTree"; }
    virtual bool IsDescendant(const TTree* node) const;
    // Takes ownership of child. A negative index counts as 0; an index at or
    // past the end appends. A null child, or this node or one of its
    // ancestors, is refused with null (the caller keeps it).
    virtual TTree* Insert(TTree* child, int32_t index);
    // Moves the source's children here (the source is left without them);
    // does nothing when the source is this node or one of its ancestors.
    virtual void InsertChildren(TTree* source, int32_t index);
    // Takes ownership of the children, in their order, at index (clamped as
    // Insert does) with one move of the nodes below. All or none: a null,
    // this node or one of its ancestors refuses the lot (the caller keeps
    // them).
    bool InsertAll(const std::vector<TTree*>& children, int32_t index);
    virtual TTree* Add(TTree* child);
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
    void DestroyChildren();
    bool IsSelfOrAncestor(const TTree* node) const;

    TTree* parent_ = nullptr;
    std::unique_ptr<PTreeVector> children_;
};

}  // namespace jq
