#pragma once
// Web GET on a worker thread (libcurl's multi interface), completions delivered on the main thread.
//
// - Get() queues the request and returns at once; the worker runs every request in flight concurrently.
// - The completion is handed to the injected `postToMain` (which must be callable from any thread and
//   runs the function on the main thread, at the start of a frame). Completions never run inside Get().
// - A result is ok only when the transfer finished with a 2xx status; otherwise `error` says why (a
//   transport error in libcurl's words, or "HTTP status N"); `status` is 0 when no response arrived.
// - Disposing the handle Get() returns cancels the request: its completion never runs, even when the
//   result was already posted. Destroying the service cancels everything the same way and joins the
//   worker; completions still queued find the service gone and do nothing.
// - Only http and https are fetched (redirects too, at most 5); a body larger than maxBodyBytes fails.
// - The completion callback is only ever stored, called and destroyed on the main thread.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "reactive/Disposable.h"

namespace engine {

struct WebResult {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};

class WebRequestService {
public:
    using PostToMain = std::function<void(std::function<void()>)>;
    using Completion = std::function<void(const WebResult&)>;

    struct Options {
        PostToMain postToMain;  // required; thread-safe
        std::size_t maxBodyBytes = 8u << 20;
        float defaultTimeoutSeconds = 30.f;  // used when Get() is given a time-out <= 0
    };

    explicit WebRequestService(Options options);
    ~WebRequestService();
    WebRequestService(const WebRequestService&) = delete;
    WebRequestService& operator=(const WebRequestService&) = delete;

    // The time-out bounds the whole request (connecting included).
    rx::Disposable Get(std::string url, float timeoutSeconds, Completion completion);

    // Requests whose completion has not run yet (main thread).
    std::size_t Pending() const;

    struct State;

private:
    void RunWorker();

    Options _options;
    std::shared_ptr<State> _state;
    std::thread _worker;
};

}  // namespace engine
