#pragma once
// What a system class declares about itself: the component types an entity must have enabled and those it
// must not, its tags, the systems it needs and its execution order. A system overrides DeclareAttributes and
// chains the calls; each may be called any number of times and every call is applied (duplicates count
// once), except SystemExecutionOrder, which takes one value:
//
//   void DeclareAttributes(SystemAttributes& attributes) const override {
//       attributes.OnEntitiesWithComponents<Position, Velocity>()
//           .OnEntitiesWithoutComponents<Frozen>()
//           .SystemTags("Movement", "Gameplay")
//           .RequireAnotherSystems<SInput>()
//           .SystemExecutionOrder(10);
//   }
//
// The types are checked when the class is compiled (components must be entity components, required systems
// must be systems); the rest is checked when the system registers itself in its creation step (see
// OnEntitySystem.h), where each problem is reported naming the class.
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace RxECS::Core {

template <class T>
class EntityComponent;
class OnEntitySystem;

class SystemAttributes {
public:
    template <class... Ts>
    SystemAttributes& OnEntitiesWithComponents() {
        static_assert((std::is_base_of_v<EntityComponent<void>, Ts> && ...),
                      "OnEntitiesWithComponents names entity component types");
        (RequiredComponents.emplace_back(typeid(Ts)), ...);
        return *this;
    }
    template <class... Ts>
    SystemAttributes& OnEntitiesWithoutComponents() {
        static_assert((std::is_base_of_v<EntityComponent<void>, Ts> && ...),
                      "OnEntitiesWithoutComponents names entity component types");
        (ExcludedComponents.emplace_back(typeid(Ts)), ...);
        return *this;
    }
    template <class... Strings>
    SystemAttributes& SystemTags(const Strings&... tags) {
        (Tags.emplace_back(std::string_view(tags)), ...);
        return *this;
    }
    template <class... Ts>
    SystemAttributes& RequireAnotherSystems() {
        static_assert((std::is_base_of_v<OnEntitySystem, Ts> && ...),
                      "RequireAnotherSystems names system types");
        (RequiredSystems.emplace_back(typeid(Ts)), ...);
        return *this;
    }
    SystemAttributes& SystemExecutionOrder(int order) {
        ExecutionOrders.push_back(order);
        return *this;
    }

    // Everything declared, in declaration order, duplicates included (the system removes them).
    std::vector<std::type_index> RequiredComponents;
    std::vector<std::type_index> ExcludedComponents;
    std::vector<std::string> Tags;
    std::vector<std::type_index> RequiredSystems;
    std::vector<int> ExecutionOrders;
};

}  // namespace RxECS::Core
