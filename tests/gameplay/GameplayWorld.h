/*
 * Sets up a complete engine runtime for one test and records what goes wrong in it: error lines
 * from the log in `errors`, exceptions that reach the scheduler's sink in `unhandled`. The
 * constructor loads the content and builds the pool; `Publish()` then registers the contracts,
 * `MakeSystems()` and `LoadLevel()` add the systems and a level where a test needs them, and
 * `Frames()` moves time on. The pointers among the members stay null until the call that fills
 * them, and only `pool` is ready after construction. FakeCollision stands apart and lets a test
 * hand a contact straight to a collision handler.
 */
#pragma once
// A headless world for the gameplay tests: one 0.02 s physics step per frame, the repository's content
// root (levels, unit templates, materials, layers), every content type registered, the pool "SpawnPool"
// with the unit templates, the gameplay systems root, and the contracts gameplay waits for registered as
// plain contracts (the managers behind them have their own tests). `Core()` is the configuration record
// the test may change before `Publish()`.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/App.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/Assets.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Colliders.h"
#include "engine/physics/PhysicsContentTypes.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolContentTypes.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderContentTypes.h"
#include "gameplay/Ball.h"
#include "gameplay/GameplayContentTypes.h"
#include "gameplay/HPBar.h"
#include "gameplay/HumanRagdoll.h"
#include "gameplay/MDamagePopupInfo.h"
#include "gameplay/SLevelState.h"
#include "gameplay/SPlatformMove.h"
#include "gameplay/SpawnZone.h"
#include "gameplay/level/LevelInfo.h"
#include "graphics/CQM.h"
#include "gui/CGUI.h"
#include "gui/GuiContentTypes.h"
#include "input/CInput.h"
#include "managers/MCollection.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "managers/MGame.h"
#include "managers/ManagersContentTypes.h"
#include "modules/vibrations/CVibrationsManager.h"

namespace gameplaytest {

namespace M = Orvel::HyperCasualTemplate::Managers;
namespace C = Orvel::HyperCasualTemplate::Configs;
using Orvel::HyperCasualTemplate::App;
using Orvel::Wobblecrash::Components::Ball;
using Orvel::Wobblecrash::Components::HumanRagdoll;
using Orvel::Wobblecrash::Infos::LevelInfo;
using Orvel::Wobblecrash::Systems::SLevelState;
using Tarnwick::Common::Modules::Modules;
using Tarnwick::Common::Modules::Input::CInput;
using Tarnwick::Common::Modules::Input::SPlatformMove;
using Tarnwick::Common::Modules::Vibrations::CVibrationsManager;

// Serves both as the asset root and as the base for tests that open JSON files themselves, so
// "levels/level01.json" names the same file either way.
inline std::filesystem::path ContentRoot() {
    return std::filesystem::path(WC_SOURCE_DIR) / "content";
}

class World {
public:
    World() {
        // Installed first, so failures during the rest of the setup are recorded too. This
        // callback and the log one below hold `this`, so a World must stay where it was
        // constructed.
        rt.Scheduler().SetUnhandledErrorSink([this](std::string_view name, std::exception_ptr error) {
            unhandled.push_back(std::string(name) + ": " + engine::Logger::Describe(error));
        });
        // Warnings are not kept; a test that checks one needs its own subscription.
        logSubscription = rt.Log().Subscribe([this](const engine::LogMessage& m) {
            if (m.kind == engine::LogKind::Error || m.kind == engine::LogKind::Exception)
                errors.push_back(std::string(m.text));
        });
        Orvel::Utils::OrvelLog::SetGateOpen(true);
        engine::RegisterEngineContentTypes(rt);
        engine::render::RegisterRenderContentTypes(rt);
        engine::RegisterPoolContentTypes(rt);
        engine::RegisterPhysicsContentTypes(rt);
        M::RegisterManagersContentTypes(rt);
        Orvel::Gui::RegisterGuiContentTypes(rt);
        Orvel::Wobblecrash::RegisterGameplayContentTypes(rt);
        // Has to come before the first `Template()` call and `MakePool()`, since both pass paths
        // relative to this root.
        assets.SetRoot(ContentRoot());
        engine::LoadPhysicsLayers(rt, ContentRoot() / "physics" / "layers.json");
        // At 30 units/s² a body falling freely gains 0.6 units/s in each 0.02 s step.
        engine::PhysicsModule::Of(rt).World().SetGravity({0, -30, 0});
        core.CollideFx = Template("templates/units/CollideFx.json");
        core.LightDamageFX = {Template("templates/units/HitLight.json")};
        core.NormalDamageFX = {Template("templates/units/HitNormal.json")};
        core.HardDamageFX = {Template("templates/units/HitHard.json")};
        core.humanMassCoef = 1;
        // Done here and not in `Publish()`, so a test can add its own templates to `pool` before
        // publishing.
        MakePool();
    }
    // Members are destroyed in reverse order, so `errors` goes before `rt`. Ending the
    // subscription first keeps anything the runtime logs while shutting down out of a destroyed
    // vector.
    ~World() { logSubscription.Dispose(); }

    C::CoreConfig::TemplateRef Template(const std::string& path) {
        return {path, assets.Load<engine::Template>(path)};
    }

    // Registers CConfig (with `core`), CGame (unless MGame will), CData, CCollection, the vibrations,
    // input, GUI and quality contracts, and the pop-up manager.
    void Publish(bool withGame = true) {
        auto& owner = rt.CreateObject("Contracts");
        config = M::CConfig::Get(&owner, "");
        // Takes a copy, so a change to `core` after this point does not reach the published
        // configuration.
        config->CoreConfig.Set(std::make_shared<const C::CoreConfig>(core));
        App::Common().Register(config);
        data = M::CData::Get(&owner, "");
        App::Common().Register(data);
        App::Common().Register(M::CCollection::Get(&owner, ""));
        vibrations = CVibrationsManager::Get(&owner, "");
        Modules::All().Register(vibrations);
        input = CInput::Get(&owner, "");
        Modules::All().Register(input);
        Modules::All().Register(Orvel::Gui::CGUI::Get(&owner, ""));
        Modules::All().Register(Orvel::GameGraphics::CQM::Get(&owner, ""));
        // With false, `game` stays null: a test that adds MGame resolves the contract itself and
        // cannot use `LoadLevel()`, which dereferences `game`.
        if (withGame) {
            game = M::CGame::Get(&owner, "");
            App::Common().Register(game);
        }
        // Comes last, so the contracts above are already registered when the component is added.
        rt.CreateObject("DamagePopups").AddComponent<MDamagePopupInfo>();
    }

    // The object is built dormant, so the pool's name and template list are complete before it
    // enters the scene.
    void MakePool() {
        auto dormant = rt.CreateDormant("SpawnPool");
        auto& p = dormant->AddComponent<engine::ObjectPool>();
        p.poolName = "SpawnPool";
        for (const char* name :
             {"Ball", "Enemy", "Minion", "CollideFx", "HitLight", "HitNormal", "HitHard"}) {
            engine::PoolTemplate t;
            t.name = name;
            // The pool name doubles as the file name: "Enemy" is read from
            // "templates/units/Enemy.json", so a new unit needs both to match.
            t.source = {std::string("templates/units/") + name + ".json",
                        assets.Load<engine::Template>(std::string("templates/units/") + name + ".json")};
            p.templates.push_back(std::move(t));
        }
        // `dormant` has given up the object here, so the pointer is taken from the object that
        // `AddRoot` returns.
        pool = &rt.ActiveScene().AddRoot(std::move(dormant)).GetComponent<engine::ObjectPool>()[0];
    }

    // The gameplay systems root, inactive, with the level-state and platform systems.
    engine::SceneObject& MakeSystems(engine::Transform* platform = nullptr) {
        auto dormant = rt.CreateDormant("Systems");
        // Switched off before it enters the scene, so the systems added beneath it do not run
        // until the root is activated, by the test itself or by the start of gameplay.
        dormant->SetActive(false);
        systems = &rt.ActiveScene().AddRoot(std::move(dormant));
        levelState = &rt.CreateObject("SLevelState", systems).AddComponent<SLevelState>();
        auto& moveObject = rt.CreateObject("SPlatformMove", systems);
        platformMove = &moveObject.AddComponent<SPlatformMove>();
        platformMove->platform = engine::Handle<engine::Transform>(platform);
        auto& appObject = rt.CreateObject("App");
        // Off while App is added, so `_systems` is already set when the component first becomes
        // active.
        appObject.SetActive(false);
        appObject.AddComponent<App>()._systems = engine::Handle<engine::SceneObject>(systems);
        appObject.SetActive(true);
        return *systems;
    }

    // A level instance published as CGame::CurrentLevel (inactive until `Play()` activates the systems).
    LevelInfo& LoadLevel(const std::string& path) {
        // Needs `Publish()` with the game contract beforehand, and a template whose root carries a
        // LevelInfo, because both are dereferenced unchecked.
        auto& level = engine::Instantiate(rt, *assets.Load<engine::Template>(path));
        auto* info = level.GetComponent<LevelInfo>();
        game->CurrentLevel.Set(engine::Handle<LevelInfo>(info));
        return *info;
    }

    // Handles whose object is gone are skipped, so the size counts live objects. The raw pointers
    // are a snapshot: ask again after frames in which units may have been despawned.
    std::vector<engine::SceneObject*> Spawned(const char* name) {
        std::vector<engine::SceneObject*> out;
        for (const auto& h : pool->Spawned(name))
            if (h)
                out.push_back(h.Get());
        return out;
    }

    // The step equals the runtime's `frameDelta`; `Frames(50)` is one second of game time.
    void Frames(int n = 1) { rt.Step(n, 0.02); }

    std::ostringstream output;
    std::ostringstream diagnostics;
    // Holds pointers to the two streams above, so they are declared before it and outlive it.
    // `assets` below is bound from `rt` and must stay after it.
    engine::HeadlessRuntime rt{
        engine::HeadlessOptions{.frameDelta = 0.02, .logOutput = &output, .diagnosticsOutput = &diagnostics}};
    engine::Assets& assets = *rt.Holder<engine::Assets>();
    C::CoreConfig core;
    engine::ObjectPool* pool = nullptr;
    engine::SceneObject* systems = nullptr;
    SLevelState* levelState = nullptr;
    SPlatformMove* platformMove = nullptr;
    std::shared_ptr<M::CConfig> config;
    std::shared_ptr<M::CData> data;
    std::shared_ptr<M::CGame> game;
    std::shared_ptr<CVibrationsManager> vibrations;
    std::shared_ptr<CInput> input;
    std::vector<std::string> errors;
    std::vector<std::string> unhandled;
    rx::Disposable logSubscription;
};

// A contact with an object, as the physics module reports it to the ball.
struct FakeCollision {
    engine::ContactPoint contact;
    engine::Collision collision;
    FakeCollision(engine::SceneObject& hit, engine::Vec3 normal) {
        contact.normal = normal;
        collision.object = &hit;
        collision.collider = hit.GetComponent<engine::Collider>();
        // The span points at this object's own `contact`. A copy would still refer to the
        // original's, so build the object in place and keep it alive while the handler runs.
        collision.contacts = std::span<const engine::ContactPoint>(&contact, 1);
    }
};

}  // namespace gameplaytest
