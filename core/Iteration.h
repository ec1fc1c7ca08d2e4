#pragma once
// Calling an action once per element of a collection, in the collection's order. An action that throws ends
// the loop (the exception reaches the caller). The list forms index the list afresh at every step and read
// its size before each step, so an action may append to the list (the new elements are visited too); the
// element reference handed to the action is valid until the action changes the list.
#include <cstddef>
#include <list>
#include <queue>

#include "reactive/ObservableCollection.h"

namespace Tarnwick::Common::Extensions {

namespace IListExtension {
// The element and its index, from 0.
template <class List, class Action>
void For(List& list, Action&& action) {
    for (std::size_t i = 0; i < list.size(); ++i)
        action(list[i], static_cast<int>(i));
}
// The element, by index from 0 to the size at each step.
template <class List, class Action>
void ForEach(List& list, Action&& action) {
    for (std::size_t i = 0; i < list.size(); ++i)
        action(list[i]);
}
}  // namespace IListExtension

namespace ILinkedListExtension {
// Front to back.
template <class T, class Alloc, class Action>
void ForEach(std::list<T, Alloc>& list, Action&& action) {
    for (T& item : list)
        action(item);
}
}  // namespace ILinkedListExtension

namespace IEnumerableExtension {
template <class Sequence, class Action>
void ForEach(Sequence&& sequence, Action&& action) {
    for (auto&& item : sequence)
        action(item);
}
}  // namespace IEnumerableExtension

namespace QueueExtension {
namespace detail {
// std::queue keeps its elements in the protected container `c`; reading it needs no copy of the queue.
template <class T, class Container>
const Container& Elements(const std::queue<T, Container>& queue) {
    struct Reader : std::queue<T, Container> {
        static const Container& Of(const std::queue<T, Container>& q) { return q.*&Reader::c; }
    };
    return Reader::Of(queue);
}
}  // namespace detail

// Front to back, leaving the queue as it is.
template <class T, class Container, class Action>
void ForEach(const std::queue<T, Container>& queue, Action&& action) {
    for (const T& item : detail::Elements(queue))
        action(item);
}
}  // namespace QueueExtension

namespace ReactiveCollectionExtensions {
// By index from 0 to the count at each step.
template <class T, class Action>
void ForEach(const rx::ObservableCollection<T>& collection, Action&& action) {
    for (std::size_t i = 0; i < collection.Count(); ++i)
        action(collection[i]);
}
// Every unordered pair (element i, element j) with i before j.
template <class T, class Action>
void ForEachPair(const rx::ObservableCollection<T>& collection, Action&& action) {
    for (std::size_t i = 0; i < collection.Count(); ++i) {
        for (std::size_t j = i + 1; j < collection.Count(); ++j)
            action(collection[i], collection[j]);
    }
}
}  // namespace ReactiveCollectionExtensions

namespace IntExtension {
// Each integer from 0 to count - 1 (nothing for a count of 0 or less).
template <class Action>
void Every(int count, Action&& action) {
    for (int i = 0; i < count; ++i)
        action(i);
}
}  // namespace IntExtension

}  // namespace Tarnwick::Common::Extensions
