/*
 * Turns the game's reactive signals into calls on the recorder: a gameplay start opens a level
 * entry, a completion closes it, and a reward change in between triggers a scan for dead ragdolls.
 * The kill list lives here and is emptied at each start, while the recorder's open entry decides
 * whether scans and completions count. The last level has no following start to settle its money,
 * so SettleReportMoney does that from outside.
 */
#include "app/ReportGameHooks.h"

#include <algorithm>

#include "app/ReportRecorder.h"
#include "core/App.h"
#include "engine/core/Runtime.h"
#include "gameplay/Ball.h"
#include "gameplay/HumanRagdoll.h"
#include "gameplay/level/LevelInfo.h"
#include "managers/MData.h"
#include "managers/MGame.h"

namespace app {

namespace {

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CData;
using Orvel::HyperCasualTemplate::Managers::CGame;
using Orvel::Wobblecrash::Components::HumanRagdoll;

}  // namespace

void ReportGameHooks::OnAttached(engine::Runtime& runtime) {
    // MGame binds its commands before it registers CGame, so these handlers run after the game's own.
    _subscriptions.Add(
        App::Common().ResolveAsync<CGame>().Subscribe([this, &runtime](std::shared_ptr<CGame> game) {
            _subscriptions.Add(
                game->StartGameplay.Subscribe([this, &runtime](rx::Unit) { BeginLevel(runtime); }));
            _subscriptions.Add(
                game->OnLevelCompleted.Subscribe([this, &runtime](bool win) { EndLevel(runtime, win); }));
            _subscriptions.Add(game->CurrentReward.Subscribe([this, &runtime](int) { CountKills(runtime); }));
        }));
}

void ReportGameHooks::BeginLevel(engine::Runtime& runtime) {
    const auto game = App::Common().Resolve<CGame>();
    const auto data = App::Common().Resolve<CData>();
    if (!game || !data)
        return;
    _killed.clear();
    // The cast rounds the start as the float hit clock is rounded. At full precision, a hit at the
    // very moment of the start could compare as earlier and go uncounted.
    _levelStart = static_cast<float>(runtime.Time().GameTime());
    _recorder.BeginLevel(data->CurrentLevelNumber.Value() + 1, game->LvlNum.Value(), data->Money.Value(),
                         runtime.Time().GameTime());
}

void ReportGameHooks::EndLevel(engine::Runtime& runtime, bool win) {
    const auto game = App::Common().Resolve<CGame>();
    if (!game || !_recorder.LevelOpen())
        return;
    // With two locked balls still listed, a win reports 2 and a loss 3.
    int lost = win ? 0 : 1;
    if (const CGame::LevelInfo* level = game->Level()) {
        for (const auto& handle : level->Victims()) {
            if (const auto* ball = handle.Get(); ball && ball->locker)
                ++lost;
        }
    }
    // Has to come before the entry closes, because CountKills does nothing without an open level.
    // It catches deaths since the last reward change.
    CountKills(runtime);
    _recorder.EndLevel(win, runtime.Time().GameTime(), game->CurrentReward.Value(), lost,
                       static_cast<int>(_killed.size()));
}

void ReportGameHooks::CountKills(engine::Runtime& runtime) {
    if (!_recorder.LevelOpen())
        return;
    // Figures parked dead from an earlier level keep their zero health: only a health lost to a hit taken
    // since this level started counts.
    const double since = _levelStart;
    for (HumanRagdoll* ragdoll : runtime.FindObjectsOfType<HumanRagdoll>(true)) {
        if (ragdoll->health > 0 || ragdoll->LastVibroTime() < since)
            continue;
        engine::Handle<HumanRagdoll> handle(ragdoll);
        // The list outlives a single scan, so a ragdoll found dead at several reward changes
        // counts once.
        if (std::find(_killed.begin(), _killed.end(), handle) == _killed.end())
            _killed.push_back(handle);
    }
}

void SettleReportMoney(ReportRecorder& recorder) {
    if (const auto data = App::Common().Resolve<CData>())
        recorder.SettleMoney(data->Money.Value());
}

}  // namespace app
