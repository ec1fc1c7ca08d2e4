#include "app/ReportGameHooks.h"

#include "app/ReportRecorder.h"
#include "core/App.h"
#include "managers/MData.h"

namespace app {

void AttachReportHooks(engine::Runtime&, ReportRecorder&) {
    // The game-flow contract (CGame) is not part of this build yet: the report carries the run's figures
    // only until it is.
}

void SettleReportMoney(ReportRecorder& recorder) {
    auto data =
        Orvel::HyperCasualTemplate::App::Common().Resolve<Orvel::HyperCasualTemplate::Managers::CData>();
    if (data)
        recorder.SettleMoney(data->Money.Value());
}

}  // namespace app
