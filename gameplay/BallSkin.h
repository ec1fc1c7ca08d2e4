#pragma once
// Gives a ball the look of the player's selected skin: the skin's material on the ball's mesh, tinted with
// the skin's colour ("_Color" of the renderer's own material instance). It sits on the ball template next to
// Ball and follows CCollection.SelectedItem from each enable to the next disable, so a pooled ball that is
// spawned again wears the skin selected meanwhile, and one selected while balls are in play changes them at
// once.
//
// Decisions:
// - A skin without a material keeps the template's own (the material the mesh had when the ball first woke).
// - No selected item (a stored id outside the collection) shows the template's look unchanged.
// - A skin whose material cannot be loaded is an error of that skin's record, logged naming the skin and the
//   path; the ball keeps the look it had.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

namespace Orvel::HyperCasualTemplate::Managers {
struct CollectionItem;
}

namespace Orvel::Wobblecrash::Components {

class BallSkin final : public engine::Component {
    ENGINE_TYPE(BallSkin, engine::Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    // Puts the item's look on the ball's mesh (null: the template's look).
    void Apply(const Orvel::HyperCasualTemplate::Managers::CollectionItem* item);

    static void DescribeFields(engine::FieldTable<BallSkin>&) {}

private:
    rx::Task<> Setup();
    engine::render::MeshRenderer* Mesh() const;

    engine::render::MeshRenderer::SharedMaterial _templateMaterial;
    bool _templateCaptured = false;
    rx::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Orvel::Wobblecrash::Components
