#pragma once
// Infos: data components that register themselves by type once their own preparation (OnInfoEnable) has
// completed, and unregister when disabled. The framework owns the engine's lifecycle handlers: BaseInfo<T>
// seals them (final), and a concrete info that declares a frame update or physics step handler does not
// compile ("[BaseInfo]: Prohibited method declared!"). A concrete info overrides only OnInfoEnable and
// OnCreate.
//
//   class LevelInfo final : public BaseInfo<LevelInfo> { ENGINE_TYPE(LevelInfo, engine::Component) ... };
#include "engine/core/Component.h"
#include "infosystems/Infos.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

namespace Tarnwick::Common::InfoSystems {

namespace InfoImplementation {

// The type-independent core (`BaseInfoCore<>`).
template <>
class BaseInfoCore<void> : public engine::Component {
public:
    // Every subscription the info makes for its enabled period; cleared on disable.
    rx::SubscriptionBag LifetimeDisposables;
};

template <class T>
class BaseInfoCore : public BaseInfoCore<void> {
public:
    // The live list of registered infos of type T.
    static SystemImplementation::InfoListView<T> GetAllInfos() {
        auto* infos = SystemImplementation::Infos::Instance();
        if (!infos) {
            static const SystemImplementation::InfoList kEmpty;
            return SystemImplementation::InfoListView<T>(kEmpty);
        }
        return SystemImplementation::InfoListView<T>(infos->GetInfosOfType(typeid(T)));
    }

    void Awake() override {
        infos = SystemImplementation::Infos::Instance();
        OnCreate();
    }
    void Start() override {}
    void OnEnabled() override {
        auto preparation = OnInfoEnable();
        preparation.BindTo(Lifetime());
        LifetimeDisposables.Add(preparation.OnCompleted([this] {
            if (auto* registry = infos.Get())
                registry->AddInfo<T>(static_cast<T*>(this), _nodeInContainer);
        }));
        preparation.Forget(engine::TypeNameOf<T>() + ".OnInfoEnable");
    }
    void OnDisabled() override {
        LifetimeDisposables.Clear();
        if (auto* registry = infos.Get())
            registry->RemoveInfo<T>(static_cast<T*>(this), _nodeInContainer);
    }
    void OnDestroyed() override {}

    // The info's preparation; completes at once unless overridden.
    virtual rx::Task<> OnInfoEnable() { co_return; }
    virtual void OnCreate() {}

    bool IsRegistered() const { return _nodeInContainer.has_value(); }

protected:
    engine::Handle<SystemImplementation::Infos> infos;
    SystemImplementation::InfoNode _nodeInContainer;
};

}  // namespace InfoImplementation

template <class T = void>
class BaseInfo : public InfoImplementation::BaseInfoCore<T> {
public:
    BaseInfo() {
        static_assert(
            !engine::detail::DeclaresUpdate<T>() && !engine::detail::DeclaresFixedUpdate<T>(),
            "[BaseInfo]: Prohibited method declared! An info must not declare Update or FixedUpdate");
    }
    void Awake() final { InfoImplementation::BaseInfoCore<T>::Awake(); }
    void Start() final {}
    void OnEnabled() final { InfoImplementation::BaseInfoCore<T>::OnEnabled(); }
    void OnDisabled() final { InfoImplementation::BaseInfoCore<T>::OnDisabled(); }
    void OnDestroyed() final {}
};

// `BaseInfo<>`: a component with a lifetime bag that never registers.
template <>
class BaseInfo<void> : public InfoImplementation::BaseInfoCore<> {};

}  // namespace Tarnwick::Common::InfoSystems
