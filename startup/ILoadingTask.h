#pragma once
// A start-up task as the loading queue and the loading screen see it: a task of the task queue with a
// weight (its share of the whole start-up), a progress (0 to 1; negative when it cannot tell) and texts.
#include <optional>
#include <string>

#include "core/TaskQueue.h"

namespace Orvel::HyperCasualTemplate::Initialization {

class ILoadingTask : public Orvel::Common::ITask<ILoadingTask> {
public:
    virtual int Weight() const = 0;
    virtual const std::optional<std::string>& ErrorMsg() const = 0;
    virtual std::string ErrorCode() const = 0;
    virtual float Progress() const = 0;
    virtual std::optional<std::string> LoadingText() const = 0;
    virtual bool SendLoadingEvent() const = 0;
};

}  // namespace Orvel::HyperCasualTemplate::Initialization
