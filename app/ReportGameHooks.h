#pragma once
// Where the run report hears the game: the game-flow contract's play start and level results. A module of
// the headless runtime (its subscriptions end with the runtime's quit); everything is read through the
// contracts as they get published, so the hooks work whichever order the managers start in.
//
// A level's figures: damage is CGame::CurrentReward at the result; balls lost are the level's balls whose
// fall was counted, plus the last one on a loss (the ball leaves `victims` as it fails the level);
// ragdolls killed are the distinct ragdolls seen at zero health after a hit they took during this play.
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/EngineObject.h"
#include "reactive/SubscriptionBag.h"

namespace Orvel::Wobblecrash::Components {
class HumanRagdoll;
}

namespace app {

class ReportRecorder;

class ReportGameHooks final : public engine::EngineModule {
public:
    explicit ReportGameHooks(ReportRecorder& recorder) : _recorder(recorder) {}

    std::string_view ModuleName() const override { return "report-hooks"; }
    void OnAttached(engine::Runtime& runtime) override;
    void OnQuit(engine::Runtime&) override { _subscriptions.Clear(); }

private:
    void BeginLevel(engine::Runtime& runtime);
    void EndLevel(engine::Runtime& runtime, bool win);
    void CountKills(engine::Runtime& runtime);

    ReportRecorder& _recorder;
    rx::SubscriptionBag _subscriptions;
    std::vector<engine::Handle<Orvel::Wobblecrash::Components::HumanRagdoll>> _killed;
    double _levelStart = 0;  // game time of play start, as the ragdolls' hit clock (a float) reads it
};

// Settles the last result's "money after" with the player's money now (when CData is published).
void SettleReportMoney(ReportRecorder& recorder);

}  // namespace app
