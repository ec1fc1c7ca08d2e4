#pragma once
// The screens' waits for their contracts: the first contract of that type in App::Common() or
// Modules::All(), whenever it is registered (no time limit).
#include <memory>

#include "core/App.h"
#include "core/Modules.h"
#include "reactive/Awaitables.h"
#include "reactive/Task.h"

namespace Orvel::HyperCasualTemplate::Screens {

template <class T>
rx::Task<std::shared_ptr<T>> AwaitCommon() {
    co_return co_await rx::FirstValue(App::Common().ResolveAsync<T>());
}

template <class T>
rx::Task<std::shared_ptr<T>> AwaitModule() {
    co_return co_await rx::FirstValue(Tarnwick::Common::Modules::Modules::All().ResolveAsync<T>());
}

}  // namespace Orvel::HyperCasualTemplate::Screens
