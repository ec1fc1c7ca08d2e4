/*
 * Runs HTTP GET requests on one worker thread with a libcurl multi handle and delivers results
 * through postToMain. Get stores the completion under a new id, queues a job under the mutex and
 * wakes the worker, which drives the transfers and posts each outcome with its id. The posted
 * closure looks the id up again, so a request disposed meanwhile has no effect. Get, Pending and
 * disposal belong on the main thread because the completion map has no lock.
 */
#include "engine/services/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <fmt/core.h>

namespace engine {

// A queued request. Named (not in the anonymous namespace) because the service's State, a class with
// linkage, holds them.
namespace web_request_internal {
struct Job {
    std::uint64_t id = 0;
    std::string url;
    long timeoutMs = 0;
};
}  // namespace web_request_internal

namespace {

// One transfer, owned by the worker thread.
struct Transfer {
    web_request_internal::Job job;
    CURL* easy = nullptr;
    std::string body;
    std::size_t maxBodyBytes = 0;
    bool tooLarge = false;
    // libcurl keeps a pointer to this buffer while the handle lives, so a Transfer must not move
    // in memory; the worker holds it by unique_ptr.
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // With a limit of 10 and 8 bytes stored, a chunk of 3 is refused whole, since 11 > 10; a total
    // of exactly 10 passes.
    if (transfer->body.size() + bytes > transfer->maxBodyBytes) {
        transfer->tooLarge = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    transfer->body.append(data, bytes);
    return bytes;
}
}  // namespace

struct WebRequestService::State {
    // Shared between threads, under the mutex.
    std::mutex mutex;
    bool stopping = false;
    std::vector<web_request_internal::Job> queued;
    std::vector<std::uint64_t> cancelled;
    CURLM* multi = nullptr;  // curl_multi_wakeup is safe from any thread

    // Main thread only.
    std::uint64_t nextId = 1;
    // An entry lasts from Get until delivery or disposal, whichever comes first. Erasing it is
    // what keeps a completion from running twice.
    std::unordered_map<std::uint64_t, Completion> completions;

    void Wake() { curl_multi_wakeup(multi); }
};

WebRequestService::WebRequestService(Options options) : _options(std::move(options)) {
    if (!_options.postToMain)
        throw std::invalid_argument("WebRequestService needs a postToMain function");
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
        throw std::runtime_error("libcurl could not be initialised");
    _state = std::make_shared<State>();
    _state->multi = curl_multi_init();
    if (!_state->multi) {
        // The destructor does not run when the constructor throws, so the global initialisation is
        // undone here.
        curl_global_cleanup();
        throw std::runtime_error("libcurl could not create a transfer set");
    }
    _worker = std::thread([this] { RunWorker(); });
}

WebRequestService::~WebRequestService() {
    {
        std::lock_guard lock(_state->mutex);
        _state->stopping = true;
    }
    // Ends a poll that could otherwise wait up to a second. The flag is set first so that the
    // woken worker finds it.
    _state->Wake();
    _worker.join();
    curl_multi_cleanup(_state->multi);
    _state->multi = nullptr;
    _state.reset();  // queued completions hold weak references: they now do nothing
    curl_global_cleanup();
}

rx::Disposable WebRequestService::Get(std::string url, float timeoutSeconds, Completion completion) {
    State& state = *_state;
    const std::uint64_t id = state.nextId++;
    const float seconds = timeoutSeconds > 0.f && std::isfinite(timeoutSeconds)
                              ? timeoutSeconds
                              : _options.defaultTimeoutSeconds;
    state.completions.emplace(id, std::move(completion));
    {
        std::lock_guard lock(state.mutex);
        // Rounds to milliseconds, 2.5 s to 2500, with a floor of 1 because libcurl reads a timeout
        // of 0 as no limit.
        state.queued.push_back({id, std::move(url), std::max(1L, std::lround(seconds * 1000.f))});
    }
    state.Wake();
    std::weak_ptr<State> weak = _state;
    return rx::Disposable::FromAction([weak, id] {
        auto shared = weak.lock();
        if (!shared || shared->completions.erase(id) == 0)
            return;  // gone, or already completed
        {
            std::lock_guard lock(shared->mutex);
            shared->cancelled.push_back(id);
        }
        shared->Wake();
    });
}

std::size_t WebRequestService::Pending() const {
    return _state->completions.size();
}

void WebRequestService::RunWorker() {
    State& state = *_state;
    std::unordered_map<std::uint64_t, std::unique_ptr<Transfer>> transfers;
    // The handle leaves the multi set before its cleanup, and the Transfer goes last because the
    // handle points into it. An unknown id is ignored, since a cancel can arrive after the
    // transfer has ended.
    const auto finish = [&](std::uint64_t id) {
        auto it = transfers.find(id);
        if (it == transfers.end())
            return;
        curl_multi_remove_handle(state.multi, it->second->easy);
        curl_easy_cleanup(it->second->easy);
        transfers.erase(it);
    };
    const auto post = [&](std::uint64_t id, WebResult result) {
        std::weak_ptr<State> weak = _state;
        _options.postToMain([weak, id, result = std::move(result)] {
            auto shared = weak.lock();
            if (!shared)
                return;
            auto it = shared->completions.find(id);
            if (it == shared->completions.end())
                return;  // cancelled
            // Moved out and erased before the call, so the completion may start another Get or
            // dispose its own subscription while no iterator is in use.
            Completion completion = std::move(it->second);
            shared->completions.erase(it);
            if (completion)
                completion(result);
        });
    };

    for (;;) {
        std::vector<web_request_internal::Job> queued;
        std::vector<std::uint64_t> cancelled;
        {
            std::lock_guard lock(state.mutex);
            if (state.stopping)
                break;
            // Swapping keeps the lock short, so Get does not wait while the worker talks to the
            // network.
            queued.swap(state.queued);
            cancelled.swap(state.cancelled);
        }
        for (web_request_internal::Job& job : queued) {
            auto transfer = std::make_unique<Transfer>();
            transfer->job = std::move(job);
            transfer->maxBodyBytes = _options.maxBodyBytes;
            CURL* easy = curl_easy_init();
            if (!easy) {
                post(transfer->job.id, {false, 0, {}, "libcurl could not create a request"});
                continue;
            }
            transfer->easy = easy;
            curl_easy_setopt(easy, CURLOPT_URL, transfer->job.url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, transfer->job.timeoutMs);
            // Keeps libcurl from using signals for timeouts, which do not mix with threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "wobblecrash/1");
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
            curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
            curl_multi_add_handle(state.multi, easy);
            transfers.emplace(transfer->job.id, std::move(transfer));
        }
        // Comes after the queue so that a request cancelled before its start is found and removed
        // before curl_multi_perform drives it.
        for (std::uint64_t id : cancelled)
            finish(id);

        int running = 0;
        curl_multi_perform(state.multi, &running);
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(state.multi, &left)) {
            if (message->msg != CURLMSG_DONE)
                continue;
            void* user = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &user);
            auto* transfer = static_cast<Transfer*>(user);
            // Copied now because removing the handle in finish invalidates the message; the id
            // below is copied for the same reason, as finish destroys the transfer.
            const CURLcode code = message->data.result;
            WebResult result;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &result.status);
            // The body is kept for failures too: a 404 gives ok false, status 404, an error text
            // and the page received.
            result.body = std::move(transfer->body);
            if (code != CURLE_OK) {
                result.error = transfer->tooLarge
                                   ? fmt::format("response larger than {} bytes", transfer->maxBodyBytes)
                               : transfer->errorBuffer[0] ? transfer->errorBuffer
                                                          : curl_easy_strerror(code);
            } else if (result.status < 200 || result.status > 299) {
                result.error = fmt::format("HTTP status {}", result.status);
            } else {
                result.ok = true;
            }
            const std::uint64_t id = transfer->job.id;
            finish(id);
            post(id, std::move(result));
        }
        // Sleeps until there is socket activity, a wake-up or a second has passed. A wake-up sent
        // before the poll begins still ends it at once, so a job queued in between is not delayed.
        curl_multi_poll(state.multi, nullptr, 0, 1000, nullptr);
    }
    // Releases the transfers still open at shutdown; no result is posted for them.
    while (!transfers.empty())
        finish(transfers.begin()->first);
}

}  // namespace engine
