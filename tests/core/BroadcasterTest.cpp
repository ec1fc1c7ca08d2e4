/*
 * Exercises the event bus in its two forms: global events, known by a code alone, and aimed ones,
 * known by a target object and a code. It also covers the argument pack handed to listeners. The
 * bus reports misuse by logging errors, not by throwing, so the tests compare the logged texts
 * word for word, in order.
 */
#include <gtest/gtest.h>

#include "core/Broadcaster.h"
#include "tests/core/World.h"

namespace {

using Orvel::Utils::Broadcaster;
using Orvel::Utils::EventParams;

struct Receiver {
    std::vector<std::string> calls;
    void OnFinished(EventParams) { calls.push_back("finished"); }
};

// Members are built in the order written, so the world exists before the bus instance is fetched,
// and the receiver before the listener that refers to it. The log gate is opened in the
// constructor body, after all of them.
struct BroadcasterTest : ::testing::Test {
    BroadcasterTest() { Orvel::Utils::OrvelLog::SetGateOpen(true); }
    std::vector<std::string> Errors() const { return world.Texts(engine::LogKind::Error); }
    coretest::World world;
    Broadcaster& bus = *Broadcaster::Instance();
    Receiver receiver;
    // The method is bound at compile time; the string is the name that PrintListenersFor shows
    // after the class name.
    Broadcaster::Listener listener = Broadcaster::Listener::Of<&Receiver::OnFinished>(receiver, "OnFinished");
};

TEST_F(BroadcasterTest, GlobalListenersAddedTwiceAreCalledTwiceAndRemovalTakesOne) {
    bus.Invoke(-1, EventParams());
    EXPECT_TRUE(Errors().empty());
    bus.AddListener(-1, listener);
    bus.AddListener(-1, listener);
    bus.Invoke(-1, EventParams());
    // The same listener added twice is stored twice. One Invoke therefore brings the calls to 2,
    // and after a single removal the next one brings them to 3.
    EXPECT_EQ(receiver.calls.size(), 2u);
    bus.RemoveListener(-1, listener);
    bus.Invoke(-1, EventParams());
    EXPECT_EQ(receiver.calls.size(), 3u);
    bus.RemoveListener(-1, listener);
    // Removing the last listener drops the event itself, so HasEvent does not answer true for an
    // empty list.
    EXPECT_FALSE(bus.HasEvent(-1));
    bus.SetListener(true, -1, listener);
    EXPECT_TRUE(bus.HasEvent(-1));
}

TEST_F(BroadcasterTest, PrintListenersNamesClassAndOperation) {
    bus.PrintListenersFor(7);
    bus.AddListener(7, listener);
    bus.PrintListenersFor(7);
    // Both the notice that nothing is listening and the listing itself are logged as errors.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"No listeners for event with code 7", "Receiver.OnFinished"}));
}

TEST_F(BroadcasterTest, AimedInvocationReportsMissingReceiversOnlyWhenRequired) {
    auto& target = world.rt.CreateObject("Target");
    // With the flag false a missing receiver is passed over silently, so the first message below
    // comes from the next call.
    bus.Invoke(&target, 3, false, EventParams());
    bus.Invoke(&target, 3, true, EventParams());
    bus.AddListener(&target, 3, listener);
    bus.Invoke(&target, 3, true, EventParams());
    bus.Invoke(&target, 4, true, EventParams());
    bus.Invoke(static_cast<engine::SceneObject*>(nullptr), 3, true, EventParams());
    bus.AddListener(nullptr, 3, listener);
    // Of the five invocations, only the one with code 3 after AddListener reaches the receiver.
    EXPECT_EQ(receiver.calls.size(), 1u);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "Target game object Target doesn't registered",
                  "Unable to find any event with code 4 that is registered for game object Target",
                  "Target game object is null", "Trying to add listener, but target game object in null"}));
}

TEST_F(BroadcasterTest, ElementAtAndNextReadTypedArgumentsAndReportTheIndex) {
    // The explicit std::string matters: std::any would store a bare literal as const char*, which
    // is a different type from the one asked for below.
    EventParams pack({std::any(5), std::any(std::string("text"))});
    EXPECT_EQ(pack.ElementAt<std::string>(1), "text");
    EXPECT_EQ(pack.ElementAt<std::string>(0), std::nullopt);
    EXPECT_EQ(pack.ElementAt<std::string>(2), std::nullopt);
    // ElementAt has not moved the read position, so Next still starts at index 0.
    EXPECT_EQ(pack.Next<int>(), 5);
    EXPECT_EQ(pack.Next<std::string>(), "text");
    EXPECT_EQ(pack.Next<int>(), std::nullopt);
    // Next has run past the end by now, yet FirstOf finds the string, because it searches by type
    // from the start.
    EXPECT_EQ(pack.FirstOf<std::string>(), "text");
    // One message comes from ElementAt with index 2, the other from the third Next. Asking index 0
    // for the wrong type returned nullopt without logging.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"Index is 2 but args count is 2", "Index is 2 but args count is 2"}));
}

}  // namespace
