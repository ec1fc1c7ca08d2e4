// A pool authored as content: its templates list (name, template asset, preload) read through its field
// table.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/content/Assets.h"
#include "engine/content/EngineContentTypes.h"
#include "engine/content/Instantiate.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/PoolContentTypes.h"
#include "engine/pool/Pools.h"

namespace {

// A content directory for one test, named by process id and test name so that test processes
// running side by side do not share files. It must be created inside a running test, since
// current_test_info() is null outside one. The destructor removes the whole tree.
struct TempDir {
    std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                ("wc-pool-" + std::to_string(::getpid()) + "-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { std::filesystem::create_directories(dir / "templates"); }
    ~TempDir() { std::filesystem::remove_all(dir); }
    // The stream is a temporary, so the file is flushed and closed when the statement ends and can
    // be loaded right after. It does not create directories; only those made in the constructor
    // exist.
    void Write(const std::string& path, const std::string& text) const { std::ofstream(dir / path) << text; }
};

}  // namespace

TEST(AuthoredPool, ReadsItsTemplatesAndPreloadsThem) {
    TempDir content;
    content.Write("templates/ball.json", R"({"name": "Ball", "transform": {"scale": [2, 2, 2]}})");
    content.Write("templates/pool.json", R"({
      "name": "Pools",
      "components": [{"type": "ObjectPool", "poolName": "SpawnPool",
                      "templates": [{"name": "Ball", "template": "templates/ball.json", "preload": 3},
                                    {"name": "Nothing", "template": null}]}]
    })");
    engine::HeadlessRuntime rt;
    rt.Log().SetOutputEnabled(false);
    std::vector<std::string> errors;
    auto sub = rt.Log().Subscribe([&](const engine::LogMessage& m) {
        if (m.kind == engine::LogKind::Error)
            errors.emplace_back(m.text);
    });
    // The types are registered before the load, so that the "ObjectPool" entry in the JSON has a
    // type to resolve to.
    engine::RegisterEngineContentTypes(rt);
    engine::RegisterPoolContentTypes(rt);
    auto& assets = *rt.Holder<engine::Assets>();
    assets.SetRoot(content.dir);

    engine::SceneObject& object =
        engine::Instantiate(rt, *assets.Load<engine::Template>("templates/pool.json"));
    engine::ObjectPool* pool = engine::Pools::Get(rt, "SpawnPool");
    ASSERT_NE(pool, nullptr);
    // The object is called "Pools" and the pool "SpawnPool": the lookup goes by the authored
    // poolName, not by the object's name.
    EXPECT_EQ(&pool->GetObject(), &object);
    EXPECT_EQ(pool->Despawned("Ball").size(), 3u);
    EXPECT_FALSE(pool->HasTemplate("Nothing"));  // no template asset: reported, left out
    // The bad entry costs exactly one error and does not keep "Ball" from being preloaded.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"Nothing\" refers to no template asset"), std::string::npos);

    auto ball = pool->Spawn("Ball", {0, 1, 0}, engine::Quat::Identity());
    ASSERT_TRUE(ball);
    EXPECT_EQ(ball->GetTransform().LocalScale(), (engine::Vec3{2, 2, 2}));
    // Ends the subscription while errors is alive; errors is destroyed before rt, so the log must
    // not call back later.
    sub.Dispose();
}
