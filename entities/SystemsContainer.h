#pragma once
// The process-wide catalogue of systems (one per runtime, made by Singleton<T>): one system per class, in
// the order they were catalogued. It switches systems on and off by tag (exact, case-sensitive) or all
// together, and lets code wait until a system, the systems with a tag, or all systems have initialised.
//
// A second system of a catalogued class is refused with "[SystemsContainer]: Couldn't add system to catalog
// <type> -> <object>! Another instance of this system is already added." (it still runs). Removing is by
// class: destroying either of two systems of one class takes the class out of the catalogue.
//
// The waits: when nothing matches yet they first wait one one-tick timer (so a system created in the same
// frame can be catalogued), then wait for each matching system's Initialized in catalogue order. Awaiting a
// class that is still not catalogued then logs "System <type> is not cataloged." and completes. A system
// destroyed while awaited ends its part of the wait. The waits end with the container.
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "entities/OnEntitySystem.h"
#include "entities/Singleton.h"
#include "reactive/Task.h"

namespace RxECS::Core {

class SystemsContainer final : public Singleton<SystemsContainer> {
    ENGINE_TYPE(SystemsContainer, engine::Component)

public:
    // Throws std::invalid_argument for a null system.
    void AddSystemToCatalog(OnEntitySystem* system, std::type_index systemType);
    void RemoveSystemFromCatalog(std::type_index systemType);
    bool CheckIfSystemCataloged(std::type_index systemType) const;
    // The catalogued system of that class, or null.
    OnEntitySystem* CatalogedSystem(std::type_index systemType) const;
    std::size_t CatalogSize() const { return _systemsCatalog.size(); }

    void DisableSystemsWithTag(std::string_view tag);
    void EnableSystemsWithTag(std::string_view tag);
    void DisableAllRegisteredSystems();
    void EnableAllRegisteredSystems();

    template <class T>
    rx::Task<> SystemInitializationAwaiter() {
        static_assert(std::is_base_of_v<OnEntitySystem, T>, "SystemInitializationAwaiter<T>: T is a system");
        return AwaitSystem(typeid(T), engine::TypeNameOf<T>()).BindTo(Lifetime());
    }
    rx::Task<> SystemsWithTagInitializationAwaiter(std::string tag);
    rx::Task<> AllSystemsInitializationAwaiter();

private:
    struct CatalogEntry {
        std::type_index type;
        engine::Handle<OnEntitySystem> system;
    };
    using Systems = std::vector<engine::Handle<OnEntitySystem>>;

    // The catalogued systems (all of them, or those with the tag), in catalogue order.
    Systems Snapshot(const std::string_view* tag) const;
    void SwitchSystems(const std::string_view* tag, bool enabled);
    rx::Task<> AwaitSystem(std::type_index type, std::string fullName);
    rx::Task<> AwaitSystems(std::optional<std::string> tag);

    std::vector<CatalogEntry> _systemsCatalog;
};

}  // namespace RxECS::Core
