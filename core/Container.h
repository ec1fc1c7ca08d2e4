#pragma once
// The registry through which managers find each other: at most one contract per concrete type, resolved by
// type. Registration serves every waiting ResolveAsync and open ResolveStream of a matching type inside the
// Register call itself; withdrawal (disposing the registration handle) publishes nothing.
//
// Type identity is std::type_index of the contract's dynamic type; "is a T or derives from T" for contracts
// arriving later is a dynamic cast. Streams and handles refer to the container's state weakly: once the
// container is gone they find nothing and deliver nothing.
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>

#include "core/Contract.h"
#include "core/TypeName.h"
#include "reactive/Disposable.h"
#include "reactive/EventStream.h"
#include "reactive/Subject.h"

namespace Tarnwick::Common {

class Container final {
public:
    using ContractPtr = std::shared_ptr<Contract<>>;

    Container() : _state(std::make_shared<State>()) {}
    ~Container() { Dispose(); }
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Throws std::invalid_argument for an absent contract and std::logic_error (invalid operation) when its
    // type, or this very object, is registered already; nothing changes then.
    rx::Disposable Register(ContractPtr contract);

    // The contract registered under exactly T, or null. Never waits.
    template <class T>
    std::shared_ptr<T> Resolve() const {
        auto it = _state->contracts.find(std::type_index(typeid(T)));
        return it == _state->contracts.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

    // Cold: per subscription, the contract under exactly T at once, else the first later contract that is a
    // T; then completion. No time limit.
    template <class T>
    rx::Observable<std::shared_ptr<T>> ResolveAsync() const {
        std::weak_ptr<State> weak = _state;
        return rx::Observable<std::shared_ptr<T>>([weak](rx::Observer<std::shared_ptr<T>> observer) {
            auto state = weak.lock();
            if (!state)
                return rx::Disposable{};
            if (auto present = Lookup<T>(*state)) {
                observer.Next(present);
                observer.Completed();
                return rx::Disposable{};
            }
            struct Wait {
                bool delivered = false;
                bool disposed = false;  // the subscriber may dispose inside its own onNext
                rx::Disposable upstream;
            };
            auto wait = std::make_shared<Wait>();
            wait->upstream = state->newContract.Subscribe([observer, wait](const ContractPtr& c) {
                if (wait->delivered || wait->disposed)
                    return;
                auto typed = std::dynamic_pointer_cast<T>(c);
                if (!typed)
                    return;
                wait->delivered = true;
                wait->upstream.Dispose();
                observer.Next(typed);
                if (!wait->disposed)
                    observer.Completed();
            });
            return rx::Disposable::FromAction([wait] {
                wait->disposed = true;
                wait->upstream.Dispose();
            });
        });
    }

    // Per subscription: the contract under exactly T at once (if any), then every later contract that is a
    // T, re-registrations included. Never completes.
    template <class T>
    rx::Observable<std::shared_ptr<T>> ResolveStream() const {
        std::weak_ptr<State> weak = _state;
        return rx::Observable<std::shared_ptr<T>>([weak](rx::Observer<std::shared_ptr<T>> observer) {
            auto state = weak.lock();
            if (!state)
                return rx::Disposable{};
            if (auto present = Lookup<T>(*state))
                observer.Next(present);
            return state->newContract.Subscribe([observer](const ContractPtr& c) {
                if (auto typed = std::dynamic_pointer_cast<T>(c))
                    observer.Next(typed);
            });
        });
    }

    // Removes every entry; handles stay valid but find nothing; open streams are not told.
    void Dispose() { _state->contracts.clear(); }

    std::size_t Count() const { return _state->contracts.size(); }

private:
    struct State {
        std::unordered_map<std::type_index, ContractPtr> contracts;
        rx::Subject<ContractPtr> newContract;  // never completes
    };

    template <class T>
    static std::shared_ptr<T> Lookup(const State& state) {
        auto it = state.contracts.find(std::type_index(typeid(T)));
        return it == state.contracts.end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

    std::shared_ptr<State> _state;
};

}  // namespace Tarnwick::Common
