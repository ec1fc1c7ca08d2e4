/*
 * Holds the catalogue of systems as a list of type and handle pairs, and builds switching and
 * waiting on top of it. Systems enter and leave it from their own Awake and OnDestroyed. Switching
 * and group waits work on a Snapshot of live handles, so the catalogue may change while handlers
 * run or a wait is suspended. The waits look once, give a missing system one tick to appear, then
 * look again.
 */
#include "entities/SystemsContainer.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "entities/Extensions.h"
#include "entities/TypeNames.h"
#include "reactive/Awaitables.h"

namespace RxECS::Core {

namespace {
// The one-tick timer the waits take when nothing matches yet.
constexpr std::chrono::nanoseconds kOneTick(100);

// Temporaries with destructors are kept out of co_await expressions (named locals instead): GCC 12 may
// destroy such a temporary twice.
bool IsInitializedOrGone(const engine::Handle<OnEntitySystem>& system) {
    // An empty handle counts as finished; otherwise a system destroyed before initialising would
    // hold its waiter forever.
    return !system || system->Initialized().Value();
}
rx::Task<> AwaitInitialized(engine::Handle<OnEntitySystem> system) {
    if (IsInitializedOrGone(system))
        co_return;
    auto wait = rx::WaitUntil([system] { return IsInitializedOrGone(system); });
    co_await wait;
}
}  // namespace

// The first system of a type keeps its place; a later one is logged and left out, which keeps type
// lookups unambiguous.
void SystemsContainer::AddSystemToCatalog(OnEntitySystem* system, std::type_index systemType) {
    if (!system)
        throw std::invalid_argument("Value cannot be null. (Parameter 'system')");
    if (CheckIfSystemCataloged(systemType)) {
        GetRuntime().Log().Error(std::string("[SystemsContainer]: Couldn't add system to catalog ") +
                                 FullTypeName(systemType) + " -> " + std::string(system->GetObject().Name()) +
                                 "! " + "Another instance of this system is already added.");
        return;
    }
    _systemsCatalog.push_back({systemType, system});
}

void SystemsContainer::RemoveSystemFromCatalog(std::type_index systemType) {
    std::erase_if(_systemsCatalog, [&](const CatalogEntry& entry) { return entry.type == systemType; });
}

bool SystemsContainer::CheckIfSystemCataloged(std::type_index systemType) const {
    return std::any_of(_systemsCatalog.begin(), _systemsCatalog.end(),
                       [&](const CatalogEntry& entry) { return entry.type == systemType; });
}

// Null means either no entry for the type or an entry whose system is gone, so it can differ from
// CheckIfSystemCataloged, which looks at the type alone.
OnEntitySystem* SystemsContainer::CatalogedSystem(std::type_index systemType) const {
    for (const auto& entry : _systemsCatalog) {
        if (entry.type == systemType)
            return entry.system.Get();
    }
    return nullptr;
}

// A null tag pointer selects every live system.
SystemsContainer::Systems SystemsContainer::Snapshot(const std::string_view* tag) const {
    Systems out;
    for (const auto& entry : _systemsCatalog) {
        OnEntitySystem* system = entry.system.Get();
        if (!system)
            continue;
        if (tag && std::find(system->Tags().begin(), system->Tags().end(), *tag) == system->Tags().end())
            continue;
        out.push_back(entry.system);
    }
    return out;
}

void SystemsContainer::SwitchSystems(const std::string_view* tag, bool enabled) {
    for (const auto& system : Snapshot(tag)) {
        // Tested again for each system, since SetEnabled on an earlier one can run code that
        // destroys a later one.
        if (system)
            system->SetEnabled(enabled);
    }
}

void SystemsContainer::DisableSystemsWithTag(std::string_view tag) {
    SwitchSystems(&tag, false);
}
void SystemsContainer::EnableSystemsWithTag(std::string_view tag) {
    SwitchSystems(&tag, true);
}
void SystemsContainer::DisableAllRegisteredSystems() {
    SwitchSystems(nullptr, false);
}
void SystemsContainer::EnableAllRegisteredSystems() {
    SwitchSystems(nullptr, true);
}

rx::Task<> SystemsContainer::AwaitSystem(std::type_index type, std::string fullName) {
    if (!CheckIfSystemCataloged(type))
        co_await TimeSpanExtension::GetAwaiter(kOneTick);
    // Looked up afresh after the possible tick, as the system may have been catalogued in the
    // meantime.
    if (OnEntitySystem* system = CatalogedSystem(type)) {
        rx::Task<> wait = AwaitInitialized(engine::Handle<OnEntitySystem>(system));
        co_await wait;
    } else {
        GetRuntime().Log().Error("System " + fullName + " is not cataloged.");
    }
}

rx::Task<> SystemsContainer::AwaitSystems(std::optional<std::string> tag) {
    // The view points into the coroutine's own copy of the tag, so it stays valid across the waits
    // below.
    const std::string_view tagView = tag ? std::string_view(*tag) : std::string_view();
    const std::string_view* filter = tag ? &tagView : nullptr;
    if (Snapshot(filter).empty())
        co_await TimeSpanExtension::GetAwaiter(kOneTick);
    // The list is fixed here: systems catalogued later are not waited for.
    const Systems systems = Snapshot(filter);
    // Waiting one after another still ends only when all are done, and those already initialised
    // pass at once. A system disabled before it finished holds the wait until it is enabled again
    // and initialises, or is destroyed.
    for (const auto& system : systems) {
        rx::Task<> wait = AwaitInitialized(system);
        co_await wait;
    }
}

rx::Task<> SystemsContainer::SystemsWithTagInitializationAwaiter(std::string tag) {
    return AwaitSystems(std::move(tag)).BindTo(Lifetime());
}

rx::Task<> SystemsContainer::AllSystemsInitializationAwaiter() {
    return AwaitSystems(std::nullopt).BindTo(Lifetime());
}

}  // namespace RxECS::Core
