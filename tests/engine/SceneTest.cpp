/*
 * Covers the object model of a runtime: type names and inheritance tests, component searches along
 * the hierarchy, sibling order, poses under reparenting, handles, scenes and layers. Tests build a
 * small tree in a fresh headless runtime, change it and query it right away; where destruction or
 * component callbacks matter, a Step has to run first. The order of callbacks is read as one
 * string from the Journal holder, which the recording components share.
 */
#include <gtest/gtest.h>

#include "Recorder.h"

using namespace engine;
using enginetest::Journal;
using enginetest::Rec;

namespace Orvel::Gui {
struct IMessage {
    ENGINE_ROOT_INTERFACE(IMessage)
public:
    virtual ~IMessage() = default;
};
namespace Controllers {
class ScreenMessage : public Component, public IMessage {
    ENGINE_TYPE(ScreenMessage, Component, IMessage)

public:
    // Being nested, this type gets a full name joined to its outer type with + in place of a dot.
    class Tab : public Component {
        ENGINE_NESTED_TYPE(Tab, ScreenMessage, Component)
    };
};
}  // namespace Controllers
}  // namespace Orvel::Gui

// Sits in the global namespace, so its full name has no prefix.
class GlobalThing : public Component {
    ENGINE_TYPE(GlobalThing, Component)
};

namespace {

using Orvel::Gui::IMessage;
using Orvel::Gui::Controllers::ScreenMessage;

TEST(TypeInfo, NamesAndIsA) {
    const TypeInfo& t = ScreenMessage::StaticType();
    EXPECT_EQ(t.Name(), "ScreenMessage");
    EXPECT_EQ(t.FullName(), "Orvel.Gui.Controllers.ScreenMessage");
    EXPECT_EQ(ScreenMessage::Tab::StaticType().FullName(), "Orvel.Gui.Controllers.ScreenMessage+Tab");
    EXPECT_EQ(ScreenMessage::Tab::StaticType().Name(), "Tab");
    EXPECT_EQ(GlobalThing::StaticType().FullName(), "GlobalThing");
    EXPECT_EQ(Rec::StaticType().FullName(), "enginetest.Rec");
    EXPECT_TRUE(t.IsA<IMessage>());
    EXPECT_TRUE(t.IsA<Component>());
    EXPECT_TRUE(t.IsA<EngineObject>());
    EXPECT_FALSE(t.IsA<Transform>());
    EXPECT_FALSE(Component::StaticType().IsA<ScreenMessage>());
}

TEST(Lookup, ByTypeBaseAndInterface) {
    HeadlessRuntime rt;
    auto& o = rt.CreateObject("A");
    auto& m = o.AddComponent<ScreenMessage>();
    EXPECT_EQ(o.GetComponent<ScreenMessage>(), &m);
    // The interface is a second base of the component, so its address can differ from that of the
    // component. The comparison holds because &m is converted to IMessage* as well.
    EXPECT_EQ(o.GetComponent<IMessage>(), &m);
    EXPECT_EQ(o.GetComponent(IMessage::StaticType()), &m);
    EXPECT_EQ(o.GetComponent<Transform>(), &o.GetTransform());
    EXPECT_EQ(o.GetComponent<GlobalThing>(), nullptr);
    EXPECT_EQ(&m.GetObject().Components().front()->GetObject(), &o);
}

TEST(Lookup, ChildrenParentsAndInactiveOnes) {
    HeadlessRuntime rt;
    // root / (a / a1(inactive) / a1x), b
    auto& root = rt.CreateObject("root");
    auto& a = rt.CreateObject("a", &root);
    auto& a1 = rt.CreateObject("a1", &a);
    auto& a1x = rt.CreateObject("a1x", &a1);
    auto& b = rt.CreateObject("b", &root);
    a1.SetActive(false);
    // The recorders are added in the order a1x, b, a1, which differs from tree order, so the
    // results below show that searches follow the hierarchy and not the order of creation.
    auto& inA1x = a1x.AddComponent<Rec>("a1x");
    auto& inB = b.AddComponent<Rec>("b");
    auto& inA1 = a1.AddComponent<Rec>("a1");
    // Switching a1 off takes a1x with it, so b holds the one recorder that a search limited to
    // active objects can find.
    EXPECT_EQ(root.GetComponentInChildren<Rec>(), &inB);
    EXPECT_EQ(root.GetComponentInChildren<Rec>(true), &inA1);  // depth first, child order
    EXPECT_EQ(root.GetComponentsInChildren<Rec>(true), (std::vector<Rec*>{&inA1, &inA1x, &inB}));
    EXPECT_EQ(root.GetComponentsInChildren<Rec>(), (std::vector<Rec*>{&inB}));
    EXPECT_EQ(a1x.GetComponentInParent<Rec>(), nullptr);  // itself and a1 are inactive in the hierarchy
    EXPECT_EQ(a1x.GetComponentInParent<Rec>(true), &inA1x);
    // The walk starts at the object itself and goes up: a1x, then a1.
    EXPECT_EQ(a1x.GetComponentsInParent<Rec>(true), (std::vector<Rec*>{&inA1x, &inA1}));
    EXPECT_EQ(rt.FindObjectOfType<Rec>(), &inB);
    EXPECT_EQ(rt.FindObjectsOfType<Rec>(true).size(), 3u);
    // A path lookup from a parent passes through inactive objects, unlike the runtime-wide
    // FindObject below.
    EXPECT_EQ(root.Find("a/a1/a1x"), &a1x);
    EXPECT_EQ(rt.FindObject("root/b"), &b);
    EXPECT_EQ(rt.FindObject("a1x"), nullptr);  // inactive
}

TEST(Lookup, TemplatesAreDormantAndInvisible) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    // A dormant object stays out of searches across the runtime, even those that include inactive
    // objects, and its components get no callbacks while frames run.
    auto tmpl = rt.CreateDormant("Template");
    tmpl->AddComponent<Rec>("t");
    rt.Step(2);
    EXPECT_EQ(journal.Take(), "");
    EXPECT_TRUE(tmpl->IsDormant());
    EXPECT_FALSE(tmpl->ActiveInHierarchy());
    EXPECT_EQ(rt.FindObjectOfType<Rec>(true), nullptr);
    EXPECT_NE(tmpl->GetComponentInChildren<Rec>(), nullptr);  // searches inside the template itself work
}

TEST(Hierarchy, SiblingIndicesAndReordering) {
    HeadlessRuntime rt;
    auto& p = rt.CreateObject("p");
    auto& a = rt.CreateObject("a", &p);
    auto& b = rt.CreateObject("b", &p);
    auto& c = rt.CreateObject("c", &p);
    EXPECT_EQ(c.SiblingIndex(), 2);
    // The order goes from a b c to c a b, and then to c b a once a moves last.
    c.SetAsFirstSibling();
    EXPECT_EQ(&p.Child(0), &c);
    EXPECT_EQ(a.SiblingIndex(), 1);
    a.SetAsLastSibling();
    EXPECT_EQ(&p.Child(2), &a);
    EXPECT_EQ(b.SiblingIndex(), 1);
    EXPECT_THROW(p.Child(3), std::out_of_range);
    EXPECT_THROW(p.SetParent(&a), std::invalid_argument);  // under its own child
}

// Compares each axis with a tolerance, since rotations go through rounded floating-point
// arithmetic.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

TEST(Hierarchy, ReparentingKeepsOrResetsTheWorldPose) {
    HeadlessRuntime rt;
    auto& p = rt.CreateObject("p");
    p.GetTransform().SetPosition({1, 2, 3});
    p.GetTransform().SetRotation(Quat::Euler(0, 90, 0));
    p.GetTransform().SetLocalScale({2, 2, 2});
    auto& c = rt.CreateObject("c");
    c.GetTransform().SetPosition({5, 0, 0});
    // To stay at scale 1 in the world under a parent scaled by 2, the child's local scale becomes
    // 0.5; position and rotation are converted likewise.
    c.SetParent(&p);  // keeps the world pose
    ExpectNear(c.GetTransform().Position(), {5, 0, 0});
    ExpectNear(c.GetTransform().LossyScale(), {1, 1, 1});
    ExpectNear(c.GetTransform().EulerAngles(), {0, 0, 0});
    ExpectNear(c.GetTransform().LocalScale(), {0.5f, 0.5f, 0.5f});
    const Vec3 local = c.GetTransform().LocalPosition();
    auto& q = rt.CreateObject("q");
    c.SetParent(&q, false);  // keeps the local pose
    ExpectNear(c.GetTransform().LocalPosition(), local);
    // Without a parent the object becomes a root of the active scene.
    c.SetParent(nullptr);
    EXPECT_EQ(c.Parent(), nullptr);
    EXPECT_EQ(c.GetScene(), &rt.ActiveScene());
}

TEST(Transform, PointsDirectionsAndNormalisedRotations) {
    HeadlessRuntime rt;
    auto& p = rt.CreateObject("p");
    Transform& t = p.GetTransform();
    t.SetLocalRotation(Quat(0, 0, 0, 2));  // not unit
    EXPECT_FLOAT_EQ(t.LocalRotation().w, 1);
    t.SetPosition({10, 0, 0});
    t.SetEulerAngles({0, 0, 90});
    t.SetLocalScale({2, 1, 1});
    // Scale applies first, then rotation, then translation: (1,0,0) becomes (2,0,0), turns 90
    // degrees about z into (0,2,0) and moves to (10,2,0).
    ExpectNear(t.TransformPoint({1, 0, 0}), {10, 2, 0});
    ExpectNear(t.InverseTransformPoint({10, 2, 0}), {1, 0, 0});
    // Directions ignore position and scale, so the length stays 1 despite the x scale of 2.
    ExpectNear(t.TransformDirection({1, 0, 0}), {0, 1, 0});
    ExpectNear(t.InverseTransformDirection({0, 1, 0}), {1, 0, 0});
    ExpectNear(t.LocalToWorldMatrix().MultiplyPoint3x4({0, 0, 0}), {10, 0, 0});
    ExpectNear(t.Up(), {-1, 0, 0});
}

class RectTransform : public Transform {
    ENGINE_TYPE(RectTransform, Transform)

public:
    int parentChanges = 0;

protected:
    void OnParentChanged() override { ++parentChanges; }
};

TEST(Transform, SubclassedTransformsReplaceThePlainOne) {
    HeadlessRuntime rt;
    auto& ui = rt.CreateObject<RectTransform>("Panel");
    EXPECT_NE(dynamic_cast<RectTransform*>(&ui.GetTransform()), nullptr);
    auto& o = rt.CreateObject("Button");
    o.GetTransform().SetLocalPosition({1, 2, 3});
    Handle<Transform> old(o.GetTransform());
    // An object has one transform, so adding a subclass replaces the existing one: the component
    // count stays 1, the local position carries over, and a handle to the old transform goes
    // empty.
    auto& rect = o.AddComponent<RectTransform>();
    EXPECT_EQ(&o.GetTransform(), &rect);
    EXPECT_EQ(o.Components().size(), 1u);
    EXPECT_FALSE(old);
    EXPECT_EQ(rect.LocalPosition(), Vec3(1, 2, 3));
    o.SetParent(&ui);
    EXPECT_EQ(rect.parentChanges, 1);
}

TEST(Handles, EmptyOnceTheTargetIsDestroyed) {
    HeadlessRuntime rt;
    auto& o = rt.CreateObject("A");
    auto& m = o.AddComponent<ScreenMessage>();
    Handle<ScreenMessage> h(m);
    Handle<Component> base = h;
    Handle<IMessage> asInterface(static_cast<IMessage*>(&m));
    Handle<ScreenMessage> back = HandleCast<ScreenMessage>(base);
    EXPECT_TRUE(h && base && asInterface && back);
    EXPECT_EQ(h, base);
    // Destroy takes effect in the next Step, so the handle still converts to true just after the
    // call. The owning object is not affected and outlives its component.
    rt.Destroy(m);
    EXPECT_TRUE(h);
    rt.Step();
    EXPECT_FALSE(h);
    EXPECT_FALSE(asInterface);
    EXPECT_EQ(h.Get(), nullptr);
    EXPECT_TRUE(Handle<SceneObject>(o));
}

TEST(Scenes, ActivePersistentAndUnload) {
    HeadlessRuntime rt;
    Journal& journal = *rt.Holder<Journal>();
    Scene& first = rt.CreateScene("First");
    Scene& second = rt.CreateScene("Second");
    // The scene created first is the active one and receives new objects; creating the second does
    // not change that.
    EXPECT_EQ(&rt.ActiveScene(), &first);
    auto& keep = rt.CreateObject("Keep");
    keep.AddComponent<Rec>("keep");
    rt.DontDestroyOnLoad(keep);
    auto& child = rt.CreateObject("Child", &keep);
    rt.DontDestroyOnLoad(child);  // refused: not a root
    EXPECT_EQ(child.GetScene(), &rt.PersistentScene());
    rt.CreateObject("Gone").AddComponent<Rec>("gone");
    rt.SetActiveScene(second);
    rt.CreateObject("InSecond").AddComponent<Rec>("second");
    journal.Take();
    // The scene counts as unloaded at once, but its objects stay until the next Step. There gone
    // still gets its Start, between the other two, before it is disabled and destroyed.
    rt.UnloadScene(first);
    EXPECT_FALSE(first.IsLoaded());
    rt.Step();
    EXPECT_EQ(journal.Take(), "keep.Start gone.Start second.Start gone.OnDisabled gone.OnDestroyed");
    // The persistent scene is not part of the count.
    EXPECT_EQ(rt.SceneCount(), 1u);
    EXPECT_EQ(&rt.ActiveScene(), &second);
    EXPECT_EQ(keep.GetScene(), &rt.PersistentScene());
    EXPECT_THROW(rt.UnloadScene(rt.PersistentScene()), std::invalid_argument);
}

TEST(Scenes, LayersAndTags) {
    HeadlessRuntime rt;
    auto& o = rt.CreateObject("A");
    EXPECT_EQ(o.Tag(), "Untagged");
    o.SetTag("Enemy");
    EXPECT_TRUE(o.CompareTag("Enemy"));
    rt.Layers().SetName(8, "Ball");
    o.SetLayer(rt.Layers().Find("Ball"));
    EXPECT_EQ(o.Layer(), 8);
    // Default is layer 0 and Ball is layer 8, so the mask is bit 0 plus bit 8: 0x001 + 0x100 =
    // 0x101.
    EXPECT_EQ(rt.Layers().Mask({"Default", "Ball"}), 0x101u);
    EXPECT_THROW(o.SetLayer(32), std::out_of_range);
    EXPECT_THROW(rt.Layers().Mask({"Nope"}), std::invalid_argument);
}

}  // namespace
