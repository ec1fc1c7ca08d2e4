#pragma once
// The game-flow manager and its contract. MGame owns the life of a level: it instantiates the template for
// the player's level number under its own object, starts play (activating App::Systems()), ends it on a
// win or a loss (every pooled object back to "SpawnPool", systems off, result screen), pays the rewards and
// advances the level counter, cycling through the tail of the level list once the authored levels run out.
//
// Set-up (when enabled): the engine's log output off; await CConfig, CData, CGUI, CQM; initialise the
// quality manager; take "SpawnPool"; bind the commands; load the first level; await CCollection; register
// CGame (kept in the bag: disabling withdraws it); listen for the loading queue's end.
//
// Screens are shown by their registered content type names ("LobbyScreen", "GameScreen", "WinScreen",
// "FailScreen") in the display mode Screen, so this manager does not depend on the screens' code. A name
// no screen type is registered under is logged as an error and play goes on without that screen.
//
// Decisions:
// - `levels` empty is refused with std::invalid_argument (naming the field) when a level is loaded; a
//   `cyclingLevel` outside 0..levels-1 past the end of the list draws from the whole list instead.
// - `levelRewards` empty pays nothing (the win reward is 0) rather than reading outside the list.
// - Returning pooled objects moves the instances of every template the pool holds by authored name.
#include <memory>
#include <string_view>

#include "core/Contract.h"
#include "core/EventParams.h"
#include "engine/core/Component.h"
#include "gameplay/level/LevelInfo.h"
#include "reactive/Command.h"
#include "reactive/ObservableProperty.h"
#include "reactive/SubscriptionBag.h"
#include "reactive/Task.h"
#include "reactive/Unit.h"

namespace engine {
class ObjectPool;
}
namespace Orvel::Gui {
class CGUI;
}
namespace Orvel::GameGraphics {
class CQM;
}

namespace Orvel::HyperCasualTemplate::Managers {

class CConfig;
class CData;
class CCollection;

class CGame : public Tarnwick::Common::Contract<CGame> {
public:
    using LevelInfo = Orvel::Wobblecrash::Infos::LevelInfo;

    // The live level instance; empty before the first load.
    Output<rx::ObservableProperty<engine::Handle<LevelInfo>>> CurrentLevel;
    // Damage dealt in the current level; 0 at every load.
    Output<rx::ObservableProperty<int>> CurrentReward;
    // Index of the loaded template.
    Output<rx::ObservableProperty<int>> LvlNum;
    Input<rx::Command<rx::Unit>> StartGameplay;
    Input<rx::Command<rx::Unit>> LoadNextLevel;
    // true: re-evaluate the template index first.
    Input<rx::Command<bool>> RestartLevel;
    // true for a win.
    Input<rx::Command<bool>> OnLevelCompleted;
    Input<rx::Command<rx::Unit>> ChangeLevelBG;

    // The live level, or null.
    LevelInfo* Level() const { return CurrentLevel.Value().Get(); }
};

class MGame : public engine::Component {
    ENGINE_TYPE(MGame, engine::Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    void LoadLevel(bool ChangeLvlNum);
    void UpdateLvlNum();
    void LoadNextLevel();
    void StartGameplay();
    void OnLevelCompleted(bool result);
    void OnLoadingQueueFinished(const Orvel::Utils::EventParams& event);

    int LvlNum() const { return lvlNum; }

private:
    rx::Task<> Setup();
    void ShowScreen(std::string_view typeName);
    void ReturnPooledObjects();

    std::shared_ptr<CGame> _contract;
    std::shared_ptr<CConfig> _config;
    std::shared_ptr<CData> _data;
    std::shared_ptr<CCollection> _collection;
    std::shared_ptr<Orvel::Gui::CGUI> _guiManager;
    std::shared_ptr<Orvel::GameGraphics::CQM> _cQM;
    engine::Handle<engine::ObjectPool> _spawnPool;
    rx::SubscriptionBag _lifetimeDisposables;
    int lvlNum = 0;
    bool _loadingQueueFinished = false;
    bool _levelCopleted = false;
};

}  // namespace Orvel::HyperCasualTemplate::Managers
