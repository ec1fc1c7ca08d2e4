#pragma once
// A ragdoll's health bar: a filled image on a world-space canvas. The full-health reference is read
// `delayThenHealthIsLoad` seconds after enabling (the spawner sets the health in between), and every
// applied hit sets the fill to health / reference (the image keeps it in 0..1).
//
// Following: the bar's object sits under the ragdoll's root, which does not move once spawned. With
// `followBody` set, the bar is placed `followOffset` above that body each late update, facing the camera
// (world rotation identity), so it stays above the head while the bones fly about.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"

namespace Orvel::Wobblecrash::Components {

class HumanRagdoll;

class HPBar final : public engine::Component {
    ENGINE_TYPE(HPBar, engine::Component)

public:
    // Authored as object paths in the ragdoll template: the ragdoll's root and the filled image.
    engine::Handle<HumanRagdoll> humanRagdoll;
    engine::Handle<engine::ui::Image> fillImage;
    float healthOnStart = 0;
    float delayThenHealthIsLoad = 0.1f;
    engine::Handle<engine::Rigidbody> followBody;
    engine::Vec3 followOffset{0, 3, 0};

    static void DescribeFields(engine::FieldTable<HPBar>& f);

    void ChangeHealthBar();
    void LoadHealthOnStart();

    void OnEnabled() override;
    void LateUpdate() override;
};

}  // namespace Orvel::Wobblecrash::Components
