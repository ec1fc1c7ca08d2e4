/*
 * Dresses the ball's mesh in the selected skin. The first enable captures the template material,
 * then each enable starts Setup, which awaits the collection and subscribes Apply to the selected
 * item; disabling clears that subscription. Apply settles the shared material first and tints the
 * renderer's own instance last, so the shared material is not recoloured.
 */
#include "gameplay/BallSkin.h"

#include <exception>
#include <string>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/OrvelLog.h"
#include "engine/content/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "managers/MCollection.h"

namespace Orvel::Wobblecrash::Components {

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CCollection;
using Orvel::HyperCasualTemplate::Managers::CollectionItem;

void BallSkin::OnEnabled() {
    // Must run before Setup and only once: after Apply the mesh may carry a skin's material, which
    // a later capture would take for the template's.
    if (!_templateCaptured) {
        if (auto* mesh = Mesh())
            _templateMaterial = mesh->GetSharedMaterial();
        _templateCaptured = true;
    }
    Setup().BindTo(Lifetime()).Forget("BallSkin.OnEnable");
}

void BallSkin::OnDisabled() {
    _lifetimeDisposables.Clear();
}

rx::Task<> BallSkin::Setup() {
    auto collection = co_await AwaitContract<CCollection>(App::Common());
    // The ball may have been disabled during the await. OnDisabled has then already cleared the
    // bag, and a subscription added now would stay active on a disabled ball.
    if (!IsActiveAndEnabled())
        co_return;
    _lifetimeDisposables.Add(
        collection->SelectedItem.Subscribe([this](const CCollection::ItemPtr& item) { Apply(item.get()); }));
}

engine::render::MeshRenderer* BallSkin::Mesh() const {
    return GetObject().GetComponentInChildren<engine::render::MeshRenderer>(true);
}

void BallSkin::Apply(const CollectionItem* item) {
    engine::render::MeshRenderer* mesh = Mesh();
    if (!mesh)
        return;
    engine::render::MeshRenderer::SharedMaterial material = _templateMaterial;
    if (item && !item->Material.empty()) {
        try {
            material = GetRuntime().Holder<engine::Assets>()->Load<engine::render::Material>(item->Material);
        } catch (const std::exception& error) {
            Orvel::Utils::OrvelLog::LogError("[BallSkin] skin " + std::to_string(item->Id) + " (\"" +
                                                 item->Name + "\"): material \"" + item->Material +
                                                 "\" cannot be used: " + error.what(),
                                             this);
            return;
        }
    }
    // A new shared material drops the slot's instance; the same one gets a fresh instance, so the colour of
    // an earlier skin never stays on.
    if (material != mesh->GetSharedMaterial())
        mesh->SetSharedMaterial(material);
    else
        mesh->ReleaseInstance(0);
    // Without an item no tint is set, so the template look keeps its own colour.
    if (item && material)
        mesh->GetMaterial(0).SetColor("_Color", item->Color);
}

}  // namespace Orvel::Wobblecrash::Components
