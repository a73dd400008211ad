/*
 * Tests the child list of TTree through Probe, a node with an id and an optional log of destroyed
 * ids. Most tests build a small tree with AddProbes, change it by an insert, a deletion, a move or
 * a copy, and then compare the ids left in order. Where ownership matters they compare the log
 * too, which shows what was destroyed and in which order. Probes write to the log from their
 * destructor, so it has to outlive them and is declared first. The last tests cover the growth of
 * the list.
 */
#include "TTree.h"

#include <gtest/gtest.h>

#include <vector>

using namespace jq;

namespace {

// A node that logs its id when destroyed.
struct Probe : TTree {
    explicit Probe(int id = 0, std::vector<int>* log = nullptr) : id(id), log(log) {}
    // Copies the log pointer along with the id, so a copy of a logging probe reports its own
    // destruction as well.
    Probe(const Probe&) = default;
    ~Probe() override
    {
        if (log)
            log->push_back(id);
    }
    // Lets a copied tree hold Probes again, which the cast in IdAt needs. The caller owns the new
    // node.
    TTree* Clone() const override { return new Probe(*this); }
    int id;
    std::vector<int>* log;
};

// The index must name an existing child and that child must be a Probe; neither is checked here.
int IdAt(const TTree& node, int32_t index)
{
    return static_cast<const Probe*>(node.Child(index))->id;
}

std::vector<int> Ids(const TTree& node)
{
    std::vector<int> ids;
    for (int32_t i = 0; i < node.Count(); ++i)
        ids.push_back(IdAt(node, i));
    return ids;
}

// Ids start at 1, so the child at index i has the id i + 1.
void AddProbes(TTree& node, int count, std::vector<int>* log = nullptr)
{
    for (int i = 1; i <= count; ++i)
        node.Add(std::make_unique<Probe>(i, log));
}

}  // namespace

TEST(Tree, NewNodeAndFirstChild)
{
    Probe root;
    EXPECT_EQ(root.Count(), 0);
    EXPECT_EQ(root.Child(0), nullptr);
    // The list is made with the first child, which is why a new node and one whose children were
    // deleted can differ.
    EXPECT_FALSE(root.HasChildList());
    TTree* child = root.Add(std::make_unique<Probe>(1));
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(root.Child(0), child);
    EXPECT_EQ(child->Parent(), &root);
    EXPECT_EQ(root.Child(-1), nullptr);
    EXPECT_EQ(root.Child(1), nullptr);
}

TEST(Tree, InsertClampsTheIndex)
{
    // With three children, -5 is taken as 0 and 6 as 3, the end. Neither is refused.
    struct Case {
        int32_t index;
        std::vector<int> expected;
    } cases[] = {
        {-5, {9, 1, 2, 3}}, {0, {9, 1, 2, 3}}, {1, {1, 9, 2, 3}}, {3, {1, 2, 3, 9}}, {6, {1, 2, 3, 9}},
    };
    for (const auto& c : cases) {
        Probe root;
        AddProbes(root, 3);
        EXPECT_EQ(root.Insert(std::make_unique<Probe>(9), c.index)->Parent(), &root);
        EXPECT_EQ(Ids(root), c.expected) << "index " << c.index;
    }
}

TEST(Tree, AdmitsNeitherNullNorCycles)
{
    Probe root;
    TTree* child = root.Add(std::make_unique<Probe>(1));
    Probe other;
    // A parent owns its children, so a node placed below itself or its own descendant would form a
    // ring with no owner outside it. Admits just answers the question, which is why a probe on the
    // stack can be passed.
    EXPECT_FALSE(root.Admits(nullptr));
    EXPECT_FALSE(root.Admits(&root));
    EXPECT_FALSE(child->Admits(&root)) << "an ancestor";
    EXPECT_TRUE(child->Admits(&other));
    EXPECT_EQ(root.Insert(nullptr, 0), nullptr);
    EXPECT_EQ(root.Count(), 1);
    EXPECT_EQ(child->Count(), 0);
}

TEST(Tree, InsertAllTakesAllOrNone)
{
    std::vector<int> log;
    Probe root;
    AddProbes(root, 2, &log);
    std::vector<std::unique_ptr<Probe>> refused;
    refused.push_back(std::make_unique<Probe>(7, &log));
    // The null comes second, so the lot has to be checked before its first node is moved.
    // Otherwise 7 would already be in the tree when the null is found.
    refused.push_back(nullptr);
    EXPECT_FALSE(root.InsertAll(refused, 1));
    EXPECT_EQ(Ids(root), (std::vector<int>{1, 2}));
    ASSERT_NE(refused[0], nullptr) << "a refused lot stays the caller's";
    EXPECT_TRUE(log.empty());

    std::vector<std::unique_ptr<Probe>> taken;
    taken.push_back(std::make_unique<Probe>(8, &log));
    taken.push_back(std::make_unique<Probe>(9, &log));
    EXPECT_TRUE(root.InsertAll(taken, 1));
    EXPECT_EQ(Ids(root), (std::vector<int>{1, 8, 9, 2}));
    EXPECT_EQ(root.Child(2)->Parent(), &root);
    // A lot that is accepted leaves null pointers behind: the nodes now belong to the tree and
    // none was destroyed on the way.
    EXPECT_EQ(taken[0], nullptr);
    EXPECT_EQ(taken[1], nullptr);
    EXPECT_TRUE(log.empty());
}

TEST(Tree, DeleteOutsideTheChildrenChangesNothing)
{
    Probe empty;
    empty.Delete(0);
    empty.Delete(-1);
    EXPECT_EQ(empty.Count(), 0);
    Probe root;
    AddProbes(root, 3);
    root.Delete(3);
    root.Delete(-1);
    EXPECT_EQ(Ids(root), (std::vector<int>{1, 2, 3}));
    // Indexes close up after each deletion: index 1 removes id 2, and deleting index 0 twice then
    // removes 1 and 3.
    root.Delete(1);
    EXPECT_EQ(Ids(root), (std::vector<int>{1, 3}));
    root.Delete(0);
    root.Delete(0);
    EXPECT_EQ(root.Count(), 0);
    EXPECT_TRUE(root.HasChildList()) << "a single deletion keeps the empty list";
}

TEST(Tree, DeleteRangeClampsAndReleasesTheList)
{
    // Both ends are inclusive, so 1..2 removes the ids 2 and 3. The range -3..1000 is cut to the
    // four children, and removing them all gives up the list too. With 2..1 the range is empty and
    // nothing changes.
    struct Case {
        int32_t first, last;
        std::vector<int> expected;
        bool hasList;
    } cases[] = {
        {-3, 1000, {}, false},
        {2, 1, {1, 2, 3, 4}, true},
        {1, 2, {1, 4}, true},
        {2, -1, {1, 2}, true},  // a negative last runs to the end
    };
    for (const auto& c : cases) {
        std::vector<int> log;
        Probe root;
        AddProbes(root, 4, &log);
        root.DeleteRange(c.first, c.last);
        EXPECT_EQ(Ids(root), c.expected) << c.first << ".." << c.last;
        EXPECT_EQ(root.HasChildList(), c.hasList) << c.first << ".." << c.last;
        // What was destroyed and what is left must add up to the four children, so no removed node
        // is leaked or destroyed twice.
        EXPECT_EQ(log.size() + c.expected.size(), 4u);
    }
    Probe bare;
    bare.DeleteRange(0, 5);
    EXPECT_FALSE(bare.HasChildList());
}

TEST(Tree, PositionsAndWalks)
{
    Probe root;
    AddProbes(root, 3);
    TTree* third = root.Child(2);
    TTree* grandchild = third->Add(std::make_unique<Probe>(31));
    TTree* deep = grandchild->Add(std::make_unique<Probe>(311));

    // A node without a parent reports index 0 as well, so 0 alone doesn't show that it is a first
    // child.
    EXPECT_EQ(root.IndexInParent(), 0);
    EXPECT_EQ(third->IndexInParent(), 2);
    EXPECT_EQ(root.Depth(), 0);
    EXPECT_EQ(root.Child(0)->Depth(), 1);
    EXPECT_EQ(deep->Depth(), 3);

    EXPECT_EQ(root.PreviousSibling(), nullptr);
    EXPECT_EQ(root.Child(0)->PreviousSibling(), nullptr);
    EXPECT_EQ(third->PreviousSibling(), root.Child(1));

    // A node counts as its own descendant. The relation runs downwards from the object to the
    // argument, so deep does not contain third.
    EXPECT_TRUE(root.IsDescendant(&root));
    EXPECT_TRUE(root.IsDescendant(deep));
    EXPECT_TRUE(third->IsDescendant(deep));
    EXPECT_FALSE(deep->IsDescendant(third));
    EXPECT_FALSE(root.Child(0)->IsDescendant(deep));
}

TEST(Tree, CopyIsDeepAndNamesTheSourceParent)
{
    Probe root;
    AddProbes(root, 2);
    TTree* source = root.Child(1);
    source->Add(std::make_unique<Probe>(21));
    source->Add(std::make_unique<Probe>(22));

    // The copy takes over the parent pointer, but the parent's list doesn't hold it, so its index
    // is -1 and the parent never deletes it. The children are new nodes whose parent is the copy.
    Probe copy(*static_cast<Probe*>(source));
    EXPECT_EQ(copy.Parent(), &root);
    EXPECT_EQ(copy.IndexInParent(), -1) << "the parent does not list a copy";
    EXPECT_EQ(Ids(copy), (std::vector<int>{21, 22}));
    EXPECT_NE(copy.Child(0), source->Child(0));
    EXPECT_EQ(copy.Child(0)->Parent(), &copy);

    // A list that exists but is empty must stay so in a copy and not turn into no list at all.
    Probe emptyList;
    emptyList.Add(std::make_unique<Probe>(1));
    emptyList.Delete(0);
    Probe emptyCopy(emptyList);
    EXPECT_TRUE(emptyCopy.HasChildList());
    EXPECT_EQ(emptyCopy.Count(), 0);
}

TEST(Tree, DestroysChildrenFromTheLast)
{
    std::vector<int> log;
    {
        // The inner block ends the root's life, so the destructor has written the log before it is
        // compared. Clear, tested after it, must use the same order.
        Probe root;
        AddProbes(root, 3, &log);
    }
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
    log.clear();
    Probe root;
    AddProbes(root, 3, &log);
    root.Clear();
    EXPECT_EQ(log, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(root.HasChildList());
}

TEST(Tree, InsertChildrenMovesThem)
{
    std::vector<int> log;
    {
        Probe target;
        AddProbes(target, 2);
        // Held by a plain pointer, as InsertChildren takes the children and not the source. The
        // test deletes the source itself, at a point where the log can show that 7 and 8 are still
        // alive.
        auto* source = new Probe(100, &log);
        source->Add(std::make_unique<Probe>(7, &log));
        source->Add(std::make_unique<Probe>(8, &log));
        target.InsertChildren(source, 1);
        EXPECT_EQ(Ids(target), (std::vector<int>{1, 7, 8, 2}));
        EXPECT_EQ(target.Child(1)->Parent(), &target);
        EXPECT_EQ(source->Count(), 0) << "the source gives its children up";
        delete source;
        EXPECT_EQ(log, (std::vector<int>{100})) << "destroying the source spares the moved children";

        target.InsertChildren(&target, 0);  // onto itself: nothing
        target.Child(1)->Add(std::make_unique<Probe>(70));
        target.Child(1)->InsertChildren(&target, 0);  // an ancestor: nothing
        EXPECT_EQ(target.Count(), 4);
        EXPECT_EQ(target.Child(1)->Count(), 1);
    }
    // When the block ends the target destroys its children from the last, so 8 comes before 7. The
    // probes 1, 2 and 70 have no log.
    EXPECT_EQ(log, (std::vector<int>{100, 8, 7})) << "each moved child destroyed once";
}

TEST(Tree, GrowthRuleKeepsRoomForFiveMore)
{
    Probe root;
    AddProbes(root, 12);
    // 12 children and room for five more make 17; one more child makes 18.
    EXPECT_GE(root.Capacity(), 17u);
    root.Add(std::make_unique<Probe>(13));
    EXPECT_GE(root.Capacity(), 18u);
}

// Appending row by row reallocates the list a logarithmic number of times,
// so a table of any size fills in linear time.
TEST(Tree, ListGrowsGeometrically)
{
    Probe root;
    int growths = 0;
    std::size_t capacity = root.Capacity();
    for (int i = 0; i < 100000; ++i) {
        root.Add(std::make_unique<Probe>(i));
        // A changed capacity is the sign that the list was reallocated. Below ten the steps are
        // not checked, from ten on each must at least double.
        if (root.Capacity() != capacity) {
            if (root.Count() >= 10)
                EXPECT_GE(root.Capacity(), root.Count() + 5u) << i;
            if (capacity >= 10)
                EXPECT_GE(root.Capacity(), 2 * capacity) << i;
            capacity = root.Capacity();
            ++growths;
        }
    }
    // From 10 it takes 14 doublings to pass 100,000, as 10 × 2^14 = 163,840. The limit of 25
    // leaves room for the small steps at the start.
    EXPECT_LE(growths, 25);
    root.Reserve(200000);
    EXPECT_GE(root.Capacity(), 200000u);
    EXPECT_EQ(root.Count(), 100000);
}

// A range leaves in one move: what is outside it keeps its order.
TEST(Tree, DeleteRangeKeepsTheRest)
{
    // The ranges lie at the front, in the middle and at the end of six children. For example, 1..3
    // removes 2, 3 and 4, and the rest must close up as 1, 5, 6.
    struct Case {
        int first, last;
        std::vector<int> left;
    } cases[] = {
        {1, 3, {1, 5, 6}},     {0, 0, {2, 3, 4, 5, 6}},    {4, -1, {1, 2, 3, 4}},
        {-2, 1, {3, 4, 5, 6}}, {3, 2, {1, 2, 3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        Probe root;
        AddProbes(root, 6);
        root.DeleteRange(c.first, c.last);
        std::vector<int> left;
        for (int i = 0; i < root.Count(); ++i)
            left.push_back(static_cast<Probe*>(root.Child(i))->id);
        EXPECT_EQ(left, c.left) << c.first << ".." << c.last;
    }
}
