/*
 * Reacts to two game streams by swapping the background material. Enabling starts Setup, which
 * waits for CGame before it subscribes, so no swap can come from these streams until that contract
 * is available.
 */
#include "gameplay/LevelTemplate.h"

#include "core/App.h"
#include "core/AwaitContract.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"
#include "managers/MGame.h"
#include "reactive/Awaitables.h"

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CGame;

void LevelTemplate::DescribeFields(engine::FieldTable<LevelTemplate>& f) {
    f.Field("_bgMeshRenderer", &LevelTemplate::_bgMeshRenderer)
        .Field("_bgMaterials", &LevelTemplate::_bgMaterials);
}

void LevelTemplate::OnEnabled() {
    Setup().BindTo(Lifetime()).Forget("LevelTemplate.OnEnable");
}

rx::Task<> LevelTemplate::Setup() {
    _game = co_await AwaitContract<CGame>(App::Common());
    // One pair of subscriptions however often the component is enabled.
    _lifetimeDisposables.Clear();
    // Both callbacks capture a bare this, so the bag has to be emptied before the component goes
    // away; OnDestroyed does that.
    _lifetimeDisposables.Add(_game->LoadNextLevel.Subscribe([this](rx::Unit) { SetRandomBGMaterial(); }));
    _lifetimeDisposables.Add(_game->ChangeLevelBG.Subscribe([this](rx::Unit) { SetRandomBGMaterial(); }));
}

void LevelTemplate::SetRandomBGMaterial() {
    engine::render::MeshRenderer* renderer = _bgMeshRenderer.Get();
    if (_bgMaterials.empty() || !renderer)
        return;
    // The early return rules out an empty range. Indexing relies on an exclusive upper bound:
    // three materials need 0, 1 or 2.
    const auto index = GetRuntime().Random().Range(0, static_cast<std::int32_t>(_bgMaterials.size()));
    renderer->SetSharedMaterial(_bgMaterials[static_cast<std::size_t>(index)].Shared());
}
