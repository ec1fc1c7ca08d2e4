/*
 * Injects pointer and key input into a UI scene and checks which object is hit and which callbacks
 * it receives, in what order. Inject() hands over a raw pointer event and a following Step() lets
 * the event system deal with it, while HitAt() asks for the topmost target at a point. Recorder
 * components write to one shared list, so the order of callbacks across several objects can be
 * compared too. Buttons are checked through their click subscriptions and tints.
 */
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "tests/ui/UiFixture.h"

using namespace uitest;

namespace {

// Records every callback as "<object>:<kind>" into a shared list.
class Recorder final : public EventTrigger {
    ENGINE_TYPE(Recorder, EventTrigger)

public:
    // Must be set before any callback arrives, since Add() writes through it unchecked; dragDeltas
    // may stay null. Both point to lists owned by the test.
    std::vector<std::string>* out = nullptr;
    std::vector<Vec2>* dragDeltas = nullptr;
    void Add(const char* kind) { out->push_back(std::string(GetObject().Name()) + ":" + kind); }
    void OnPointerDown(PointerEventData&) override { Add("down"); }
    void OnPointerUp(PointerEventData&) override { Add("up"); }
    void OnPointerClick(PointerEventData&) override { Add("click"); }
    void OnPointerEnter(PointerEventData&) override { Add("enter"); }
    void OnPointerExit(PointerEventData&) override { Add("exit"); }
    void OnInitializePotentialDrag(PointerEventData&) override { Add("init"); }
    void OnBeginDrag(PointerEventData&) override { Add("begin"); }
    void OnDrag(PointerEventData& e) override {
        Add("drag");
        if (dragDeltas)
            dragDeltas->push_back(e.delta);
    }
    void OnEndDrag(PointerEventData&) override { Add("end"); }
    void OnScroll(PointerEventData&) override { Add("scroll"); }
};

class EventSystemTest : public UiFixture {
protected:
    std::vector<std::string> events;
    std::vector<Vec2> deltas;
    // All recorders of a test share the fixture's two lists, which is what makes the order between
    // different objects visible.
    Recorder& Record(SceneObject& o) {
        auto& r = o.AddComponent<Recorder>();
        r.out = &events;
        r.dragDeltas = &deltas;
        return r;
    }
    void Inject(PointerPhase phase, Vec2 p, int button = 0) { rt.InjectPointer({phase, button, p, {}}); }
};

TEST_F(EventSystemTest, TopmostTargetBySortingOrderThenSiblingOrder) {
    SceneObject& low = MakeCanvas("Low", 0);
    SceneObject& high = MakeCanvas("High", 10);
    SceneObject& a = MakeBox("A", low, 0, 0, 200, 200);
    SceneObject& b = MakeBox("B", low, 0, 0, 100, 100);  // later sibling: drawn over A
    MakeBox("Under", high, 500, 500, 100, 100);
    rt.Step();
    // Both boxes cover this point, while (150, 150) lies only in A. Making B the first sibling
    // puts A on top.
    EXPECT_EQ(HitAt({50, 50}), &b);
    EXPECT_EQ(HitAt({150, 150}), &a);
    b.SetAsFirstSibling();
    EXPECT_EQ(HitAt({50, 50}), &a);
    SceneObject& top = MakeBox("Top", high, 0, 0, 100, 100);
    EXPECT_EQ(HitAt({50, 50}), &top);  // higher sorting order wins over draw order
    EXPECT_EQ(HitAt({900, 900}), nullptr);
    // A graphic that is no raycast target lets the hit fall through, here down to the lower
    // canvas.
    top.GetComponent<Image>()->SetRaycastTarget(false);
    EXPECT_EQ(HitAt({50, 50}), &a);
}

TEST_F(EventSystemTest, NestedOverrideCanvasAndRaycasterAddedAtRunTime) {
    SceneObject& root = MakeCanvas("Root", 0);
    SceneObject& content = MakeBox("Content", root, 0, 0, 300, 300);
    SceneObject& dialog = MakeBox("Dialog", root, 0, 0, 300, 300);
    SceneObject& blocker = MakeBox("Blocker", root, 0, 0, 300, 300);  // drawn last
    // Dialog precedes Blocker among the siblings, so it can win only through its own sorting
    // order: 20 against 19. Lowered to 18 it loses again.
    auto& dialogCanvas = dialog.AddComponent<Canvas>();
    dialogCanvas.SetOverrideSorting(true);
    dialogCanvas.SetSortingOrder(20);
    blocker.AddComponent<Canvas>().SetOverrideSorting(true);
    blocker.GetComponent<Canvas>()->SetSortingOrder(19);
    blocker.AddComponent<GraphicRaycaster>();  // added by code
    rt.Step();
    EXPECT_EQ(HitAt({10, 10}), &dialog);
    dialogCanvas.SetSortingOrder(18);
    EXPECT_EQ(HitAt({10, 10}), &blocker);
    // With both nested canvases inactive, the hit falls back to the content drawn by the root
    // canvas.
    blocker.SetActive(false);
    dialog.SetActive(false);
    EXPECT_EQ(HitAt({10, 10}), &content);
}

TEST_F(EventSystemTest, CanvasGroupsDecideHitTestingByBlocksRaycastsOnly) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& below = MakeBox("Below", canvas, 0, 0, 200, 200);
    auto& button = below.AddComponent<Button>();
    int clicks = 0;
    auto sub = button.OnClick().Subscribe([&] { ++clicks; });
    SceneObject& cover = MakeBox("Cover", canvas, 0, 0, 200, 200);
    auto& group = cover.AddComponent<CanvasGroup>();
    rt.Step();

    // Cover lies over the button and keeps taking hits whatever its alpha or interactable flag
    // says. The click count rises only once it stops blocking raycasts.
    group.SetAlpha(0);  // invisible but still blocking
    Tap({50, 50});
    EXPECT_EQ(HitAt({50, 50}), &cover);
    EXPECT_EQ(clicks, 0);

    group.SetAlpha(1);
    group.SetInteractable(false);  // not reacting, still swallowing
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);

    group.SetBlocksRaycasts(false);  // passes through
    Tap({50, 50});
    EXPECT_EQ(HitAt({50, 50}), &below);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, TapSequence) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& panel = MakeBox("Panel", canvas, 0, 0, 400, 400);
    SceneObject& item = MakeBox("Item", panel, 0, 0, 100, 100);
    Record(item);
    rt.Step();
    Tap({50, 50});
    // The pointer enters before it presses and leaves after the click. A possible drag is
    // announced at once on press, although this tap never becomes one.
    EXPECT_EQ(events, (std::vector<std::string>{"Item:enter", "Item:down", "Item:init", "Item:up",
                                                "Item:click", "Item:exit"}));
}

TEST_F(EventSystemTest, DragSequenceThresholdAndDeltas) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& item = MakeBox("Item", canvas, 0, 0, 400, 400);
    Record(item);
    rt.Step();
    Inject(PointerPhase::Down, {100, 100});
    // Nine pixels from the press point: no drag begins, and the recorder hears nothing about the
    // move.
    Inject(PointerPhase::Move, {109, 100});  // under the 10-pixel threshold
    rt.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"Item:enter", "Item:down", "Item:init"}));
    Inject(PointerPhase::Move, {110, 100});  // exactly at the threshold
    Inject(PointerPhase::Move, {120, 105});
    rt.Step();
    Inject(PointerPhase::Up, {130, 105});
    rt.Step();
    EXPECT_EQ(events,
              (std::vector<std::string>{"Item:enter", "Item:down", "Item:init", "Item:begin", "Item:drag",
                                        "Item:drag", "Item:drag", "Item:up", "Item:end", "Item:exit"}));
    // The first delta runs from the press point, 100 to 110, so the nine pixels held back earlier
    // are not lost. Releasing at a new position adds a last drag before the up, and the three
    // deltas sum to the full travel of (30, 5).
    EXPECT_EQ(deltas, (std::vector<Vec2>{{10, 0}, {10, 5}, {10, 0}}));  // no click after a drag
}

TEST_F(EventSystemTest, UpAndEndDragGoToThePressedObjectWhenReleasedElsewhere) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& a = MakeBox("A", canvas, 0, 0, 100, 100);
    SceneObject& b = MakeBox("B", canvas, 500, 0, 100, 100);
    Record(a);
    Record(b);
    rt.Step();
    Inject(PointerPhase::Down, {50, 50});
    Inject(PointerPhase::Move, {550, 50});
    Inject(PointerPhase::Up, {550, 50});
    rt.Step();
    // Hover follows the pointer, so A is left and B entered, but the drag, up and end stay with A
    // because it was pressed. The release is at the last move's position and adds no drag; B gets
    // neither an up nor a click.
    EXPECT_EQ(events, (std::vector<std::string>{"A:enter", "A:down", "A:init", "A:exit", "B:enter", "A:begin",
                                                "A:drag", "A:up", "A:end", "B:exit"}));
}

TEST_F(EventSystemTest, CallbacksBubbleToTheNearestHandlerAndOtherPointersWait) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& panel = MakeBox("Panel", canvas, 0, 0, 400, 400);
    SceneObject& label = MakeBox("Label", panel, 0, 0, 100, 100);  // no handler of its own
    auto& button = panel.AddComponent<Button>();
    int clicks = 0;
    auto sub = button.OnClick().Subscribe([&] { ++clicks; });
    rt.Step();
    // The press hits Label, which has no handler, and goes up to the button on its parent Panel.
    Inject(PointerPhase::Down, {50, 50}, 0);
    Inject(PointerPhase::Down, {50, 50}, 1);  // a second pointer while the first is down: ignored
    Inject(PointerPhase::Up, {50, 50}, 1);
    rt.Step();
    // The ignored pointer's release must not end the first press, so the button is still pressed
    // and tinted so.
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(button.TargetGraphic()->Tint(), button.Colors().pressed);
    Inject(PointerPhase::Up, {50, 50}, 0);
    rt.Step();
    EXPECT_EQ(clicks, 1);
    (void)label;

    // A secondary button taps through the event system but the button ignores it.
    Tap({50, 50});
    rt.InjectPointer({PointerPhase::Down, 1, {50, 50}, {}});
    rt.InjectPointer({PointerPhase::Up, 1, {50, 50}, {}});
    rt.Step();
    // One click from the first press and one from the tap; the secondary button adds none.
    EXPECT_EQ(clicks, 2);
}

TEST_F(EventSystemTest, DisabledOrNonInteractableButtonsDoNotReactAndTintsKeepTheColour) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& box = MakeBox("Box", canvas, 0, 0, 100, 100);
    auto& button = box.AddComponent<Button>();
    auto* image = box.GetComponent<Image>();
    image->SetColor({0, 0, 1, 1});
    int clicks = 0;
    auto sub = button.OnClick().Subscribe([&] { ++clicks; });
    rt.Step();
    // A button can be switched off by its interactable flag or by disabling the component, and
    // neither may click. The disabled look goes into the tint, so the image's own blue survives.
    button.SetInteractable(false);
    Tap({50, 50});
    EXPECT_EQ(image->Tint(), button.Colors().disabled);
    EXPECT_EQ(image->GetColor(), (Color{0, 0, 1, 1}));
    button.SetInteractable(true);
    button.SetEnabled(false);
    Tap({50, 50});
    EXPECT_EQ(clicks, 0);
    button.SetEnabled(true);
    Tap({50, 50});
    EXPECT_EQ(clicks, 1);
}

class ClickCounter final : public Button {
    ENGINE_TYPE(ClickCounter, Button)

public:
    int downs = 0;
    // Counts the press, then passes it on. Without the base call the button would miss the press
    // that its click handling starts from.
    void OnPointerDown(PointerEventData& e) override {
        ++downs;
        Button::OnPointerDown(e);
    }
};

TEST_F(EventSystemTest, SubclassedButtonKeepsTheOrdinaryHandling) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& box = MakeBox("Box", canvas, 0, 0, 100, 100);
    auto& button = box.AddComponent<ClickCounter>();
    int clicks = 0;
    auto sub = button.OnClick().Subscribe([&] { ++clicks; });
    rt.Step();
    Tap({50, 50});
    EXPECT_EQ(button.downs, 1);
    EXPECT_EQ(clicks, 1);
}

class Thrower final : public EventTrigger {
    ENGINE_TYPE(Thrower, EventTrigger)

public:
    void OnPointerDown(PointerEventData&) override { throw std::runtime_error("handler failed"); }
};

TEST_F(EventSystemTest, HandlerExceptionsAreLoggedAndDeliveryGoesOn) {
    SceneObject& canvas = MakeCanvas("Canvas");
    SceneObject& box = MakeBox("Box", canvas, 0, 0, 100, 100);
    // Added before the recorder on the same object, so an exception that cut delivery short would
    // show up as missing events. The six expected are those of an ordinary tap.
    box.AddComponent<Thrower>();
    Record(box);
    rt.Step();
    Tap({50, 50});
    EXPECT_NE(log.str().find("handler failed"), std::string::npos);
    EXPECT_EQ(events.size(), 6u);  // the recorder on the same object still heard everything
}

TEST_F(EventSystemTest, BackKeyReachesListeners) {
    int backs = 0;
    auto sub = UiModule::Of(rt).BackPresses().Subscribe([&](rx::Unit) { ++backs; });
    rt.InjectKey(Key::Escape, true);
    rt.Step();
    EXPECT_TRUE(UiModule::Of(rt).BackPressed());
    // No new key event is injected, so BackPressed() falls back to false after one frame even
    // though the key was never released, and listeners hear one press.
    rt.Step();
    EXPECT_FALSE(UiModule::Of(rt).BackPressed());
    EXPECT_EQ(backs, 1);
}

}  // namespace
