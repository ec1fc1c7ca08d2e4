// The level's dressing: decorative pooled objects at authored points, the background's random material and
// the floating damage label.
#include <algorithm>
#include <set>

#include "GameplayWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "gameplay/LevelTemplate.h"
#include "gameplay/SDamageBalls.h"

namespace gameplaytest {
namespace {

TEST(DamageBalls, EachInfoSpawnsItsTemplateAtItsPointTurnedAtRandomAndAtRest) {
    World w;
    w.Publish();
    w.rt.CreateObject("SDamageBalls").AddComponent<SDamageBalls>();
    auto& point = w.rt.CreateObject("Point");
    point.GetTransform().SetPosition({3, 4, 0});
    // Inactive while it is set up, so the info already has its place and template when it is first
    // enabled.
    point.SetActive(false);
    point.AddComponent<DamageBallInfo>().GO = w.Template("templates/units/Ball.json");
    auto& empty = w.rt.CreateObject("NoTemplate");
    empty.SetActive(false);
    // `GO` is left unset on purpose: this is the case that must be reported instead of spawned.
    empty.AddComponent<DamageBallInfo>();
    point.SetActive(true);
    empty.SetActive(true);
    w.Frames(1);

    const auto balls = w.Spawned("Ball");
    ASSERT_EQ(balls.size(), 1u) << "one spawn for the info with a template";
    const engine::Transform& t = balls[0]->GetTransform();
    // One step of falling moves the ball about 0.6 * 0.02 = 0.012 units, well inside the
    // tolerance.
    EXPECT_NEAR((t.Position() - engine::Vec3{3, 4, 0}).Length(), 0, 0.05f);
    EXPECT_NE(t.LocalEulerAngles(), (engine::Vec3{0, 0, 0})) << "a random orientation";
    if (auto* body = balls[0]->GetComponent<engine::Rigidbody>()) {
        EXPECT_LT(body->Velocity().Length(), 1.f) << "spawned at rest (one step of gravity since)";
    }
    // Counts only lines that name this object, so an unrelated error does not upset the result.
    const auto reported = std::count_if(w.errors.begin(), w.errors.end(), [](const std::string& e) {
        return e.find("[SDamageBalls] \"NoTemplate\"") != std::string::npos;
    });
    EXPECT_EQ(reported, 1) << "the info without a template is reported and spawns nothing";
}

TEST(LevelBackground, NextLevelAndChangeBackgroundDrawFromTheAuthoredMaterials) {
    World w;
    w.Publish();
    auto& bg = w.rt.CreateObject("Background");
    auto& renderer = bg.AddComponent<engine::render::MeshRenderer>();
    auto& holder = w.rt.CreateObject("Level");
    // The renderer and the material list are filled in before the component is first enabled.
    holder.SetActive(false);
    auto& level = holder.AddComponent<LevelTemplate>();
    level._bgMeshRenderer = engine::Handle<engine::render::MeshRenderer>(&renderer);
    for (const char* name : {"bg_lilac", "bg_mint", "bg_sunset"}) {
        const std::string path = std::string("materials/") + name + ".json";
        level._bgMaterials.push_back({path, w.assets.Load<engine::render::Material>(path)});
    }
    holder.SetActive(true);
    w.Frames(1);
    EXPECT_EQ(renderer.GetSharedMaterial(), nullptr) << "nothing is chosen before the first request";

    std::set<const engine::render::Material*> seen;
    // The two requests alternate, 30 draws each. With three materials and even odds, the chance
    // that a given one never comes up in 60 draws is (2/3)^60, about 3 in 100 billion, so the
    // check below does not fail by bad luck.
    for (int i = 0; i < 60; ++i) {
        if (i % 2)
            w.game->LoadNextLevel.Execute();
        else
            w.game->ChangeLevelBG.Execute();
        // Materials are compared by address; a draw that left the renderer without one would put a
        // null in the set and fail the comparison.
        seen.insert(renderer.GetSharedMaterial().get());
    }
    std::set<const engine::render::Material*> authored;
    for (const auto& m : level._bgMaterials)
        authored.insert(m.Get());
    EXPECT_EQ(seen, authored) << "every draw is one of the list, and each is drawn";

    // The last material drawn is still on the renderer, so a request that cleared it or picked
    // another would show.
    level._bgMaterials.clear();
    const auto before = renderer.GetSharedMaterial();
    w.game->ChangeLevelBG.Execute();
    EXPECT_EQ(renderer.GetSharedMaterial(), before) << "an empty list leaves the background";
}

TEST(DamageLabel, SwellsForHalfItsTimeThenShrinksAndFadesAfterIt) {
    World w;
    auto& label = w.rt.CreateObject("Label");
    label.SetActive(false);
    auto& text = label.AddComponent<engine::ui::Text>();
    text.SetColor({1, 0, 0, 1});
    auto& popup = label.AddComponent<DamagePopup>();
    popup.textMesh = engine::Handle<engine::ui::Text>(&text);
    label.SetActive(true);
    // The cases fall at 0.5, 1.0 and 1.2 s. After the peak the expected scale drops by 1 per
    // second (1.5, 1.0, 0.8), while alpha holds at 1 until 1.0 s and then loses 0.6 in 0.2 s.
    struct Case {
        int frames;  // of 0.02 s since the enable
        float scale;
        float alpha;
    };
    int at = 0;
    for (const Case c : {Case{25, 1.5f, 1}, Case{50, 1.0f, 1}, Case{60, 0.8f, 0.4f}}) {
        // `c.frames` counts from the enable, so only the difference is stepped: 25, 25, then 10
        // frames.
        w.Frames(c.frames - at);
        at = c.frames;
        // While shrinking, one frame changes the scale by 0.02 and, once fading, the alpha by
        // 0.06, so the tolerances allow for being a frame off.
        EXPECT_NEAR(label.GetTransform().LocalScale().x, c.scale, 0.05f) << c.frames;
        EXPECT_NEAR(text.GetColor().a, c.alpha, 0.07f) << c.frames;
        EXPECT_FLOAT_EQ(text.GetColor().r, 1) << "only the alpha fades";
    }
    label.SetActive(false);
    label.SetActive(true);
    // Checked without stepping a frame, so the reset has to happen in the enabling itself.
    EXPECT_EQ(label.GetTransform().LocalScale(), (engine::Vec3{1, 1, 1})) << "enabling again starts over";
}

}  // namespace
}  // namespace gameplaytest
