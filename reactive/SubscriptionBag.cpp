#include "reactive/SubscriptionBag.h"

#include <exception>

namespace rx {

void SubscriptionBag::Add(Disposable subscription) {
    if (_disposed) {
        subscription.Dispose();
        return;
    }
    // Keep the bag from growing without bound when owners add short-lived waits over and over.
    if (_items.size() >= 16 && _items.size() == _items.capacity())
        std::erase_if(_items, [](const Disposable& d) { return d.IsDisposed(); });
    _items.push_back(std::move(subscription));
}

void SubscriptionBag::Clear() {
    auto items = std::move(_items);
    _items.clear();
    // Every handle is disposed even if one of them throws; the first error goes on to the caller.
    std::exception_ptr first;
    for (auto& item : items) {
        try {
            item.Dispose();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

void SubscriptionBag::Dispose() {
    _disposed = true;
    Clear();
}

}  // namespace rx
