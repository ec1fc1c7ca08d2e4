#pragma once
// The arena background: gives `_bgMeshRenderer` a random material of `_bgMaterials` whenever the game
// moves to the next level (CGame::LoadNextLevel) or is told to change the background (ChangeLevelBG).
// An empty material list leaves the background as it is.
#include <memory>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"

namespace Orvel::HyperCasualTemplate::Managers {
class CGame;
}

class LevelTemplate final : public engine::Component {
    ENGINE_TYPE(LevelTemplate, engine::Component)

public:
    engine::Handle<engine::render::MeshRenderer> _bgMeshRenderer;
    std::vector<engine::AssetRef<engine::render::Material>> _bgMaterials;

    static void DescribeFields(engine::FieldTable<LevelTemplate>& f);

    void SetRandomBGMaterial();

    void OnEnabled() override;
    void OnDestroyed() override { _lifetimeDisposables.Clear(); }

private:
    rx::Task<> Setup();

    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CGame> _game;
    rx::SubscriptionBag _lifetimeDisposables;
};
