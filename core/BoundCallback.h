#pragma once
// A callback with an identity: the receiver object and the operation it calls, so that the same callback can
// be recognised when it is added again or removed (as a delegate of a method is), and a label naming the
// operation ("Orvel.HyperCasualTemplate.Managers.MGame.OnLoadingFinished") for diagnostics, since a C++
// callable has no name.
//
//   auto cb = BoundCallback<float>::Of<&MySystem::Tick>(system, "Tick");
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/TypeInfo.h"

namespace Orvel::Common {

namespace detail {
template <auto Method>
inline constexpr char kOperationTag = 0;
}  // namespace detail

template <class... Args>
struct BoundCallback {
    const void* receiver = nullptr;
    const void* operation = nullptr;
    std::string label;
    std::function<void(Args...)> fn;

    bool SameAs(const BoundCallback& other) const {
        return receiver == other.receiver && operation == other.operation;
    }

    template <auto Method, class C>
    static BoundCallback Of(C& receiver, std::string_view operationName) {
        return {&receiver, &detail::kOperationTag<Method>,
                engine::TypeNameOf<C>() + "." + std::string(operationName),
                [&receiver](Args... args) { (receiver.*Method)(args...); }};
    }
    // A callable that is not a method: its identity is (receiver, operation) as given.
    static BoundCallback Custom(const void* receiver, const void* operation, std::string label,
                                std::function<void(Args...)> fn) {
        return {receiver, operation, std::move(label), std::move(fn)};
    }
};

}  // namespace Orvel::Common
