/*
 * Keeps an in-memory two-level category tree in step with the database. Load builds it from the
 * category table's rows and the pairs found in records, and remembers both the rows and the
 * resulting tree. Renames, deletions and moves between first levels change the records at once,
 * before the tree, so a refusal leaves the tree as it was. The category table waits for Save,
 * which merges and loads again. Node pointers do not survive Load, and a moved node is replaced by
 * a clone.
 */
#include "CatalogueCategories.h"

#include <algorithm>
#include <set>
#include <utility>

namespace jq {

namespace {

using PairSet = std::set<std::pair<QString, QString>>;

PairSet SetOf(const std::vector<CategoryPair>& rows)
{
    PairSet set;
    for (const CategoryPair& row : rows)
        set.emplace(row.type1, row.type2);
    return set;
}

bool Holds(const PairSet& set, const CategoryPair& row)
{
    return set.count({row.type1, row.type2}) > 0;
}

}  // namespace

TStringTree* TStringTree::FindChild(const QString& text) const
{
    for (int32_t i = 0; i < Count(); ++i) {
        if (ChildTree(i)->Text == text)
            return ChildTree(i);
    }
    return nullptr;
}

TStringTree* TStringTree::FindOrAdd(const QString& text)
{
    if (TStringTree* found = FindChild(text))
        return found;
    return static_cast<TStringTree*>(Add(std::make_unique<TStringTree>(text)));
}

bool CatalogueCategories::Load()
{
    while (root_.Count() > 0)
        root_.Delete(root_.Count() - 1);
    bool read = false;
    readRows_ = db_.CategoryRows(&read);
    for (const CategoryPair& row : readRows_) {
        TStringTree* first = root_.FindOrAdd(row.type1);
        if (!row.type2.isEmpty())
            first->FindOrAdd(row.type2);
    }
    // The records are not asked when the table could not be read. loadedRows_ is taken after their
    // categories joined, so a category found only in records does not count as a change.
    read = read && AddRecordCategories();
    loadedRows_ = Rows();
    return read;
}

bool CatalogueCategories::AddRecordCategories()
{
    bool read = false;
    // A record without a second level gives a child with an empty text here, while Load adds none
    // for such a table row. Rows yields the same pair for both.
    for (const CategoryPair& pair : db_.RecordCategories(&read))
        root_.FindOrAdd(pair.type1)->FindOrAdd(pair.type2);
    return read;
}

std::vector<CategoryPair> CatalogueCategories::Rows() const
{
    std::vector<CategoryPair> rows;
    for (int32_t i = 0; i < root_.Count(); ++i) {
        const TStringTree* first = root_.ChildTree(i);
        if (first->Count() == 0)
            rows.push_back({first->Text, QString()});
        for (int32_t j = 0; j < first->Count(); ++j)
            rows.push_back({first->Text, first->ChildTree(j)->Text});
    }
    return rows;
}

bool CatalogueCategories::Save()
{
    if (!HasChanges())
        return true;
    const std::vector<CategoryPair> mine = Rows();
    // The merge runs inside the database's write transaction, on rows read under its lock, so no
    // other program's change slips in between. The reload makes the result the new point of
    // comparison.
    const bool written = db_.ChangeCategoryRows(
        [&](const std::vector<CategoryPair>& now) { return Merge(readRows_, loadedRows_, mine, now); });
    return written && Load();
}

// Takes this tree's rows in order, then weaves in the additions made elsewhere. With read and base
// A/x, A/y, mine A/x, A/z and now A/y, A/w: A/x was removed elsewhere and goes, A/z is new here
// and stays, A/y was dropped here and goes, A/w joins after A/z. The result is A/z, A/w.
std::vector<CategoryPair> CatalogueCategories::Merge(const std::vector<CategoryPair>& read,
                                                     const std::vector<CategoryPair>& base,
                                                     const std::vector<CategoryPair>& mine,
                                                     const std::vector<CategoryPair>& now)
{
    const PairSet wasRead = SetOf(read), wasBase = SetOf(base), isNow = SetOf(now);
    std::vector<CategoryPair> merged;
    PairSet taken;
    for (const CategoryPair& row : mine) {
        // A row in base but not in read came from the records, so its absence from the table now
        // is no sign that another program removed it.
        const bool removedElsewhere = Holds(wasBase, row) && Holds(wasRead, row) && !Holds(isNow, row);
        if (!removedElsewhere && taken.emplace(row.type1, row.type2).second)
            merged.push_back(row);
    }
    for (const CategoryPair& row : now) {
        // What was there when read is this tree's to keep or drop.
        if (Holds(wasRead, row) || Holds(wasBase, row) || !taken.emplace(row.type1, row.type2).second)
            continue;
        // The backward search finds the last row of that first level; base() of the reverse
        // iterator points just past it, where the new row belongs.
        const auto sameFirst = std::find_if(merged.rbegin(), merged.rend(),
                                            [&row](const CategoryPair& m) { return m.type1 == row.type1; });
        merged.insert(sameFirst == merged.rend() ? merged.end() : sameFirst.base(), row);
    }
    return merged;
}

TStringTree* CatalogueCategories::Find(int level, const CategoryPair& pair)
{
    if (level <= 0)
        return &root_;
    TStringTree* first = root_.FindChild(pair.type1);
    return level == 1 || !first ? first : first->FindChild(pair.type2);
}

// The counter does not go back, so a number once tried is not offered again. With 新規分類1 among the
// siblings and the counter at 1, the result is 新規分類2 and the counter stands at 3.
QString CatalogueCategories::NewName(const TStringTree* siblings)
{
    QString name;
    do
        name = QStringLiteral("新規分類") + QString::number(newNameCounter_++);
    while (siblings && siblings->FindChild(name));
    return name;
}

TStringTree* CatalogueCategories::InsertBefore(TStringTree* category)
{
    if (!category || category->Level() < 1)
        return nullptr;
    TStringTree* parent = category->ParentTree();
    const QString name = NewName(parent);
    return static_cast<TStringTree*>(parent->Insert(std::make_unique<TStringTree>(name), category->IndexInParent()));
}

TStringTree* CatalogueCategories::AppendChild(TStringTree* parent)
{
    if (!parent || parent->Level() > 1)
        return nullptr;
    return parent->FindOrAdd(NewName(parent));
}

CategoryPair CatalogueCategories::PairOf(const TStringTree* category)
{
    if (!category || category->Level() == 0)
        return {};
    if (category->Level() == 1)
        return {category->Text, QString()};
    return {category->ParentTree()->Text, category->Text};
}

TStringTree* CatalogueCategories::Rename(TStringTree* category, const QString& text)
{
    if (!category || category->Level() < 1)
        return nullptr;
    // A first-level category needs a name: records without one would show
    // under no category.
    if (category->Level() == 1 && text.isEmpty())
        return nullptr;
    if (text == category->Text)
        return category;
    // Only a negative count is a failure: a category without records gives 0 and is still renamed
    // in the tree.
    const int changed = category->Level() == 1
                            ? db_.RenameFirstLevel(category->Text, text)
                            : db_.RenameSecondLevel(category->ParentTree()->Text, category->Text, text);
    if (changed < 0)
        return nullptr;
    TStringTree* parent = category->ParentTree();
    if (TStringTree* twin = parent->FindChild(text)) {
        // The twin's sub-categories join the renamed one; same names merge.
        while (twin->Count() > 0) {
            TStringTree* sub = twin->ChildTree(0);
            if (!category->FindChild(sub->Text))
                category->Add(std::unique_ptr<TTree>(sub->Clone()));
            // The first child goes in each round, cloned or not, which is what ends the loop.
            twin->Delete(0);
        }
        parent->Delete(twin->IndexInParent());
    }
    category->Text = text;
    return category;
}

bool CatalogueCategories::Delete(TStringTree* category)
{
    if (!category || category->Level() < 1)
        return false;
    const CategoryPair pair = PairOf(category);
    // nullopt takes the records of all second levels, while an empty type2 would take just those
    // without one.
    const int removed = category->Level() == 1 ? db_.DeleteCategory(pair.type1, std::nullopt)
                                               : db_.DeleteCategory(pair.type1, pair.type2);
    if (removed < 0)
        return false;
    category->ParentTree()->Delete(category->IndexInParent());
    return true;
}

TStringTree* CatalogueCategories::MoveFirstLevel(TStringTree* category, TStringTree* target)
{
    if (!category || !target || category == target || category->Level() != 1 || target->Level() != 1)
        return nullptr;
    std::unique_ptr<TTree> moved(category->Clone());
    // The target's index is read after this removal, since that shifts the nodes behind it. Moving
    // A before C in A, B, C leaves C at 1, and inserting there gives B, A, C.
    root_.Delete(category->IndexInParent());
    return static_cast<TStringTree*>(root_.Insert(std::move(moved), target->IndexInParent()));
}

TStringTree* CatalogueCategories::MoveSecondLevel(TStringTree* category, TStringTree* target)
{
    if (!category || !target || category->Level() != 2 || target->Level() < 1)
        return nullptr;
    if (category == target)
        return category;
    TStringTree* from = category->ParentTree();
    TStringTree* to = target->Level() == 1 ? target : target->ParentTree();
    // Within one first level only the order changes, which the records do not carry, so the
    // database is not asked.
    if (to->Text != from->Text && db_.MoveSecondLevel(from->Text, category->Text, to->Text) < 0)
        return nullptr;
    TStringTree* twin = to->FindChild(category->Text);
    if (twin && twin != category) {
        // Its records now carry the twin's texts: the two are one.
        from->Delete(category->IndexInParent());
        return twin;
    }
    std::unique_ptr<TTree> moved(category->Clone());
    from->Delete(category->IndexInParent());
    // Read after the removal, as in MoveFirstLevel; a first-level target means the end of its
    // children.
    const int32_t index = target->Level() == 1 ? to->Count() : target->IndexInParent();
    return static_cast<TStringTree*>(to->Insert(std::move(moved), index));
}

bool CatalogueCategories::MoveRecordTo(int64_t id, const TStringTree* category)
{
    if (!category || category->Level() < 1)
        return false;
    std::optional<CatalogueRecord> record = db_.Record(id);
    if (!record)
        return false;
    const CategoryPair pair = PairOf(category);
    record->type1 = pair.type1;
    record->type2 = pair.type2;
    return db_.UpdateRecord(*record);
}

}  // namespace jq
