#pragma once
// Document notices: the document tells whoever shows a table that the table
// is about to leave the tree and be freed, so that nobody keeps pointing
// at it. Deleting rows, changing a row's kind, undo and loading all go
// through the document's one removal path, which sends the notice. It also
// tells when its figures were worked out again, so that a view the main
// window does not refresh shows them too, and after every edit what the
// edit changed, so that whoever shows the job refreshes just that.

#include <cstdint>
#include <memory>
#include <vector>

namespace jq {

class TNodeBase;

// What an edit changed, from the least to the most a view has to redo.
enum class TEditScope : uint8_t {
    None,     // nothing: the edit was refused or changed nothing
    Text,     // texts or marks only, no figure: the views are redrawn
    Rows,     // figures of the notice's rows: they and the tables above them
    Moved,    // rows put into or taken out of tables (the document noted
              // which): those tables and their branches of the tree
    Figures,  // the job's own figures (tax, retention): the whole job
    Tree,     // the job as a whole: every view is built again
};

struct TEditNotice {
    TEditScope scope = TEditScope::None;
    // For Rows: the rows whose own figures changed, all standing in the
    // tree when the notice comes.
    std::vector<TNodeBase*> rows;
};

class TDocumentObserver {
public:
    virtual ~TDocumentObserver() = default;
    // Called just before row leaves the tree; tables are the row itself
    // when it is a table and every table below it (empty for a plain row).
    virtual void RowLeaving(TNodeBase* row, const std::vector<TNodeBase*>& tables) = 0;
    // Called once as the document itself goes (another job opened, the
    // program closing), while its rows still stand.
    virtual void DocumentGoing() {}
    // Called after every recomputation, whole or of the changed rows: the
    // figures of some rows may have changed.
    virtual void FiguresChanged() {}
    // Called after every edit made through the document's editing
    // interface (never with TEditScope::None).
    virtual void Edited(const TEditNotice& notice) { (void)notice; }
};

using TObserverList = std::vector<TDocumentObserver*>;

// Holds an observer on a document's list until it goes; whichever of the
// document and the observer goes first, nothing dangles.
class TObserverSubscription {
public:
    TObserverSubscription() = default;
    TObserverSubscription(std::weak_ptr<TObserverList> list, TDocumentObserver* observer);
    TObserverSubscription(TObserverSubscription&& other) noexcept;
    TObserverSubscription& operator=(TObserverSubscription&& other) noexcept;
    TObserverSubscription(const TObserverSubscription&) = delete;
    TObserverSubscription& operator=(const TObserverSubscription&) = delete;
    ~TObserverSubscription();

    void Reset();

private:
    std::weak_ptr<TObserverList> list_;
    TDocumentObserver* observer_ = nullptr;
};

}  // namespace jq
