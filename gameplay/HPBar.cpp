/*
 * Shows a ragdoll's health as a fill ratio. Enabling fills the image and schedules the reading of
 * the reference; after that the damage code asks for each redraw.
 */
#include "gameplay/HPBar.h"

#include "engine/content/EventBinding.h"
#include "engine/content/ObjectReference.h"
#include "gameplay/HumanRagdoll.h"

namespace Orvel::Wobblecrash::Components {

void HPBar::DescribeFields(engine::FieldTable<HPBar>& f) {
    f.Field("humanRagdoll", &HPBar::humanRagdoll)
        .Field("fillImage", &HPBar::fillImage)
        .Field("healthOnStart", &HPBar::healthOnStart)
        .Field("delayThenHealthIsLoad", &HPBar::delayThenHealthIsLoad)
        .Field("followBody", &HPBar::followBody)
        .Field("followOffset", &HPBar::followOffset);
}

void HPBar::OnEnabled() {
    engine::InvokeAction(*this, "LoadHealthOnStart", delayThenHealthIsLoad);
    if (engine::ui::Image* image = fillImage.Get())
        image->SetFillAmount(1);
}

void HPBar::LoadHealthOnStart() {
    if (HumanRagdoll* ragdoll = humanRagdoll.Get())
        healthOnStart = static_cast<float>(ragdoll->health);
}

void HPBar::ChangeHealthBar() {
    HumanRagdoll* ragdoll = humanRagdoll.Get();
    engine::ui::Image* image = fillImage.Get();
    // A reference of 0 means that no health has been read yet; the bar keeps its fill instead of
    // dividing by zero.
    if (!ragdoll || !image || healthOnStart == 0)
        return;
    // With a reference of 40, a health of 10 gives a fill of 0.25.
    image->SetFillAmount(static_cast<float>(ragdoll->health) / healthOnStart);
}

void HPBar::LateUpdate() {
    // The offset is added along the world axes, so a tumbling body does not swing the bar around
    // it.
    if (engine::Rigidbody* body = followBody.Get())
        GetTransform().SetPositionAndRotation(body->Position() + followOffset, engine::Quat::Identity());
}

}  // namespace Orvel::Wobblecrash::Components
