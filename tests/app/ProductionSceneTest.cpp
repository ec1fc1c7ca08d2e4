// The game as shipped: a headless run of the built content on a fresh profile goes from the loading scene
// through the fade to the lobby, and the lobby's play button starts the first level.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/HeadlessSession.h"
#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Text.h"
#include "screens/LobbyScreen.h"
#include "tests/support/JsonFile.h"
#include "tests/support/TempFolder.h"

namespace apptest {
using testsupport::ReadJsonFile;
using testsupport::TempFolder;
namespace {

using Json = nlohmann::ordered_json;

app::Options FreshRun(const TempFolder& folder, std::int64_t frames) {
    app::Options o;
    o.mode = app::Mode::Headless;
    o.profileDir = (folder.Path() / "profile").string();
    o.contentDir = WC_TEST_CONTENT_DIR;
    o.seed = 11;
    o.frames = frames;
    o.dumpStateFile = (folder.Path() / "state.json").string();
    return o;
}

// The topmost screen or dialog; the toast overlay (ScreenMessage, Persistent once shown) is left out: a
// fresh profile's first lobby shows the analytics notice in it.
Json TopOfGuiStack(const Json& dump) {
    const Json& stack = dump["gui"]["stack"];
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if ((*it)["type"] != "ScreenMessage")
            return (*it)["type"];
    }
    return Json();
}

TEST(ProductionScene, AFreshProfileReachesTheLobbyAtLevelOneWithNoMoney) {
    TempFolder folder;
    std::ostringstream errors;
    const app::Options options = FreshRun(folder, 300);  // five seconds of game time
    app::HeadlessSession session(options, errors);
    ASSERT_EQ(session.Prepare(), 0) << errors.str();
    while (!session.Done())
        session.Step();

    using Orvel::HyperCasualTemplate::Screens::LobbyScreen;
    auto* lobby = session.Runtime().FindObjectOfType<LobbyScreen>();
    ASSERT_NE(lobby, nullptr);
    engine::SceneObject* level = lobby->GetObject().Find("Level");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->GetComponent<engine::ui::Text>(), nullptr);
    EXPECT_EQ(level->GetComponent<engine::ui::Text>()->GetText(), "LEVEL 1");

    ASSERT_EQ(session.Finish(), 0) << errors.str();
    const Json dump = ReadJsonFile(*options.dumpStateFile);
    EXPECT_EQ(TopOfGuiStack(dump), "LobbyScreen");
    ASSERT_EQ(dump["gui"]["stack"].size(), 2u);
    EXPECT_EQ(dump["gui"]["stack"].back()["type"], "ScreenMessage") << "the first start's analytics notice";
    // What the lobby shows, without a window: its texts and where its objects are on the screen.
    const Json& shown = dump["gui"]["stack"].front();
    bool levelText = false;
    for (const Json& text : shown["texts"])
        levelText = levelText || (text["path"] == "Level" && text["text"] == "LEVEL 1");
    EXPECT_TRUE(levelText) << shown["texts"].dump();
    ASSERT_TRUE(shown["rects"].contains("Play")) << shown["rects"].dump();
    const Json& play = shown["rects"]["Play"];
    const Json& whole = shown["rects"][""];
    EXPECT_GT(play[2].get<float>(), 0);
    EXPECT_GE(play[0].get<float>(), whole[0].get<float>());
    EXPECT_LE(play[0].get<float>() + play[2].get<float>(), whole[0].get<float>() + whole[2].get<float>() + 1);
    const Json& data = dump["contracts"]["App.Common"]["CData"];
    EXPECT_EQ(data["Money"], 0);
    EXPECT_EQ(data["CurrentLevelNumber"], 0);
    // The loading screen and its scene are gone once the lobby shows.
    EXPECT_EQ(session.Runtime().FindObject("LoadingCanvas"), nullptr);
    // The quality manager selected the engine level named after its choice (the authored level names).
    const auto& quality = engine::DeviceServices::Of(session.Runtime()).Quality();
    ASSERT_FALSE(quality.LevelNames().empty());
    EXPECT_EQ(quality.LevelNames()[static_cast<std::size_t>(quality.Level())],
              dump["contracts"]["Modules.All"]["CQM"]["Quality"].get<std::string>());
    // The shader warm-up prepared the authored collection while loading.
    EXPECT_GT(engine::DeviceServices::Of(session.Runtime()).Shaders().TotalVariantsWarmed(), 0);
}

TEST(ProductionScene, ThePlayButtonStartsTheFirstLevel) {
    TempFolder folder;
    std::ostringstream errors;
    app::Options options = FreshRun(folder, 420);
    options.inputFile = folder.File("play.jsonl", "{\"t\":5.0,\"click\":\"LobbyScreen/Play\"}\n");
    ASSERT_EQ(app::HeadlessSession(options, errors).Run(), 0) << errors.str();
    const Json dump = ReadJsonFile(*options.dumpStateFile);
    EXPECT_EQ(TopOfGuiStack(dump), "GameScreen");
    bool levelStarted = false;
    for (const Json& event : dump["analytics"])
        if (event["event"] == "Level_start" && event["parameters"]["level"] == 1)
            levelStarted = true;
    EXPECT_TRUE(levelStarted);
}

TEST(ProductionScene, ADragToTheRightMovesThePlatformRight) {
    TempFolder folder;
    std::ostringstream errors;
    app::Options options = FreshRun(folder, 420);
    std::string script =
        "{\"t\":5.0,\"click\":\"LobbyScreen/Play\"}\n"
        "{\"t\":6.0,\"pointer\":\"down\",\"x\":270,\"y\":200}\n";
    for (int i = 1; i < 20; ++i)
        script += "{\"t\":" + std::to_string(6 + i * 0.05) +
                  ",\"pointer\":\"move\",\"x\":" + std::to_string(270 + i * 8) + ",\"y\":200}\n";
    options.inputFile = folder.File("drag.jsonl", script);
    app::HeadlessSession session(options, errors);
    ASSERT_EQ(session.Prepare(), 0) << errors.str();
    engine::SceneObject* platform = nullptr;
    while (!session.Done()) {
        session.Step();
        if (!platform)
            platform = session.Runtime().FindObject("PlatformRoot/Platform");
    }
    ASSERT_NE(platform, nullptr);
    EXPECT_GT(platform->GetTransform().Position().x, 1.f);
    EXPECT_LE(platform->GetTransform().Position().x, 31.f);  // the clamp keeps it inside the walls
    EXPECT_EQ(session.Finish(), 0) << errors.str();
}

}  // namespace
}  // namespace apptest
