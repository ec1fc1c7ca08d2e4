#pragma once
// The static front of the systems catalogue: each call works on SystemsContainer::Instance(). When there is
// no instance (the application is shutting down) the switches do nothing and the waits complete at once.
//
//   ESystems::EnableSystemsWithTag("Gameplay");
//   co_await ESystems::SystemsWithTagInitialization("Gameplay");
#include <string>
#include <string_view>

#include "entities/SystemsContainer.h"
#include "reactive/Task.h"

namespace RxECS::Core {

class ESystems {
public:
    ESystems() = delete;

    static void DisableSystemsWithTag(std::string_view tag) {
        if (auto* systems = SystemsContainer::Instance())
            systems->DisableSystemsWithTag(tag);
    }
    static void EnableSystemsWithTag(std::string_view tag) {
        if (auto* systems = SystemsContainer::Instance())
            systems->EnableSystemsWithTag(tag);
    }
    static void DisableAllRegisteredSystems() {
        if (auto* systems = SystemsContainer::Instance())
            systems->DisableAllRegisteredSystems();
    }
    static void EnableAllRegisteredSystems() {
        if (auto* systems = SystemsContainer::Instance())
            systems->EnableAllRegisteredSystems();
    }

    template <class T>
    static rx::Task<> SystemInitialization() {
        if (auto* systems = SystemsContainer::Instance())
            return systems->SystemInitializationAwaiter<T>();
        return Completed();
    }
    static rx::Task<> SystemsWithTagInitialization(std::string tag) {
        if (auto* systems = SystemsContainer::Instance())
            return systems->SystemsWithTagInitializationAwaiter(std::move(tag));
        return Completed();
    }
    static rx::Task<> AllSystemsInitialization() {
        if (auto* systems = SystemsContainer::Instance())
            return systems->AllSystemsInitializationAwaiter();
        return Completed();
    }

private:
    static rx::Task<> Completed() { co_return; }
};

}  // namespace RxECS::Core
