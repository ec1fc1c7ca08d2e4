#pragma once
// Picking elements of collections at random, on the runtime's generator (core/Random.h). Lists are any
// random-access container with size() and operator[] (std::vector, std::deque); linked lists are std::list;
// sequences are any range.
//
// Empty input, as each operation defines it: GetRandomElement logs an engine error and throws
// std::out_of_range; RandomElement, GetFirst and GetLast throw std::out_of_range; GetRandomAndRemove and the
// linked-list forms log an engine warning and return nothing; Shuffle does nothing.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <utility>

#include "core/OrvelLog.h"
#include "core/Random.h"

namespace Tarnwick::Common::Extensions {

namespace detail {
inline constexpr const char* kEmptyCollectionWarning = "Trying to get random from empty collection!";

inline void LogEngineError(const char* text) {
    Orvel::Utils::OrvelLog::Report(engine::LogKind::Error, text);
}
inline void LogEngineWarning(const char* text) {
    Orvel::Utils::OrvelLog::Report(engine::LogKind::Warning, text);
}
// An integer draw from `from` (inclusive) to `count` (exclusive).
inline std::size_t DrawIndex(std::size_t count, std::size_t from = 0) {
    return static_cast<std::size_t>(
        EngineRandom().Range(static_cast<std::int32_t>(from), static_cast<std::int32_t>(count)));
}
inline std::out_of_range EmptyError(const char* operation) {
    return std::out_of_range(std::string(operation) + ": the collection is empty");
}
}  // namespace detail

namespace IEnumerableExtension {
// A uniformly chosen element: the sequence is counted, then walked to a drawn position.
template <std::ranges::input_range Sequence>
std::ranges::range_value_t<Sequence> GetRandomElement(Sequence&& sequence) {
    std::size_t count = 0;
    for (auto it = std::ranges::begin(sequence); it != std::ranges::end(sequence); ++it)
        ++count;
    if (count == 0) {
        detail::LogEngineError("Couldn't get random element. Source IEnumerable is empty.");
        throw detail::EmptyError("GetRandomElement");
    }
    std::size_t n = detail::DrawIndex(count);
    for (auto&& item : sequence) {
        if (n-- == 0)
            return item;
    }
    // Only a sequence that yields fewer elements on its second pass gets here.
    detail::LogEngineError("Couldn't get random element. Reason = unknown.");
    throw std::runtime_error("GetRandomElement: the sequence ended before the drawn element");
}
}  // namespace IEnumerableExtension

namespace IListExtension {
template <class List>
decltype(auto) RandomElement(List& list) {
    if (list.size() == 0)
        throw detail::EmptyError("RandomElement");
    return list[detail::DrawIndex(list.size())];
}

// A uniformly chosen element, removed from the list (the others keep their order).
template <class List>
std::optional<typename List::value_type> GetRandomAndRemove(List& list) {
    if (list.size() == 0) {
        detail::LogEngineWarning(detail::kEmptyCollectionWarning);
        return std::nullopt;
    }
    const std::size_t index = detail::DrawIndex(list.size());
    typename List::value_type item = std::move(list[index]);
    list.erase(std::next(list.begin(), static_cast<std::ptrdiff_t>(index)));
    return item;
}

// For each index i from 0 to count - 2, swaps element i with a drawn element of [i, count).
template <class List>
void Shuffle(List& list) {
    using std::swap;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const std::size_t j = detail::DrawIndex(count, i);
        swap(list[i], list[j]);
    }
}

template <class List>
decltype(auto) GetFirst(List& list) {
    if (list.size() == 0)
        throw detail::EmptyError("GetFirst");
    return list[0];
}
template <class List>
decltype(auto) GetLast(List& list) {
    if (list.size() == 0)
        throw detail::EmptyError("GetLast");
    return list[list.size() - 1];
}
}  // namespace IListExtension

namespace ILinkedListExtension {
namespace detail {
// The node a drawn number of steps from the front; end() (after the warning) should the walk end early.
template <class T, class Alloc>
typename std::list<T, Alloc>::iterator DrawNode(std::list<T, Alloc>& list) {
    std::size_t n = Extensions::detail::DrawIndex(list.size());
    auto it = list.begin();
    while (n > 0 && it != list.end()) {
        ++it;
        --n;
    }
    if (it == list.end())
        Extensions::detail::LogEngineWarning("Couldn't get random element.'");
    return it;
}
}  // namespace detail

template <class T, class Alloc>
std::optional<T> RandomElement(std::list<T, Alloc>& list) {
    if (list.empty()) {
        Extensions::detail::LogEngineWarning(Extensions::detail::kEmptyCollectionWarning);
        return std::nullopt;
    }
    auto it = detail::DrawNode(list);
    if (it == list.end())
        return std::nullopt;
    return *it;
}

template <class T, class Alloc>
std::optional<T> GetRandomAndRemove(std::list<T, Alloc>& list) {
    if (list.empty()) {
        Extensions::detail::LogEngineWarning(Extensions::detail::kEmptyCollectionWarning);
        return std::nullopt;
    }
    auto it = detail::DrawNode(list);
    if (it == list.end())
        return std::nullopt;
    T item = std::move(*it);
    list.erase(it);
    return item;
}
}  // namespace ILinkedListExtension

}  // namespace Tarnwick::Common::Extensions
