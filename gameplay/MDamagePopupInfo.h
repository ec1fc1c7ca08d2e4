#pragma once
// Hit pop-ups. MDamagePopupInfo publishes CDamagePopupInfo in App::Common(); each execution of
// CreateFloatingText (damage, world position, colour) spawns one pooled "emoji" effect from the light,
// normal or hard set of CoreConfig, chosen and sized by damage / 15, and returns it to "SpawnPool"
// DISAPPEAR_TIMER_MAX seconds later (unless something returned it first). The colour is not used.
//
// DamagePopup is the floating damage label (CoreConfig.DamageText): it swells for the first half of its
// time, shrinks after, and fades once its time is up. It never removes itself.
#include <memory>
#include <tuple>

#include "core/Contract.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/Text.h"
#include "reactive/Command.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

namespace Orvel::HyperCasualTemplate::Managers {
class CConfig;
}
namespace engine {
class ObjectPool;
}

// (damage, world position, colour)
using FloatingText = std::tuple<int, engine::Vec3, engine::Color>;

class CDamagePopupInfo : public Tarnwick::Common::Contract<CDamagePopupInfo> {
public:
    Input<rx::Command<FloatingText>> CreateFloatingText;
};

class MDamagePopupInfo final : public engine::Component {
    ENGINE_TYPE(MDamagePopupInfo, engine::Component)

public:
    // The damage that counts as a full-strength hit (the default damage of the press and the colliders).
    static constexpr float kFullDamage = 15;

    float DISAPPEAR_TIMER_MAX = 1;

    static void DescribeFields(engine::FieldTable<MDamagePopupInfo>& f) {
        f.Field("DISAPPEAR_TIMER_MAX", &MDamagePopupInfo::DISAPPEAR_TIMER_MAX);
    }

    void OnEnabled() override;

    // Spawns the effect for `value` at `position`; empty when the band's set is empty.
    engine::Handle<engine::SceneObject> CreateFloatingText(int value, engine::Vec3 position,
                                                           engine::Color col);

private:
    rx::Task<> Setup();
    rx::Task<> ShowFor(engine::Handle<engine::SceneObject> effect);

    std::shared_ptr<CDamagePopupInfo> _contract;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CConfig> _config;
    engine::Handle<engine::ObjectPool> _spawnPool;
    rx::SubscriptionBag _lifetimeDisposables;
    bool _registered = false;
};

class DamagePopup final : public engine::Component {
    ENGINE_TYPE(DamagePopup, engine::Component)

public:
    engine::Handle<engine::ui::Text> textMesh;
    float DISAPPEAR_TIMER_MAX = 1;
    float disappearTimer = 0;
    engine::Color textColor;

    static void DescribeFields(engine::FieldTable<DamagePopup>& f);

    void OnEnabled() override;
    void Update() override;
};
