#include "engine/services/WebRequest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine_services/TinyHttpServer.h"

namespace {
using engine::WebRequestService;
using engine::WebResult;
using Clock = std::chrono::steady_clock;

// Stands in for the runtime's main-thread queue: workers post, the test thread drains.
class MainQueue {
public:
    void Post(std::function<void()> fn) {
        std::lock_guard lock(_mutex);
        _queue.push_back(std::move(fn));
        ++_posted;
    }
    // Completions posted so far, drained or not.
    int Posted() {
        std::lock_guard lock(_mutex);
        return _posted;
    }
    // Waits (without draining) until `count` completions were posted or the time is up.
    bool WaitPosted(int count, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (Posted() < count && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return Posted() >= count;
    }
    void Drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(_mutex);
            batch.swap(_queue);
        }
        for (auto& fn : batch)
            fn();
    }
    // Drains until `done` holds or the time is up.
    template <typename Pred>
    bool DrainUntil(Pred done, std::chrono::milliseconds limit) {
        const auto end = Clock::now() + limit;
        while (!done() && Clock::now() < end) {
            Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

private:
    std::mutex _mutex;
    std::vector<std::function<void()>> _queue;
    int _posted = 0;
};

class WebRequestTest : public ::testing::Test {
protected:
    WebRequestService::Options Options() {
        return {[this](std::function<void()> fn) { queue.Post(std::move(fn)); }};
    }
    MainQueue queue;
    testing_support::TinyHttpServer server;
};

TEST_F(WebRequestTest, CompletesOnlyThroughTheMainQueue) {
    struct Case {
        const char* name;
        std::string url;
        float timeout;
        bool ok;
        long status;
        std::string body;
        const char* errorContains;
    };
    const Case cases[] = {
        {"success", server.Url("/ok"), 5.f, true, 200, "hello", ""},
        {"http error", server.Url("/missing"), 5.f, false, 404, "nope", "HTTP status 404"},
        {"connection refused",
         "http://127.0.0.1:" + std::to_string(testing_support::TinyHttpServer::RefusingPort()) + "/", 5.f,
         false, 0, "", "onnect"},
        {"timeout", server.Url("/slow"), 0.3f, false, 0, "", "timed out"},
        {"not http", "file:///etc/hostname", 5.f, false, 0, "", "rotocol"},
    };
    WebRequestService web(Options());
    const auto mainThread = std::this_thread::get_id();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<WebResult> result;
        std::thread::id ranOn;
        const int posted = queue.Posted();
        web.Get(c.url, c.timeout, [&](const WebResult& r) {
            result = r;
            ranOn = std::this_thread::get_id();
        });
        // However long the worker takes on a loaded machine, nothing runs until the queue is drained.
        ASSERT_TRUE(queue.WaitPosted(posted + 1, std::chrono::seconds(20)));
        EXPECT_FALSE(result) << "completed without the queue being drained";
        queue.Drain();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(ranOn, mainThread);
        EXPECT_EQ(result->ok, c.ok);
        EXPECT_EQ(result->status, c.status);
        EXPECT_EQ(result->body, c.body);
        EXPECT_NE(result->error.find(c.errorContains), std::string::npos) << result->error;
        EXPECT_EQ(result->ok, result->error.empty());
    }
    EXPECT_EQ(web.Pending(), 0u);
}

TEST_F(WebRequestTest, ADisposedRequestNeverCompletes) {
    WebRequestService web(Options());
    bool slowCalled = false, okCalled = false, fastCalled = false;
    auto slow = web.Get(server.Url("/slow"), 10.f, [&](const WebResult&) { slowCalled = true; });
    slow.Dispose();
    // Disposed after its result was posted but before the queue ran: still silent.
    auto fast = web.Get(server.Url("/ok"), 5.f, [&](const WebResult&) { fastCalled = true; });
    web.Get(server.Url("/ok"), 5.f, [&](const WebResult&) { okCalled = true; });
    ASSERT_TRUE(queue.WaitPosted(2, std::chrono::seconds(20)));  // both answers are in the queue
    fast.Dispose();
    EXPECT_TRUE(queue.DrainUntil([&] { return okCalled; }, std::chrono::seconds(10)));
    queue.Drain();
    EXPECT_FALSE(slowCalled);
    EXPECT_FALSE(fastCalled);
    EXPECT_EQ(web.Pending(), 0u);
}

TEST_F(WebRequestTest, DestroyingTheServiceMidRequestCallsNothingBack) {
    bool called = false;
    const auto start = Clock::now();
    {
        WebRequestService web(Options());
        web.Get(server.Url("/slow"), 30.f, [&](const WebResult&) { called = true; });
        web.Get(server.Url("/ok"), 5.f, [&](const WebResult&) { called = true; });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    // Far below the 30 s the slow request would hold the worker: destruction cancels, it does not wait.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(20));
    queue.Drain();  // the /ok completion may be queued already; the service is gone, so it does nothing
    EXPECT_FALSE(called);
}

}  // namespace
