/*
 * Gives each content test its own folder on disk and a headless runtime that reads from it.
 * ContentWorld ties the parts together: it makes the folder, starts the runtime with its output
 * caught in strings, registers the sample types and then points the assets at the folder. A test
 * writes JSON files with content.Write, loads them through assets or rt, and builds the expected
 * message prefix with File. The sample types cover numbers, enums, colours, nested lists, object
 * and asset references, and actions.
 */
#pragma once
// A throw-away content root and runtime with a few component and record types registered.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/AssetRef.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/content/EventBinding.h"
#include "engine/content/Instantiate.h"
#include "engine/content/ObjectReference.h"
#include "engine/content/RecordTypes.h"

namespace contenttest {

enum class Team { Red, Blue };

}  // namespace contenttest

// Stands outside the namespace and before Health and Tuning, which both have a Team field in their
// tables.
WC_ENUM_NAMES(contenttest::Team, {contenttest::Team::Red, "Red"}, {contenttest::Team::Blue, "Blue"});

namespace contenttest {

// A plain struct, not a component: it describes its own fields so that Health can hold a list of
// them.
struct Loot {
    int coins = 3;
    std::string label = "coin";
    static void DescribeFields(engine::FieldTable<Loot>& f) {
        f.Field("coins", &Loot::coins).Field("label", &Loot::label);
    }
};

class Health : public engine::Component {
    ENGINE_TYPE(Health, engine::Component)
public:
    int health = 100;
    float regen = 0.5f;
    Team team = Team::Red;
    engine::Color tint{1, 1, 1, 1};
    std::vector<Loot> loot;
    engine::Handle<engine::SceneObject> target;
    engine::Handle<Health> buddy;
    // These two counters are not in the field table, so they are no content keys; they record what
    // the Kill and Hurt actions did.
    int kills = 0;
    int hurt = 0;
    void Kill() { ++kills; }
    void Hurt(int amount) { hurt += amount; }
    static void DescribeFields(engine::FieldTable<Health>& f) {
        f.Field("health", &Health::health)
            .Field("regen", &Health::regen)
            .Field("team", &Health::team)
            .Field("tint", &Health::tint)
            .Field("loot", &Health::loot)
            .Field("target", &Health::target)
            .Field("buddy", &Health::buddy);
    }
};

class Button : public engine::Component {
    ENGINE_TYPE(Button, engine::Component)
public:
    engine::EventBinding onClick;
    static void DescribeFields(engine::FieldTable<Button>& f) { f.Field("onClick", &Button::onClick); }
};

struct Tuning {
    int lives = 3;
    float gravity = -9.8f;
    Team team = Team::Blue;
    std::vector<int> levels{1, 2};
    static void DescribeFields(engine::FieldTable<Tuning>& f) {
        f.Field("lives", &Tuning::lives)
            .Field("gravity", &Tuning::gravity)
            .Field("team", &Tuning::team)
            .Field("levels", &Tuning::levels);
    }
};

class Spawner : public engine::Component {
    ENGINE_TYPE(Spawner, engine::Component)
public:
    engine::AssetRef<engine::Template> prefab;
    engine::AssetRef<Tuning> tuning;
    static void DescribeFields(engine::FieldTable<Spawner>& f) {
        f.Field("prefab", &Spawner::prefab).Field("tuning", &Spawner::tuning);
    }
};

// Also handed to RunValidate as a function in the limits tests, so its signature has to fit there
// too.
inline void RegisterTestTypes(engine::Runtime& rt) {
    engine::RegisterEngineContentTypes(rt);
    auto& types = *rt.Holder<engine::ComponentTypes>();
    // Content calls actions by these strings. Hurt takes an int, which is why an "argument" of "x"
    // is refused as not an integer.
    types.Register<Health>().Action("Kill", &Health::Kill).Action("Hurt", &Health::Hurt);
    types.Register<Button>();
    types.Register<Spawner>();
    rt.Holder<engine::RecordTypes>()->Register<Tuning>();
}

struct TempContent {
    // The process id keeps parallel test runs apart and the test name keeps tests apart. It must
    // be created inside a running test, as there is no current test info otherwise. Two of these
    // alive in one test would share a folder, and the first to go would delete it for both.
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("wc-content-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempContent() { std::filesystem::create_directories(dir); }
    ~TempContent() { std::filesystem::remove_all(dir); }
    void Write(const std::string& assetPath, const std::string& text) const {
        const auto file = dir / assetPath;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
};

// A runtime over a temp content root, with the test types registered. Output goes to string streams.
struct ContentWorld {
    // The order of the members matters. The streams come before rt because MakeOptions hands their
    // addresses to the runtime, and since members are destroyed in reverse, they and the folder
    // outlast it.
    TempContent content;
    std::ostringstream log;
    std::ostringstream diagnostics;
    engine::HeadlessRuntime rt{MakeOptions()};
    engine::Assets& assets;
    ContentWorld() : assets(*rt.Holder<engine::Assets>()) {
        RegisterTestTypes(rt);
        assets.SetRoot(content.dir);
    }
    engine::HeadlessOptions MakeOptions() {
        engine::HeadlessOptions o;
        o.logOutput = &log;
        o.diagnosticsOutput = &diagnostics;
        return o;
    }
    // Gives a file's name as the error messages print it, with forward slashes; tests add ": " and
    // the rest.
    std::string File(const std::string& assetPath) const {
        return content.dir.generic_string() + "/" + assetPath;
    }
};

}  // namespace contenttest
