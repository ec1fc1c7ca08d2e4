/*
 * Turns heavy objects on or off by comparing the engine's quality level with a threshold. Enabling
 * starts a task that waits for the quality contract and then hooks Setup to the manager's change
 * event. Start calls Setup directly, so the first state does not depend on that wait.
 */
#include "graphics/QualityDependent.h"

#include "core/AwaitContract.h"
#include "core/Modules.h"
#include "engine/core/Runtime.h"
#include "engine/services/DeviceServices.h"
#include "graphics/CQM.h"
#include "reactive/Awaitables.h"
#include "reactive/Task.h"

namespace Orvel::GameGraphics {

namespace {
rx::Task<> AwaitQuality(QualityDependent& self) {
    // The component may be gone when the wait ends, so it is looked up again through a handle
    // instead of using the reference.
    engine::Handle<QualityDependent> handle(&self);
    auto cqm = co_await AwaitContract<CQM>(Tarnwick::Common::Modules::Modules::All());
    QualityDependent* dependent = handle.Get();
    if (!dependent)
        co_return;
    dependent->qualityManager = cqm->QualityManager.Value();
    if (IQualityManager* manager = dependent->qualityManager.Get())
        dependent->Subscribe(manager->OnQualityChanged());
}
}  // namespace

void QualityDependent::Subscribe(const rx::EventStream<rx::Unit>& changes) {
    _subscriptions += changes.Subscribe([this] { Setup(); });
}

void QualityDependent::OnEnabled() {
    AwaitQuality(*this).BindTo(Lifetime()).Forget("QualityDependent.OnEnable");
}

bool QualityDependent::IsHighQuality() const {
    return engine::DeviceServices::Of(GetRuntime()).Quality().Level() >= _minQualityIndex;
}

void QualityDependent::Setup() {
    const bool high = IsHighQuality();
    if (engine::Component* heavy = _heavyScript.Get())
        heavy->SetEnabled(high);
    for (const auto& object : _heavyObjects) {
        if (engine::SceneObject* o = object.Get())
            o->SetActive(high);
    }
}

}  // namespace Orvel::GameGraphics
