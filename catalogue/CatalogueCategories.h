#pragma once
// The catalogue's two-level category tree and its edits: the root's children
// are the first-level categories, theirs the second-level ones. The tree is
// read from the category table and the categories the records carry, and
// changed by the editing commands (which change the records that carry a
// category at the same time). Another program may change the same table
// meanwhile: saving writes only what changed here since the tree was read,
// onto what the table holds by then.

#include <QString>
#include <memory>
#include <vector>

#include "CatalogueDatabase.h"
#include "TTree.h"

namespace jq {

class TStringTree : public TTree {
public:
    explicit TStringTree(QString text = {}) : Text(std::move(text)) {}
    TStringTree(const TStringTree& source) : TTree(source), Text(source.Text) {}

    const char* ClassName() const override { return "TStringTree"; }
    TTree* Clone() const override { return new TStringTree(*this); }

    TStringTree* ParentTree() const { return static_cast<TStringTree*>(Parent()); }
    TStringTree* ChildTree(int32_t index) const { return static_cast<TStringTree*>(Child(index)); }
    // The child of that text (case-sensitive), or null.
    TStringTree* FindChild(const QString& text) const;
    // That child, added last when there is none.
    TStringTree* FindOrAdd(const QString& text);
    // 0 the root, 1 a first-level category, 2 a second-level one.
    int Level() const { return Depth(); }

    QString Text;
};

class CatalogueCategories {
public:
    explicit CatalogueCategories(CatalogueDatabase& db) : db_(db) {}

    TStringTree& Root() { return root_; }
    const TStringTree& Root() const { return root_; }

    // Reads the tree afresh: the categories of the category table, then
    // those the records carry. A row with an empty second level stands for
    // a first-level category alone. False when the file could not be read.
    bool Load();
    // Adds the categories the records carry; false when they could not be read.
    bool AddRecordCategories();
    // The category table's rows for the tree: one per second-level category,
    // and one with an empty second level for a first-level category that has
    // none, so it is not lost.
    std::vector<CategoryPair> Rows() const;
    // Whether the tree differs from the one read.
    bool HasChanges() const { return Rows() != loadedRows_; }
    // Writes what changed here, in one transaction, onto the table as it is
    // now, and reads the tree afresh from the result (so nodes held before
    // are gone). Without changes nothing is written or read.
    bool Save();
    // The rows to write: mine (the tree now) with what another program did
    // since the table read as `read` and the tree as `base`: rows it added
    // to `now` join after their first level (or last), rows it removed go,
    // unless this tree added them again.
    static std::vector<CategoryPair> Merge(const std::vector<CategoryPair>& read, const std::vector<CategoryPair>& base,
                                           const std::vector<CategoryPair>& mine, const std::vector<CategoryPair>& now);
    // The category of that level (0 the root) and texts, or null.
    TStringTree* Find(int level, const CategoryPair& pair);

    // "新規分類" and the next number, skipping names the siblings have.
    QString NewName(const TStringTree* siblings);

    // A new category right before the first- or second-level category.
    TStringTree* InsertBefore(TStringTree* category);
    // A new category last under the root or a first-level category.
    TStringTree* AppendChild(TStringTree* parent);
    // Renames the category and its records. A sibling already bearing the
    // name merges into it (its sub-categories join). Gives the renamed
    // category, or null when refused (nothing changed).
    TStringTree* Rename(TStringTree* category, const QString& text);
    // Deletes the category with its sub-categories and every record of them.
    bool Delete(TStringTree* category);
    // Moves a first-level category, with its sub-categories, right before
    // another; gives it in its new place. Records keep their texts.
    TStringTree* MoveFirstLevel(TStringTree* category, TStringTree* target);
    // Moves a second-level category last into a first-level category, or
    // right before a second-level category; one of the same name there
    // merges with it. Its records follow to the new first level. Gives the
    // moved category, or null when refused.
    TStringTree* MoveSecondLevel(TStringTree* category, TStringTree* target);
    // Puts the record into the category (a first-level one empties its
    // second level); false for the root or a failed post.
    bool MoveRecordTo(int64_t id, const TStringTree* category);

    // The pair a category's records carry (second level empty for a
    // first-level category).
    static CategoryPair PairOf(const TStringTree* category);

private:
    CatalogueDatabase& db_;
    TStringTree root_;
    int newNameCounter_ = 1;
    // The table and the tree as last read, what Save measures changes by.
    std::vector<CategoryPair> readRows_;
    std::vector<CategoryPair> loadedRows_;
};

}  // namespace jq
