/*
 * Drives per-frame callbacks from one provider component per runtime, found or created on first
 * use. An UpdatableBehaviour subscribes its update, fixed and late handlers there and withdraws
 * them when destroyed. Subscribing goes through Instance, which may create the provider;
 * unsubscribing asks IsAlive first, so teardown does not create one.
 */
#include "core/UpdateProvider.h"

#include "core/OrvelLog.h"
#include "engine/core/Runtime.h"

namespace Tarnwick::Common {

namespace {
// Held by the runtime rather than in a static, so a new runtime starts unassigned. The flag is
// never reset, which tells "not created yet" from "created, but the handle is now empty".
struct UpdateProviderState {
    engine::Handle<UpdateProvider> _curMgr;
    bool assigned = false;
};
}  // namespace

UpdateProvider* UpdateProvider::Instance() {
    engine::Runtime& runtime = engine::Runtime::Current();
    auto* state = runtime.Holder<UpdateProviderState>();
    if (!state)
        return nullptr;
    // Once assigned, no second provider is made for this runtime; the result may be null, so
    // callers test it.
    if (state->assigned)
        return state->_curMgr.Get();
    UpdateProvider* provider = runtime.FindObjectOfType<UpdateProvider>(true);
    if (provider) {
        // A provider already present is reported as an error but still adopted, so there are not
        // two of them.
        Orvel::Utils::OrvelLog::LogError("Dont create UpdateProvider manually");
    } else {
        provider = &runtime.CreateObject("UpdateProvider").AddComponent<UpdateProvider>();
    }
    state->_curMgr = provider;
    state->assigned = true;
    // The root is marked because an adopted provider may sit beneath a parent object.
    runtime.DontDestroyOnLoad(provider->GetObject().Root());
    provider->_alive = true;
    return provider;
}

// Only looks and never creates: false without a runtime, before the first Instance call, or once
// the provider is gone.
bool UpdateProvider::IsAlive() {
    engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
    auto* state = runtime ? runtime->FindHolder<UpdateProviderState>() : nullptr;
    if (!state || !state->assigned)
        return false;
    UpdateProvider* provider = state->_curMgr.Get();
    return provider && provider->_alive;
}

void UpdateProvider::Update() {
    OnUpdate.Dispatch(static_cast<float>(GetRuntime().Time().DeltaTime()));
}

namespace {
// Only the address matters: each Method gets its own variable, so the three handlers of one object
// carry different tags.
template <auto Method>
inline constexpr char kProviderTag = 0;
}  // namespace

// Built anew for both subscribing and unsubscribing. The lambda differs each time, but the object
// and tag stay the same, so they are what identifies the subscription.
UpdateProvider::UpdateCallback UpdatableBehaviour::UpdateCallback() {
    return UpdateProvider::UpdateCallback::Custom(this, &kProviderTag<&UpdatableBehaviour::OnProviderUpdate>,
                                                  GetType().FullName() + ".OnProviderUpdate",
                                                  [this](float dt) { OnProviderUpdate(dt); });
}
UpdateProvider::StepCallback UpdatableBehaviour::FixedCallback() {
    return UpdateProvider::StepCallback::Custom(
        this, &kProviderTag<&UpdatableBehaviour::OnProviderFixedUpdate>,
        GetType().FullName() + ".OnProviderFixedUpdate", [this] { OnProviderFixedUpdate(); });
}
UpdateProvider::StepCallback UpdatableBehaviour::LateCallback() {
    return UpdateProvider::StepCallback::Custom(
        this, &kProviderTag<&UpdatableBehaviour::OnProviderLateUpdate>,
        GetType().FullName() + ".OnProviderLateUpdate", [this] { OnProviderLateUpdate(); });
}

void UpdatableBehaviour::SubscribeUpdate() {
    if (auto* p = UpdateProvider::Instance())
        p->SubscribeUpdate(UpdateCallback());
}
void UpdatableBehaviour::SubscribeFixedUpdate() {
    if (auto* p = UpdateProvider::Instance())
        p->SubscribeFixedUpdate(FixedCallback());
}
void UpdatableBehaviour::SubscribeLateUpdate() {
    if (auto* p = UpdateProvider::Instance())
        p->SubscribeLateUpdate(LateCallback());
}
void UpdatableBehaviour::UnsubscribeUpdate() {
    if (UpdateProvider::IsAlive())
        UpdateProvider::Instance()->UnSubscribeUpdate(UpdateCallback());
}
void UpdatableBehaviour::UnsubscribeFixedUpdate() {
    if (UpdateProvider::IsAlive())
        UpdateProvider::Instance()->UnSubscribeFixedUpdate(FixedCallback());
}
void UpdatableBehaviour::UnsubscribeLateUpdate() {
    if (UpdateProvider::IsAlive())
        UpdateProvider::Instance()->UnSubscribeLateUpdate(LateCallback());
}
// The callbacks capture a raw this, so one left behind would call into a destroyed object. All
// three are withdrawn without checking which were subscribed.
void UpdatableBehaviour::OnDestroyed() {
    UnsubscribeUpdate();
    UnsubscribeFixedUpdate();
    UnsubscribeLateUpdate();
}

}  // namespace Tarnwick::Common
