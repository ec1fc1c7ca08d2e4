#pragma once
// A collection of subscriptions disposed together. Clear() disposes everything and keeps the bag usable
// (a component clears its bag when it is disabled); Dispose() ends it for good: anything added afterwards is
// disposed at once. Destroying a bag disposes what it holds: the bag is how an owner says "these end with
// me". A handle disposed while it sits in the bag is harmless (disposing twice does nothing).
#include <cstddef>
#include <vector>

#include "reactive/Disposable.h"

namespace rx {

class SubscriptionBag {
public:
    SubscriptionBag() = default;
    // An error thrown by a disposal during destruction cannot propagate; it is dropped after every handle
    // has been disposed.
    ~SubscriptionBag() {
        try {
            Dispose();
        } catch (...) {
        }
    }
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;

    void Add(Disposable subscription);
    SubscriptionBag& operator+=(Disposable subscription) {
        Add(std::move(subscription));
        return *this;
    }
    // Disposes everything added so far, in the order added. Handles added by those disposals are kept.
    void Clear();
    void Dispose();
    bool IsDisposed() const { return _disposed; }
    std::size_t Count() const { return _items.size(); }

private:
    std::vector<Disposable> _items;
    bool _disposed = false;
};

}  // namespace rx
