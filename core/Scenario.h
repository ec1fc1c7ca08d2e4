#pragma once
// A reusable reaction to a stream's values: SubscribeScenario(stream, scenario) runs scenario.Run for each.
// The scenario must outlive the subscription.
#include "reactive/EventStream.h"

namespace Tarnwick::Common {

template <class T>
class Scenario {
public:
    virtual ~Scenario() = default;
    virtual void Run(const T& args) = 0;
};

namespace Extensions::IObservableExtensions {
template <class T>
rx::Disposable SubscribeScenario(const rx::EventStream<T>& stream, Scenario<T>& scenario) {
    return stream.Subscribe([&scenario](const T& value) { scenario.Run(value); });
}
}  // namespace Extensions::IObservableExtensions

}  // namespace Tarnwick::Common
