#pragma once
// Where the run report hears the game: the game-flow contract's play start and level results, the player
// data's money. Attached once per run; everything is read through the contracts as they get published, so
// the hooks work whichever order the managers start in.
namespace engine {
class Runtime;
}

namespace app {

class ReportRecorder;

void AttachReportHooks(engine::Runtime& runtime, ReportRecorder& recorder);
// Settles the last result's "money after" with the player's money now (when CData is published).
void SettleReportMoney(ReportRecorder& recorder);

}  // namespace app
