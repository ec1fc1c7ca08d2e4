/*
 * Tests a log facade with two separate paths. Calls on OrvelLog write through the engine log only
 * while its gate is open, whereas messages sent to the engine log are collected in a filtered
 * buffer, newest first, as long as handling is enabled. The fixture registers the log and starts
 * the runtime before each of its tests, and the text forms of a message are checked without a
 * runtime.
 */
#include <gtest/gtest.h>

#include "core/OrvelLog.h"
#include "tests/core/World.h"

namespace {

using engine::LogKind;
using Orvel::Utils::OrvelLog;

struct OrvelLogTest : ::testing::Test {
    // Registration has to come before Start, and the world member is already built when this body
    // runs.
    OrvelLogTest() {
        Orvel::Utils::RegisterOrvelLog(world.rt);
        world.rt.Start();
    }
    std::vector<std::string> Buffered() const {
        std::vector<std::string> out;
        for (const auto& m : *OrvelLog::CurrentMessages())
            out.push_back(m.Condition);
        return out;
    }
    coretest::World world;
};

TEST_F(OrvelLogTest, InitCreatesThePersistentObjectAndSilencesTheEngine) {
    EXPECT_NE(world.rt.FindObject("OrvelLog [Created in runtime]"), nullptr);
    EXPECT_FALSE(world.rt.Log().OutputEnabled());
    EXPECT_TRUE(OrvelLog::HandlingEnabled());
    EXPECT_EQ(OrvelLog::LogFilter(), LogKind::Error);
    EXPECT_FALSE(OrvelLog::GUIEnabled());
}

TEST_F(OrvelLogTest, TheClosedGateWritesNothingAndAnOpenOneWritesThroughTheEngine) {
    // Drops what was logged during start-up, so the empty check below covers only the call made
    // with the gate closed.
    world.log.clear();
    OrvelLog::LogErrorFormat("[MSound] {0} sound is missing", "Click");
    EXPECT_TRUE(world.log.empty());
    OrvelLog::SetGateOpen(true);
    OrvelLog::LogErrorFormat("[MSound] {0} sound is missing", "Click");
    OrvelLog::LogWarning("careful");
    EXPECT_EQ(world.Texts(LogKind::Error), std::vector<std::string>{"[MSound] Click sound is missing"});
    EXPECT_EQ(world.Texts(LogKind::Warning), std::vector<std::string>{"careful"});
}

TEST_F(OrvelLogTest, TheBufferKeepsErrorsAndExceptionsOnlyByDefaultNewestFirst) {
    // These go straight to the engine log, not through OrvelLog. They reach the buffer even though
    // engine output is disabled and the gate was not opened.
    world.rt.Log().Log("plain");
    world.rt.Log().Warning("warning");
    world.rt.Log().Error("error");
    world.rt.Log().Exception(std::runtime_error("boom"));
    // An assertion that ends the test, because the lines below index into the result.
    ASSERT_EQ(Buffered().size(), 2u);
    EXPECT_EQ(Buffered()[1], "error");
    EXPECT_NE(Buffered()[0].find("boom"), std::string::npos);

    OrvelLog::Clear();
    // The filter works as a threshold: at Warning, warnings are kept and plain messages are still
    // dropped.
    OrvelLog::SetLogFilter(LogKind::Warning);
    world.rt.Log().Warning("now kept");
    world.rt.Log().Log("still not");
    EXPECT_EQ(Buffered(), std::vector<std::string>{"now kept"});
}

TEST_F(OrvelLogTest, TheBufferHoldsTheNewestHundredAndHandlingIsNeverAttachedTwice) {
    // With a handler attached twice, every error would be stored twice and the oldest entry left
    // would be e51 instead of e1.
    OrvelLog::SetHandlingEnabled(true);
    OrvelLog::SetHandlingEnabled(true);
    // 101 errors, e0 to e100, are one more than the buffer holds, so only e0 falls out.
    for (int i = 0; i < 101; ++i)
        world.rt.Log().Error("e" + std::to_string(i));
    auto buffered = Buffered();
    ASSERT_EQ(buffered.size(), 100u);
    EXPECT_EQ(buffered.front(), "e100");
    EXPECT_EQ(buffered.back(), "e1");

    // Turning handling off stops collection but leaves the stored messages in place.
    OrvelLog::SetHandlingEnabled(false);
    world.rt.Log().Error("ignored");
    EXPECT_EQ(Buffered().front(), "e100");
}

TEST(OrvelLogMessage, TextForms) {
    struct Case {
        LogKind kind;
        const char* stack;
        const char* plain;
        const char* colored;
    };
    // The " : " separator stays even when the stack is empty. Asserts share gray with plain
    // messages, not red with errors.
    const Case cases[] = {
        {LogKind::Warning, "at A", "[Warning] text : at A", "<color=yellow>[Warning] text : at A</color>"},
        {LogKind::Warning, "", "[Warning] text : ", "<color=yellow>[Warning] text : </color>"},
        {LogKind::Error, "", "[Error] text : ", "<color=red>[Error] text : </color>"},
        {LogKind::Exception, "", "[Exception] text : ", "<color=red>[Exception] text : </color>"},
        {LogKind::Assert, "", "[Assert] text : ", "<color=gray>[Assert] text : </color>"},
        {LogKind::Log, "", "[Log] text : ", "<color=gray>[Log] text : </color>"},
    };
    for (const Case& c : cases) {
        OrvelLog::Message m(c.kind, "text", c.stack);
        EXPECT_EQ(m.ToString(), c.plain);
        EXPECT_EQ(m.ToColoredString(), c.colored);
    }
}

}  // namespace
