#pragma once
// Waiting a duration in asynchronous set-up code (rx::Task): a one-shot game-time timer of the current
// scheduler (the one under rx::Timer), resumed on the main thread in the first later frame whose clock has
// reached it (never in the frame that started the wait; a zero duration waits one frame). The wait is a
// scheduler ticket (rx::Delay) rather than the first value of an rx::Timer stream: it allocates nothing
// and, unlike a stream that completes right after its value, cannot call back into a finished task.
//
//   co_await TimeSpanExtension::GetAwaiter(std::chrono::seconds(2));
//   using TimeSpanExtension::operator co_await;   // or await the duration itself:
//   co_await 500ms;
#include <chrono>

#include "reactive/Awaitables.h"

namespace Tarnwick::Common::Extensions::TimeSpanExtension {

template <class Rep, class Period>
auto GetAwaiter(std::chrono::duration<Rep, Period> timeSpan) {
    const double seconds = std::chrono::duration<double>(timeSpan).count();
    return rx::Delay(seconds);
}

template <class Rep, class Period>
auto operator co_await(std::chrono::duration<Rep, Period> timeSpan) {
    return GetAwaiter(timeSpan);
}

}  // namespace Tarnwick::Common::Extensions::TimeSpanExtension
