/*
 * Covers how loaded content behaves once it is in memory: event bindings and delayed actions that
 * call component actions by name, records shared between their users, and text assets. Each test
 * writes its files through a ContentWorld, loads them by path and checks the resulting objects.
 * Bad content is expected to throw ContentError, and an unknown action name std::invalid_argument.
 */
#include "ContentFixture.h"
#include "engine/content/TextAsset.h"

using namespace contenttest;

TEST(EventWiring, BindingsCallActionsAndSurviveInstantiateRemapped) {
    ContentWorld w;
    w.content.Write("templates/menu.json", R"({"name": "Menu",
      "components": [{"type": "Button", "onClick": [
          {"object": "Menu/Enemy", "component": "Health", "action": "Kill"},
          {"object": "Menu/Enemy", "component": "Health", "action": "Hurt", "argument": 5}]}],
      "children": [{"name": "Enemy", "components": [{"type": "Health"}]}]})");
    auto tpl = w.assets.Load<engine::Template>("templates/menu.json");
    engine::SceneObject& menu = engine::Instantiate(w.rt, *tpl);
    // Taken from the copy, so the counts below prove that bindings written as "Menu/Enemy" were
    // redirected to the copy's own child.
    Health& enemy = *menu.Child(0).GetComponent<Health>();
    menu.GetComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(enemy.kills, 1);
    EXPECT_EQ(enemy.hurt, 5);
    EXPECT_EQ(tpl->Root().Child(0).GetComponent<Health>()->kills, 0);  // the template's own target untouched

    // The reference enemy dangles from here on and must not be read again.
    w.rt.DestroyImmediate(menu.Child(0));
    menu.GetComponent<Button>()->onClick.Invoke();  // a destroyed target is skipped
}

TEST(EventWiring, DelayedActionFiresAfterTheDelayAndNotAfterDestruction) {
    ContentWorld w;
    Health& a = w.rt.CreateObject("A").AddComponent<Health>();
    Health& b = w.rt.CreateObject("B").AddComponent<Health>();
    w.rt.Step(1);
    auto keepA = engine::InvokeAction(a, "Kill", 0.5);
    auto keepB = engine::InvokeAction(b, "Hurt", 0.5, 2);
    // An unknown action name is refused at the call, not when the delay runs out.
    EXPECT_THROW(engine::InvokeAction(a, "Explode", 0.5), std::invalid_argument);
    // At 60 steps a second, 0.5 s takes 30 steps: 29 fall short and the two further ones pass it.
    // The last 60 show that the action does not repeat.
    w.rt.Step(29);  // 29/60 s later: not yet
    EXPECT_EQ(a.kills, 0);
    w.rt.Destroy(b.GetObject());
    w.rt.Step(2);
    EXPECT_EQ(a.kills, 1);
    w.rt.Step(60);
    EXPECT_EQ(a.kills, 1);
}

TEST(Records, FieldsTheFileOmitsKeepTheirDefaultsAndRecordsAreShared) {
    ContentWorld w;
    w.content.Write("records/tuning.json", R"({"type": "Tuning", "lives": 5, "team": "Red"})");
    w.content.Write("templates/s.json",
                    R"({"name": "S", "components": [{"type": "Spawner", "tuning": "records/tuning.json"}]})");
    auto tuning = w.assets.Load<Tuning>("records/tuning.json");
    EXPECT_EQ(tuning->lives, 5);
    EXPECT_EQ(tuning->team, Team::Red);
    EXPECT_FLOAT_EQ(tuning->gravity, -9.8f);
    EXPECT_EQ(tuning->levels, (std::vector<int>{1, 2}));
    auto s = w.assets.Load<engine::Template>("templates/s.json");
    // Compares addresses, not values: the spawner must hold the very object that the direct load
    // returned.
    EXPECT_EQ(s->Root().GetComponent<Spawner>()->tuning.Get(), tuning.get());
    // The path is already loaded as a Tuning at this point, and that must not let it pass as a
    // Template.
    EXPECT_THROW(w.assets.Load<engine::Template>("records/tuning.json"), engine::ContentError);
}

TEST(TextAssets, ReadAsWrittenAndJsonChecked) {
    ContentWorld w;
    w.content.Write("text/graphicsSettings.json", R"({"quality": 2})");
    w.content.Write("text/broken.json", "{");
    w.content.Write("text/notes.txt", "free text {");
    EXPECT_EQ(engine::LoadText(w.rt, "text/graphicsSettings.json").text, R"({"quality": 2})");
    // The same stray brace that makes broken.json fail is accepted here, because the ending
    // decides whether the text is checked as JSON.
    EXPECT_EQ(engine::LoadText(w.rt, "text/notes.txt").text, "free text {");
    EXPECT_THROW(engine::LoadText(w.rt, "text/broken.json"), engine::ContentError);
}
