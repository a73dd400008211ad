/*
 * Ties an observer's place on a list to a movable handle, which takes it off when reset,
 * overwritten or destroyed.
 */
#include "DocumentObserver.h"

#include <algorithm>

namespace jq {

// Only records the pair; nothing is put on the list here.
TObserverSubscription::TObserverSubscription(std::weak_ptr<TObserverList> list, TDocumentObserver* observer)
    : list_(std::move(list)), observer_(observer)
{
}

TObserverSubscription::TObserverSubscription(TObserverSubscription&& other) noexcept
    : list_(std::move(other.list_)), observer_(other.observer_)
{
    other.observer_ = nullptr;
}

TObserverSubscription& TObserverSubscription::operator=(TObserverSubscription&& other) noexcept
{
    if (this != &other) {
        Reset();
        list_ = std::move(other.list_);
        observer_ = other.observer_;
        other.observer_ = nullptr;
    }
    return *this;
}

TObserverSubscription::~TObserverSubscription()
{
    Reset();
}

void TObserverSubscription::Reset()
{
    // With the list already gone there is nothing to remove; otherwise every entry equal to
    // observer_ goes, duplicates too.
    if (const std::shared_ptr<TObserverList> list = list_.lock())
        list->erase(std::remove(list->begin(), list->end(), observer_), list->end());
    list_.reset();
    observer_ = nullptr;
}

}  // namespace jq
