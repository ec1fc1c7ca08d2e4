#pragma once
// Waits until the managers and modules have published their contracts: one contract after another, in a
// fixed order, first from Modules.All and then from App.Common, counting each arrival; after the last it
// reports Complete. It never fails and cannot be abandoned; an error thrown while it waits ends the wait
// and is reported as an unhandled error of the routine "RegisterManagersTask.Start" (the task then never
// completes). No time limit.
//
// The awaited contract types belong to the managers, so the list is given as types:
//   MakeRegisterManagersTask(FromModules<CInput, CGUI, CVibrationsManager, CShadersWarmUpHelper>{},
//                            FromCommon<CConfig, CData, CCollection, CSound, CRateUs, CDamagePopupInfo>{});
#include <functional>
#include <memory>
#include <vector>

#include "core/App.h"
#include "core/Modules.h"
#include "reactive/Awaitables.h"
#include "reactive/Cancellation.h"
#include "reactive/Task.h"
#include "startup/ILoadingTask.h"

namespace Orvel::HyperCasualTemplate::Initialization {

class RegisterManagersTask final : public ILoadingTask,
                                   public std::enable_shared_from_this<RegisterManagersTask> {
public:
    // One wait: a stream whose first value is the arrival of one contract.
    using ContractWait = std::function<rx::Observable<rx::Unit>()>;

    explicit RegisterManagersTask(std::vector<ContractWait> waits) : _waits(std::move(waits)) {}
    ~RegisterManagersTask() override { _alive.Cancel(); }

    int Weight() const override { return 1; }
    const std::optional<std::string>& ErrorMsg() const override { return _errorMsg; }
    std::string ErrorCode() const override { return "RMT"; }
    float Progress() const override {
        return _waits.empty() ? 1.0f : static_cast<float>(progress) / static_cast<float>(_waits.size());
    }
    std::optional<std::string> LoadingText() const override { return "Loading scripts"; }
    bool SendLoadingEvent() const override { return false; }

    void Start() override { Wait().CancelWith(_alive.Token()).Forget("RegisterManagersTask.Start"); }
    void Stop() override {}

    // How many of the awaited contracts have arrived.
    int progress = 0;

    template <class T>
    static ContractWait WaitFor(Tarnwick::Common::Container& (*container)()) {
        return [container] {
            return container().ResolveAsync<T>().Select([](const std::shared_ptr<T>&) { return rx::Unit{}; });
        };
    }

private:
    rx::Task<> Wait() {
        for (const ContractWait& wait : _waits) {
            const rx::Observable<rx::Unit> arrival = wait();
            co_await rx::FirstValue(arrival);
            ++progress;
        }
        auto self = shared_from_this();
        Complete().Invoke(self);
    }

    std::vector<ContractWait> _waits;
    std::optional<std::string> _errorMsg;
    rx::CancellationSource _alive;
};

template <class... T>
struct FromModules {};
template <class... T>
struct FromCommon {};

template <class... ModuleContracts, class... CommonContracts>
std::shared_ptr<RegisterManagersTask> MakeRegisterManagersTask(FromModules<ModuleContracts...>,
                                                               FromCommon<CommonContracts...>) {
    using Task = RegisterManagersTask;
    return std::make_shared<Task>(std::vector<Task::ContractWait>{
        Task::WaitFor<ModuleContracts>(&Tarnwick::Common::Modules::Modules::All)...,
        Task::WaitFor<CommonContracts>(&App::Common)...});
}

}  // namespace Orvel::HyperCasualTemplate::Initialization
