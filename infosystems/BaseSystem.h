#pragma once
// Systems: components holding the logic for up to five info types. The framework tells a system about every
// registered info of its types (on each enable, and as they are registered and unregistered), hands it the
// live lists on each provider update it asks for with a marker interface, and keeps it silent until its own
// preparation (OnSystemEnable) has completed.
//
//   class SLevelState final : public BaseSystem<LevelInfo> {
//       ENGINE_TYPE(SLevelState, engine::Component)
//       void OnInfoRegistered(LevelInfo& info) override;
//   };
//
// The five arities are one variadic form; the per-type hooks OnInfoRegistered(Tk&) and OnInfoRemoved(Tk&)
// are overloads by type, so the declared types must be distinct. The engine handlers are sealed (final) in
// the bases; a concrete system that declares a frame update or physics step handler anyway is reported in
// its creation step with "[BaseSystem]: Prohibited method declared! BaseSystem = {0}; methodName = {1}".
//
// Preparation: each enable starts OnSystemEnable() anew (a preparation still running from an earlier enable
// is cancelled); a failure is reported as an unhandled error of "<type>.OnSystemEnable" and leaves the
// system uninitialised until the next enable. Waits made for infos during a preparation belong to the infos
// (their LifetimeDisposables), so they end when the info is disabled, not when the system is.
#include <typeindex>

#include "core/UpdateProvider.h"
#include "infosystems/BaseInfo.h"
#include "infosystems/Infos.h"
#include "reactive/Cancellation.h"
#include "reactive/ObservableProperty.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

namespace Tarnwick::Common::InfoSystems {

// Markers: a system implementing one is called by the update provider for that kind of update.
struct ISystemWithUpdate {
    virtual ~ISystemWithUpdate() = default;
};
struct ISystemWithFixedUpdate {
    virtual ~ISystemWithFixedUpdate() = default;
};
struct ISystemWithLateUpdate {
    virtual ~ISystemWithLateUpdate() = default;
};

namespace SystemImplementation {

template <class... Ts>
class BaseSystemCore;

// The type-independent core (`BaseSystemCore<>`).
template <>
class BaseSystemCore<> : public UpdatableBehaviour {
public:
    rx::SubscriptionBag LifetimeDisposables;

    void Awake() final;
    void OnEnabled() final;
    void Start() final {}
    void OnDisabled() final;
    void OnDestroyed() final { UpdatableBehaviour::OnDestroyed(); }

    void OnProviderUpdate(float dt) final {
        if (Initialized())
            DispatchUpdate(dt);
    }
    void OnProviderFixedUpdate() final {
        if (Initialized())
            DispatchFixedUpdate();
    }
    void OnProviderLateUpdate() final {
        if (Initialized())
            OnLateUpdate();
    }

protected:
    const rx::IReadOnlyProperty<bool>& InitializedProperty() const { return _initialized; }
    bool Initialized() const { return _initialized.Value(); }

    virtual rx::Task<> OnSystemEnable() { co_return; }
    virtual void OnCreate() {}
    virtual void OnSystemDisable() {}
    virtual void OnUpdate(float) {}
    virtual void OnFixedUpdate() {}
    virtual void OnLateUpdate() {}

    // Per arity: the type fields and registry, and the enable-time hand-over.
    virtual void SetUpTypes() {}
    virtual void HandOverInfos() {}
    virtual void DispatchUpdate(float dt) { OnUpdate(dt); }
    virtual void DispatchFixedUpdate() { OnFixedUpdate(); }

    // An info that exists at enable time (or is announced) reaches `deliver` now if initialised, else at the
    // first moment the system becomes initialised, through a wait kept in the info's own bag.
    template <class Deliver>
    void WhenInitialized(InfoImplementation::BaseInfoCore<>& info, Deliver deliver) {
        if (Initialized()) {
            deliver();
            return;
        }
        info.LifetimeDisposables.Add(_initialized.Where([](bool v) { return v; }).First().Subscribe(deliver));
    }

    bool _withUpdate = false;
    bool _withFixedUpdate = false;
    bool _withLateUpdate = false;

private:
    rx::Task<> Prepare(rx::CancellationToken token);

    rx::ObservableProperty<bool> _initialized{false};
    rx::CancellationSource _preparation;
};

template <class... Ts>
struct InfoHooks;
template <class T>
struct InfoHooks<T> {
    virtual ~InfoHooks() = default;
    virtual void OnInfoRegistered(T&) {}
    virtual void OnInfoRemoved(T&) {}
};
template <class T, class Next, class... Rest>
struct InfoHooks<T, Next, Rest...> : InfoHooks<Next, Rest...> {
    using InfoHooks<Next, Rest...>::OnInfoRegistered;
    using InfoHooks<Next, Rest...>::OnInfoRemoved;
    virtual void OnInfoRegistered(T&) {}
    virtual void OnInfoRemoved(T&) {}
};

template <class... Ts>
class BaseSystemCore : public BaseSystemCore<>, public InfoHooks<Ts...> {
    static_assert(sizeof...(Ts) >= 1 && sizeof...(Ts) <= 5, "a system declares one to five info types");

public:
    Infos* InfosContainer() const { return _infosContainer.Get(); }
    template <std::size_t K>
    std::type_index TypeAt() const {
        return std::type_index(typeid(std::tuple_element_t<K, std::tuple<Ts...>>));
    }
    template <class T>
    InfoListView<T> InfoListOf() const {
        static const InfoList kEmpty;
        auto* infos = _infosContainer.Get();
        return InfoListView<T>(infos ? infos->GetInfosOfType(typeid(T)) : kEmpty);
    }

protected:
    // A system of N types receives its updates only with the N lists.
    void OnUpdate(float) final {}
    void OnFixedUpdate() final {}
    virtual void OnUpdate(float, InfoListView<Ts>...) {}
    virtual void OnFixedUpdate(InfoListView<Ts>...) {}

    void SetUpTypes() final { _infosContainer = Infos::Instance(); }

    void HandOverInfos() final {
        auto* infos = _infosContainer.Get();
        if (!infos)
            return;
        bool first = true;
        (HandOverExisting<Ts>(*infos, first), ...);
    }

    void DispatchUpdate(float dt) final { OnUpdate(dt, InfoListOf<Ts>()...); }
    void DispatchFixedUpdate() final { OnFixedUpdate(InfoListOf<Ts>()...); }

private:
    template <class T>
    void HandOverExisting(Infos& infos, bool& first) {
        for (auto* info : infos.GetInfosOfType(typeid(T))) {
            if (!info->GetObject().ActiveInHierarchy())
                continue;
            WhenInitialized(*info, [this, info] {
                if (info->GetObject().ActiveInHierarchy())
                    Registered<T>(*info);
            });
        }
        if (first) {
            first = false;
            LifetimeDisposables.Add(infos.NewInfoAdded.Subscribe([this](const InfoData& data) {
                WhenInitialized(*data.info, [this, data] { OnNewInfoAdded(data); });
            }));
            LifetimeDisposables.Add(infos.InfoRemoved.Subscribe([this](const InfoData& data) {
                if (Initialized())
                    OnInfoDataRemoved(data);
            }));
        }
    }

    template <class T>
    void Registered(InfoImplementation::BaseInfoCore<>& info) {
        HookOf<T>().OnInfoRegistered(static_cast<T&>(info));
    }
    template <class T>
    auto& HookOf() {
        return HookFor<T>(static_cast<InfoHooks<Ts...>&>(*this));
    }
    template <class T, class Head, class... Tail>
    static auto& HookFor(InfoHooks<Head, Tail...>& hooks) {
        if constexpr (std::is_same_v<T, Head>)
            return hooks;
        else
            return HookFor<T>(static_cast<InfoHooks<Tail...>&>(hooks));
    }

    // Level by level from T0 up, by exact type identity.
    void OnNewInfoAdded(const InfoData& data) {
        (
            [&] {
                if (data.type == std::type_index(typeid(Ts)) && data.info->GetObject().ActiveInHierarchy())
                    Registered<Ts>(*data.info);
            }(),
            ...);
    }
    void OnInfoDataRemoved(const InfoData& data) {
        (
            [&] {
                if (data.type == std::type_index(typeid(Ts)))
                    HookOf<Ts>().OnInfoRemoved(static_cast<Ts&>(*data.info));
            }(),
            ...);
    }

    engine::Handle<Infos> _infosContainer;
};

}  // namespace SystemImplementation

template <class... Ts>
class BaseSystem : public SystemImplementation::BaseSystemCore<Ts...> {};

template <>
class BaseSystem<> : public SystemImplementation::BaseSystemCore<> {};

}  // namespace Tarnwick::Common::InfoSystems
