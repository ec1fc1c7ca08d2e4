#pragma once
// The library's own small helpers (it stands on the engine and the reactive layer alone):
//
//   co_await TimeSpanExtension::GetAwaiter(std::chrono::milliseconds(500));   // a one-shot game-time timer
//   IEnumerableExtension::ForEach(entities, [](Entity* e) { ... });
//   IEnumerableExtension::GetRandomElement(entities);   // empty: engine error, std::out_of_range
//   IEnumerableExtension::ContainsAllItems(source, target);   // every element of target is in source
//   IEnumerableExtension::ContainsAnyItems(source, target);   // some element of target is in source
//
// The two Contains forms decide whether an entity suits a system; both scan linearly, which beats hashing
// for the handful of component types a system names.
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <ranges>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "reactive/Awaitables.h"

namespace RxECS::Core {

namespace TimeSpanExtension {
// Resumes in the first later frame whose game clock has reached the duration (a zero or one-tick duration:
// the next frame); allocation-free (a scheduler ticket).
template <class Rep, class Period>
auto GetAwaiter(std::chrono::duration<Rep, Period> timeSpan) {
    return rx::Delay(std::chrono::duration<double>(timeSpan).count());
}
}  // namespace TimeSpanExtension

namespace IEnumerableExtension {

template <class Sequence, class Action>
void ForEach(Sequence&& sequence, Action&& action) {
    for (auto&& item : sequence)
        action(item);
}

// A uniformly chosen element, drawn on the runtime's generator.
template <std::ranges::input_range Sequence>
std::ranges::range_value_t<Sequence> GetRandomElement(Sequence&& sequence) {
    const auto count = static_cast<std::size_t>(std::ranges::distance(sequence));
    if (count == 0) {
        engine::Runtime::Current().Log().Error("Couldn't get random element. Source IEnumerable is empty.");
        throw std::out_of_range("GetRandomElement: the collection is empty");
    }
    const auto drawn = static_cast<std::size_t>(
        engine::Runtime::Current().Random().Range(0, static_cast<std::int32_t>(count)));
    return *std::ranges::next(std::ranges::begin(sequence), static_cast<std::ptrdiff_t>(drawn));
}

// True for an empty target.
template <class Source, class Target>
bool ContainsAllItems(const Source& source, const Target& target) {
    for (const auto& item : target) {
        if (std::find(std::begin(source), std::end(source), item) == std::end(source))
            return false;
    }
    return true;
}

// False for an empty target.
template <class Source, class Target>
bool ContainsAnyItems(const Source& source, const Target& target) {
    for (const auto& item : target) {
        if (std::find(std::begin(source), std::end(source), item) != std::end(source))
            return true;
    }
    return false;
}

}  // namespace IEnumerableExtension

}  // namespace RxECS::Core
