#pragma once
// Document notices: the document tells whoever shows a table that the table
// is about to leave the tree and be freed, so that nobody keeps pointing
// at it. Deleting rows, changing a row's kind, undo and loading all go
// through the document's one removal path, which sends the notice. It also
// tells when its figures were worked out again, so that a view the main
// window does not refresh shows them too.

#include <memory>
#include <vector>

namespace jq {

class TNodeBase;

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
