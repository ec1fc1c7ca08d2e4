/*
 * Verifies that instantiating an object tree, whether from a loaded template or from a live
 * object, copies its structure and fields and redirects its references. A reference to something
 * inside the copied tree must end at the matching copy, while one to anything outside keeps its
 * target. A tree holding a component type that is not registered is refused as a whole.
 */
#include "ContentFixture.h"

using namespace contenttest;
using engine::SceneObject;

namespace {
// References are paths that start with the root's own name. The root points forward to children
// that appear later in the text, and Arm points back to the root, so links can be resolved only
// once the whole tree exists. Values such as health 30 and team Blue differ from what a fresh
// Health would be expected to hold, while regen is left out on purpose to show its default.
const char* kEnemy = R"({
  "name": "Enemy", "tag": "Enemy", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
  "components": [{"type": "Health", "health": 30, "team": "Blue", "tint": [0, 0.5, 1], "loot": [{"coins": 7}],
                  "target": "Enemy/Eye", "buddy": "Enemy/Arm", "enabled": false}],
  "children": [
    {"name": "Eye", "active": false},
    {"name": "Arm", "components": [{"type": "Health", "buddy": "Enemy", "target": "Enemy/Eye"}]}
  ]
})";
}  // namespace

TEST(Instantiate, TemplateRoundTripCopiesEveryField) {
    ContentWorld w;
    w.content.Write("templates/enemy.json", kEnemy);
    auto tpl = w.assets.Load<engine::Template>("templates/enemy.json");
    const SceneObject& root = tpl->Root();
    // The template's objects stay dormant; the copy made from them below does not.
    EXPECT_TRUE(root.IsDormant());
    const Health* h = root.GetComponent<Health>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->health, 30);
    EXPECT_FLOAT_EQ(h->regen, 0.5f);  // not given: keeps the default
    EXPECT_EQ(h->team, Team::Blue);
    EXPECT_FALSE(h->Enabled());
    EXPECT_EQ(h->target.Get(), &root.Child(0));
    // A path that names an object, here "Enemy/Arm", gives a component field the Health found on
    // that object.
    EXPECT_EQ(h->buddy.Get(), root.Child(1).GetComponent<Health>());

    SceneObject& copy = engine::Instantiate(w.rt, *tpl);
    EXPECT_EQ(copy.Name(), "Enemy");
    EXPECT_FALSE(copy.IsDormant());
    EXPECT_EQ(copy.Tag(), "Enemy");
    EXPECT_EQ(copy.GetTransform().LocalPosition(), (engine::Vec3{1, 2, 3}));
    EXPECT_EQ(copy.GetTransform().LocalScale(), (engine::Vec3{2, 2, 2}));
    ASSERT_EQ(copy.ChildCount(), 2u);
    EXPECT_EQ(copy.Child(0).Name(), "Eye");
    EXPECT_FALSE(copy.Child(0).ActiveSelf());
    const auto& fields = engine::FieldsOf<Health>();
    // Compares the written form of the registered fields for the two objects that carry a Health:
    // the root, and Arm at index 1. Eye has none.
    for (const SceneObject* o : {&copy, &copy.Child(1)}) {
        const SceneObject& original = o == &copy ? root : root.Child(1);
        EXPECT_EQ(fields.WriteObject(o->GetComponent<Health>()),
                  fields.WriteObject(original.GetComponent<Health>()))
            << o->Name();
    }
    // References inside the tree point at the copies.
    const Health* ch = copy.GetComponent<Health>();
    EXPECT_EQ(ch->target.Get(), &copy.Child(0));
    EXPECT_EQ(ch->buddy.Get(), copy.Child(1).GetComponent<Health>());
    EXPECT_EQ(copy.Child(1).GetComponent<Health>()->buddy.Get(), ch);
    EXPECT_FALSE(ch->Enabled());
}

TEST(Instantiate, ReferencesOutsideTheCopiedTreeAreKept) {
    ContentWorld w;
    SceneObject& outside = w.rt.CreateObject("Outside");
    SceneObject& live = w.rt.CreateObject("Live");
    SceneObject& child = w.rt.CreateObject("Child", &live);
    Health& h = live.AddComponent<Health>();
    // Three kinds of link in one tree: out of it (outside), from parent down to child, and from
    // child up to the root. Only the first may stay unchanged in the copy.
    h.target = &outside;
    h.buddy = &child.AddComponent<Health>();
    child.GetComponent<Health>()->target = &live;

    SceneObject& parent = w.rt.CreateObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    // The position is given in world space even though a parent is passed. With the parent at x =
    // 10 and a requested x of 1, the local x becomes 1 - 10 = -9.
    SceneObject& copy = engine::Instantiate(w.rt, live, &parent, {1, 2, 3}, engine::Quat::Identity());
    EXPECT_EQ(copy.Parent(), &parent);
    EXPECT_NEAR(copy.GetTransform().Position().x, 1, 1e-5);
    EXPECT_NEAR(copy.GetTransform().LocalPosition().x, -9, 1e-5);
    const Health* ch = copy.GetComponent<Health>();
    EXPECT_EQ(ch->target.Get(), &outside);
    EXPECT_EQ(ch->buddy.Get(), copy.Child(0).GetComponent<Health>());
    EXPECT_EQ(copy.Child(0).GetComponent<Health>()->target.Get(), &copy);
}

TEST(Instantiate, UnregisteredComponentTypeIsRefusedBeforeAnythingIsCreated) {
    struct Stray : engine::Component {
        ENGINE_TYPE(Stray, engine::Component)
    };
    ContentWorld w;
    SceneObject& live = w.rt.CreateObject("Live");
    // The unregistered type sits on the child, not the root, so checking only the top object would
    // find the problem after the copy's root had been made. The unchanged root count rules that
    // out.
    w.rt.CreateObject("Child", &live).AddComponent<Stray>();
    const std::size_t roots = w.rt.ActiveScene().RootCount();
    EXPECT_THROW(engine::Instantiate(w.rt, live), std::invalid_argument);
    EXPECT_EQ(w.rt.ActiveScene().RootCount(), roots);
}
