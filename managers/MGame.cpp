/*
 * Drives the level loop from commands on CGame: Setup subscribes them, and loading the first
 * level, restarting and advancing all go through LoadLevel. CData supplies the persistent level
 * number, which UpdateLvlNum turns into lvlNum, the template index that loading and reward payment
 * share. One flag holds the lobby back until the loading queue has finished; another lets a single
 * result through per start of play. Setup has to fill the contracts before the level methods run,
 * because they use _config, _data and _contract unchecked.
 */
#include "managers/MGame.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

#include "core/App.h"
#include "core/AwaitContract.h"
#include "core/Broadcaster.h"
#include "core/ContractExtension.h"
#include "core/Modules.h"
#include "core/OrvelLog.h"
#include "core/SaturatingSum.h"
#include "engine/content/ComponentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/core/WeakCallback.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Pools.h"
#include "graphics/CQM.h"
#include "gui/CGUI.h"
#include "gui/IGuiManager.h"
#include "managers/MCollection.h"
#include "managers/MConfig.h"
#include "managers/MData.h"
#include "modules/analytics/LevelAnalytics.h"
#include "reactive/Awaitables.h"

namespace Orvel::HyperCasualTemplate::Managers {

using Orvel::Utils::OrvelLog;
using Tarnwick::Common::Modules::Modules;
using Tarnwick::Common::Modules::Analytics::LevelAnalytics;

void MGame::OnEnabled() {
    Setup().BindTo(Lifetime()).Forget("MGame.OnEnable");
}

void MGame::OnDisabled() {
    _lifetimeDisposables.Clear();
}

rx::Task<> MGame::Setup() {
    GetRuntime().Log().SetOutputEnabled(false);
    _contract = Tarnwick::Common::Extensions::Get<CGame>(this, "");
    _config = co_await AwaitContract<CConfig>(App::Common());
    _data = co_await AwaitContract<CData>(App::Common());
    _guiManager = co_await AwaitContract<Orvel::Gui::CGUI>(Modules::All());
    _cQM = co_await AwaitContract<Orvel::GameGraphics::CQM>(Modules::All());
    // The handle may be empty; set-up then goes on without initialising a quality manager.
    if (auto* quality = _cQM->QualityManager.Value().Get())
        quality->InitManager();
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "SpawnPool"));

    _lifetimeDisposables.Add(_contract->LoadNextLevel.Subscribe([this](rx::Unit) { LoadNextLevel(); }));
    _lifetimeDisposables.Add(_contract->RestartLevel.Subscribe([this](bool change) { LoadLevel(change); }));
    _lifetimeDisposables.Add(
        _contract->OnLevelCompleted.Subscribe([this](bool result) { OnLevelCompleted(result); }));
    _lifetimeDisposables.Add(_contract->StartGameplay.Subscribe([this](rx::Unit) { StartGameplay(); }));

    // The commands are bound and a level is loaded before CGame is registered below, so code
    // waiting for CGame finds CurrentLevel already set. An exception from this load ends the
    // set-up with the contract unregistered.
    LoadLevel(true);

    _collection = co_await AwaitContract<CCollection>(App::Common());
    _lifetimeDisposables.Add(App::Common().Register(_contract));

    // The listener lives as long as the broadcaster; it holds this manager weakly.
    static constexpr char kOperation = 0;
    Orvel::Utils::Broadcaster::Instance()->AddListener(
        Orvel::Utils::BroadcasterEventCodes::LoadingQueueFinished,
        Orvel::Utils::Broadcaster::Listener::Custom(
            this, &kOperation, "Orvel.HyperCasualTemplate.Managers.MGame.OnLoadingQueueFinished",
            engine::WeakCallback(this, &MGame::OnLoadingQueueFinished)));
}

// Maps the open-ended level number to a template index. With 10 templates and cyclingLevel 4,
// number 7 gives index 7, while number 12 draws at random from index 4 upwards. Each call past the
// end draws anew, so the same number can give a different template. LoadLevel rejects an empty
// list before calling this.
void MGame::UpdateLvlNum() {
    const auto& levels = _config->Core().levels;
    const int count = static_cast<int>(levels.size());
    const int n = std::max(0, _data->CurrentLevelNumber.Value());
    if (n < count) {
        lvlNum = n;
        return;
    }
    int from = _config->Core().cyclingLevel;
    if (from < 0 || from >= count)
        from = 0;
    lvlNum = GetRuntime().Random().Range(from, count);
}

void MGame::LoadLevel(bool ChangeLvlNum) {
    // The outgoing level's bonusRewards is paid here, so a restart pays it as well as an advance.
    // It has to be read before the level is destroyed. On the very first load there is no live
    // level and nothing is paid.
    if (CGame::LevelInfo* live = _contract->Level()) {
        _data->Money.Set(Tarnwick::Common::Misc::Utils::SaturatingAdd(
            _data->Money.Value(), live->bonusRewards, "[MGame] Money", 0));
        GetRuntime().Destroy(live->GetObject());
    }
    const auto& levels = _config->Core().levels;
    if (levels.empty())
        throw std::invalid_argument("[MGame] CoreConfig.levels is empty: there is no level to load");
    // With false the index stays as it was, so a restart repeats the same template even when that
    // one was drawn at random.
    if (ChangeLvlNum)
        UpdateLvlNum();
    lvlNum = std::clamp(lvlNum, 0, static_cast<int>(levels.size()) - 1);
    _contract->LvlNum.Set(lvlNum);
    _contract->CurrentReward.Set(0);
    const auto& level = levels[static_cast<std::size_t>(lvlNum)];
    if (!level)
        throw std::invalid_argument("[MGame] CoreConfig.levels[" + std::to_string(lvlNum) + "] is null");
    engine::SceneObject& instance = engine::Instantiate(GetRuntime(), *level, &GetObject());
    auto* info = instance.GetComponent<CGame::LevelInfo>();
    // The new instance is already in the scene under this object, so it is destroyed before the
    // throw; otherwise a level without LevelInfo would stay there.
    if (!info) {
        GetRuntime().Destroy(instance);
        throw std::invalid_argument("[MGame] level template " + level.Path() +
                                    " has no LevelInfo on its root");
    }
    _contract->CurrentLevel.Set(engine::Handle<CGame::LevelInfo>(info));
    // False during the first set-up, so that level loads without a screen and
    // OnLoadingQueueFinished shows the lobby later. Loads after that return to the lobby from
    // here.
    if (_loadingQueueFinished)
        ShowScreen("LobbyScreen");
}

void MGame::LoadNextLevel() {
    const auto& rewards = _config->Core().levelRewards;
    if (!rewards.empty()) {
        // lvlNum still names the level just played, so the reward is paid before LoadLevel changes
        // the index. Levels beyond the reward list earn its last entry: with 3 rewards, index 7
        // pays entry 2.
        const int i = std::min(static_cast<int>(rewards.size()) - 1, lvlNum);
        _data->Money.Set(Tarnwick::Common::Misc::Utils::SaturatingAdd(
            _data->Money.Value(), rewards[static_cast<std::size_t>(i)], "[MGame] Money", 0));
    }
    // Advanced before LoadLevel(true), because UpdateLvlNum reads this number to choose the next
    // template. MRateUs also follows this property.
    _data->CurrentLevelNumber.Set(Tarnwick::Common::Misc::Utils::SaturatingAdd(
        _data->CurrentLevelNumber.Value(), 1, "[MGame] CurrentLevelNumber", 0, MData::kMaxLevelNumber));
    LevelAnalytics::Track::PlayerLevel(_data->CurrentLevelNumber.Value());
    LoadLevel(true);
}

void MGame::StartGameplay() {
    // Re-arms OnLevelCompleted; without this the next result would be rejected as a repeat.
    _levelCopleted = false;
    if (engine::SceneObject* systems = App::Systems())
        systems->SetActive(true);
    ShowScreen("GameScreen");
    LevelAnalytics::Track::LevelStart(_data->CurrentLevelNumber.Value());
}

void MGame::OnLevelCompleted(bool result) {
    // A win and a loss may both be signalled for one run. The first one decides the screen and the
    // analytics event; later ones are logged and dropped until StartGameplay runs again.
    if (_levelCopleted) {
        OrvelLog::LogError(std::string("--- --- --- Tryed to show result screen again. value: ") +
                           (result ? "True" : "False"));
        return;
    }
    _levelCopleted = true;
    ReturnPooledObjects();
    if (engine::SceneObject* systems = App::Systems())
        systems->SetActive(false);
    if (result) {
        ShowScreen("WinScreen");
        LevelAnalytics::Track::LevelWin(_data->CurrentLevelNumber.Value());
        OrvelLog::Log("WinScreen");
    } else {
        ShowScreen("FailScreen");
        LevelAnalytics::Track::LevelFail(_data->CurrentLevelNumber.Value());
    }
}

// Brings instances back under the pool's own object, then despawns them. Both lists are walked
// because a despawned instance can still have the level as its parent. Does nothing when the pool
// handle is empty.
void MGame::ReturnPooledObjects() {
    engine::ObjectPool* pool = _spawnPool.Get();
    if (!pool)
        return;
    // Instances that gameplay parented under the level would otherwise go with it at the next load.
    engine::SceneObject& home = pool->GetObject();
    const auto moveHome = [&home](std::span<const engine::Handle<engine::SceneObject>> list) {
        for (const auto& instance : list) {
            if (engine::SceneObject* object = instance.Get(); object && object->Parent() != &home)
                object->SetParent(&home);
        }
    };
    // One list at a time: a pool call may prune the lists, so a span is used before the next call.
    for (const auto& entry : pool->templates) {
        moveHome(pool->Spawned(entry.name));
        moveHome(pool->Despawned(entry.name));
    }
    pool->DespawnAll();
}

// Raises the flag first so that later loads show the lobby themselves, then shows the lobby before
// asking for the fade-out.
void MGame::OnLoadingQueueFinished(const Orvel::Utils::EventParams&) {
    _loadingQueueFinished = true;
    ShowScreen("LobbyScreen");
    _guiManager->DoFadeOut.Execute(Orvel::Gui::FadeRequest{1.0f, {}});
}

// Both failures only log and return, so callers carry on: OnLevelCompleted still sends its
// analytics event when the result screen can't be shown.
void MGame::ShowScreen(std::string_view typeName) {
    const engine::ComponentType* type = GetRuntime().Holder<engine::ComponentTypes>()->Find(typeName);
    if (!type) {
        OrvelLog::LogError("[MGame] no screen type \"" + std::string(typeName) + "\" is registered", this);
        return;
    }
    Orvel::Gui::IGuiManager* gui = _guiManager ? _guiManager->GuiManager.Value().Get() : nullptr;
    if (!gui) {
        OrvelLog::LogError("[MGame] the GUI manager is gone; cannot show " + std::string(typeName), this);
        return;
    }
    gui->ShowFull(*type->type, Orvel::Gui::DisplayMode::Screen, {});
}

}  // namespace Orvel::HyperCasualTemplate::Managers
