#pragma once
// Waiting for a manager's contract inside a task:
//
//   _config = co_await AwaitContract<CConfig>(App::Common());
//   _gui = co_await AwaitContract<Orvel::Gui::CGUI>(Modules::All());
//
// The first contract in the container that is a T, whenever it is registered (no time limit); fails like
// rx::FirstValue when the container goes away without one. Found by argument-dependent lookup, so callers in
// any namespace can write it unqualified.
#include <memory>

#include "core/Container.h"
#include "reactive/Awaitables.h"

namespace Tarnwick::Common {

template <class T>
auto AwaitContract(const Container& container) {
    return rx::FirstValue(container.ResolveAsync<T>());
}

}  // namespace Tarnwick::Common
