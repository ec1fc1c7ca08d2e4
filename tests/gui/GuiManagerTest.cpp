// The GUI stack: display modes, the blocker's place, back-button routing, closing, history and the fade.
#include <algorithm>

#include "core/Modules.h"
#include "tests/gui/GuiFixture.h"

namespace guitest {
namespace {

using Names = std::vector<std::string>;

// Turns the manager's two notices into strings that compare easily: a null top becomes "none", and
// an entry added or removed becomes "+Name" or "-Name".
class GuiManagerTest : public GuiFixture {
protected:
    std::vector<std::string> tops;
    std::vector<std::string> changes;
    void SetUp() override {
        GuiFixture::SetUp();
        // The manager exists only after the base SetUp, so the subscriptions have to follow it.
        manager->TopChanged().Add(
            [this](GuiControllerBase* c) { tops.push_back(c ? c->GetType().Name() : "none"); });
        manager->OnGuiStackChanged().Add([this](GuiControllerBase* c, bool added) {
            changes.push_back((added ? "+" : "-") + c->GetType().Name());
        });
    }
    ui::Canvas* CanvasOf(GuiControllerBase* c) { return c->GetComponent<ui::Canvas>(); }
    // Press and release each get a frame of their own, so the next call counts as a fresh press
    // and not as a key still held down.
    void PressBack() {
        rt.InjectKey(Key::Escape, true);
        rt.Step();
        rt.InjectKey(Key::Escape, false);
        rt.Step();
    }
};

TEST_F(GuiManagerTest, StartUpPublishesTheContractWithTheManager) {
    auto contract = Tarnwick::Common::Modules::Modules::All().Resolve<CGUI>();
    ASSERT_TRUE(contract);
    // The contract holds the interface pointer, so the manager is cast to the same type before the
    // addresses are compared.
    EXPECT_EQ(contract->GuiManager.Value().Get(), static_cast<IGuiManager*>(manager));
    ASSERT_TRUE(manager->Listener());
    // The fixture adds no listener itself, so finding one under the canvas shows that start-up
    // created it.
    EXPECT_TRUE(manager->Listener()->GetObject().IsChildOf(staticCanvas->GetObject()));
}

TEST_F(GuiManagerTest, ScreenIsAppendedUnderTheRootAndReportedAsTop) {
    auto* a = manager->Show<ScreenA>(DisplayMode::Screen);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetObject().Parent(), &staticCanvas->GetObject());
    EXPECT_EQ(StackNames(), Names{"ScreenA"});
    EXPECT_EQ(tops, Names{"ScreenA"});
    EXPECT_EQ(changes, Names{"+ScreenA"});
    EXPECT_TRUE(Logged("Show GUI: ScreenA with mode Screen"));
}

TEST_F(GuiManagerTest, NewScreenClosesTheOldAndGoesBelowThePersistentOverlay) {
    auto* a = manager->Show<ScreenA>(DisplayMode::Screen);
    auto* p = manager->Show<Overlay>(DisplayMode::Persistent);
    // The first two shows have already reported tops; clearing leaves the notices of the ScreenB
    // show alone.
    tops.clear();
    // The handle is taken before the close, so the object can still be checked after its
    // controller has left the stack.
    Handle<SceneObject> aObject(&a->GetObject());
    auto* b = manager->Show<ScreenB>(DisplayMode::Screen);
    EXPECT_EQ(StackNames(), (Names{"ScreenB", "Overlay"}));
    EXPECT_LT(SiblingOf(*b), SiblingOf(*p));
    EXPECT_EQ(tops, Names{"Overlay"}) << "only the old screen's close reports a top; inserting B below the "
                                         "persistent entry raises no notice";
    EXPECT_FALSE(aObject->ActiveSelf()) << "the old screen went back to the pool";
    EXPECT_TRUE(Logged("Close GUI: ScreenA"));
}

TEST_F(GuiManagerTest, DialogHideScreenHidesScreensFirstAndReshowsThemAfterTheLastDialog) {
    auto* s = manager->Show<ScreenA>(DisplayMode::Screen);
    journal().lines.clear();
    auto* d = manager->Show<DialogOne>(DisplayMode::DialogHideScreen);
    // A reference and not a copy: after the later clear() the same name shows the lines that Close
    // writes.
    const auto& j = journal().lines;
    ASSERT_GE(j.size(), 2u);
    // In this mode the screen is hidden before the dialog is even enabled, unlike DialogAddFront,
    // which hides the earlier dialog after the new one is set up.
    EXPECT_EQ(j[0], "ScreenA.hide");
    EXPECT_EQ(j[1], "DialogOne.enable");
    EXPECT_TRUE(s->IsHidden());
    // A screen hides by moving 5000 units sideways, and x returns to 0 when the dialog closes.
    // Dialogs hide differently, by switching off their canvas.
    EXPECT_EQ(ui::RectOf(s->GetObject())->AnchoredPosition().x, 5000);
    journal().lines.clear();
    manager->Close(d, true);
    EXPECT_FALSE(s->IsHidden());
    EXPECT_EQ(ui::RectOf(s->GetObject())->AnchoredPosition().x, 0);
    EXPECT_NE(std::find(j.begin(), j.end(), "ScreenA.open"), j.end()) << "the open animation plays again";
    EXPECT_EQ(manager->ModalObject(), nullptr);
}

// The hidden state must not survive the trip through the pool. ScreenA leaves the stack while
// hidden, so closing the dialog later no longer finds it there to unhide, and the reused object
// has to come back visible some other way.
TEST_F(GuiManagerTest, AScreenClosedWhileADialogHidItIsVisibleWhenShownAgain) {
    auto* s = manager->Show<ScreenA>(DisplayMode::Screen);
    Handle<SceneObject> first(&s->GetObject());
    auto* d = manager->Show<DialogOne>(DisplayMode::DialogHideScreen);
    ASSERT_TRUE(s->IsHidden());
    manager->Show<ScreenB>(DisplayMode::Screen);  // closes the hidden screen into the pool
    manager->Close(d, true);
    auto* again = manager->Show<ScreenA>(DisplayMode::Screen);
    ASSERT_TRUE(again);
    EXPECT_EQ(&again->GetObject(), first.Get()) << "the pool hands back the same object";
    EXPECT_FALSE(again->IsHidden()) << "a shown screen with no dialog over it must be visible";
}

// Pins down the full order of a DialogAddFront show: the new dialog is enabled, initialised,
// opened and set up, then the earlier dialog is hidden, and the caller's callback comes last. A
// callback may therefore count on a controller that is already set up.
TEST_F(GuiManagerTest, OneShowRunsItsStepsInOrder) {
    manager->Show<DialogOne>(DisplayMode::Dialog);
    journal().lines.clear();
    tops.clear();
    changes.clear();
    manager->Show<DialogTwo>(DisplayMode::DialogAddFront,
                             [this](DialogTwo&) { journal().Add("init-method"); });
    EXPECT_EQ(journal().lines, (Names{"DialogTwo.enable", "DialogTwo.init", "DialogTwo.open",
                                      "DialogTwo.setup", "DialogOne.hide", "init-method"}));
    EXPECT_EQ(tops, Names{"DialogTwo"});
    EXPECT_EQ(changes, Names{"+DialogTwo"});
}

TEST_F(GuiManagerTest, DialogAddFrontHidesTheEarlierDialogUntilItCloses) {
    auto* d1 = manager->Show<DialogOne>(DisplayMode::Dialog);
    auto* d2 = manager->Show<DialogTwo>(DisplayMode::DialogAddFront);
    EXPECT_TRUE(d1->IsHidden());
    EXPECT_FALSE(CanvasOf(d1)->Enabled()) << "a dialog hides by disabling its own canvas";
    auto* modal = manager->ModalObject();
    ASSERT_TRUE(modal);
    // The blocker sits directly behind the dialog it serves, one sibling index and one sorting
    // step lower. Both must agree, since the checks cover the hierarchy as well as the canvas
    // order.
    EXPECT_EQ(SiblingOf(*d2), modal->SiblingIndex() + 1);
    EXPECT_EQ(modal->GetComponent<ui::Canvas>()->SortingOrder(), CanvasOf(d2)->SortingOrder() - 1);
    journal().lines.clear();
    manager->Close(d2, true);
    EXPECT_FALSE(d1->IsHidden());
    EXPECT_TRUE(CanvasOf(d1)->Enabled());
    EXPECT_NE(std::find(journal().lines.begin(), journal().lines.end(), "DialogOne.open"),
              journal().lines.end());
    // The same blocker object moves down to the remaining dialog; it is not swapped for another
    // one from the pool.
    ASSERT_EQ(manager->ModalObject(), modal) << "dialogs remain, so the blocker stays";
    EXPECT_EQ(SiblingOf(*d1), modal->SiblingIndex() + 1);
    EXPECT_EQ(modal->GetComponent<ui::Canvas>()->SortingOrder(), CanvasOf(d1)->SortingOrder() - 1);
    // The blocker must also point at the new top dialog, or a tap on it would be meant for the
    // closed one.
    EXPECT_EQ(modal->GetComponent<Modal>()->Dialog(), d1);
}

TEST_F(GuiManagerTest, PlainDialogHidesNothingAndTheBlockerSitsBehindTheNewOne) {
    auto* d1 = manager->Show<DialogOne>(DisplayMode::Dialog);
    auto* d2 = manager->Show<DialogTwo>(DisplayMode::Dialog);
    EXPECT_FALSE(d1->IsHidden());
    auto* modal = manager->ModalObject();
    EXPECT_EQ(modal->SiblingIndex() + 1, SiblingOf(*d2));
    EXPECT_LT(SiblingOf(*d1), modal->SiblingIndex());
    auto* gc1 = static_cast<GuiController*>(d1);
    auto* gc2 = static_cast<GuiController*>(d2);
    // Dialog orders rise in steps of two, 2 and then 4, which leaves the odd number below each
    // free for the blocker. With the canvas at 10, the second dialog ends up at 14.
    EXPECT_EQ(gc1->SortingOrder(), 2);
    EXPECT_EQ(gc2->SortingOrder(), 4);
    EXPECT_EQ(CanvasOf(d2)->SortingOrder(), 10 + 4);
    EXPECT_TRUE(CanvasOf(d2)->OverrideSorting());
    EXPECT_EQ(manager->GetCurrentMaxSortingOrder(), 4);
}

TEST_F(GuiManagerTest, DialogCloseOthersHidesThenClosesTheOthersAndResetsItsSorting) {
    manager->Show<DialogOne>(DisplayMode::Dialog);
    manager->Show<DialogTwo>(DisplayMode::Dialog);
    journal().lines.clear();
    auto* d3 = manager->Show<DialogThree>(DisplayMode::DialogCloseOthers);
    const auto& j = journal().lines;
    // Gives the index of the first matching line, or the journal's size if there is none.
    auto at = [&](const char* line) { return std::find(j.begin(), j.end(), line) - j.begin(); };
    EXPECT_LT(at("DialogOne.hide"), at("DialogOne.close"));
    EXPECT_LT(at("DialogTwo.hide"), at("DialogTwo.close"));
    EXPECT_EQ(StackNames(), Names{"DialogThree"});
    // Numbering starts over once the others are gone: DialogThree gets 2 and not 6, so its canvas
    // is at 12 and the blocker at 11.
    EXPECT_EQ(CanvasOf(d3)->SortingOrder(), 10 + 2);
    auto* modal = manager->ModalObject();
    ASSERT_TRUE(modal);
    EXPECT_EQ(modal->GetComponent<ui::Canvas>()->SortingOrder(), 11);
    EXPECT_EQ(modal->SiblingIndex() + 1, SiblingOf(*d3));
}

TEST_F(GuiManagerTest, ClosingTheLastDialogReturnsTheBlockerToThePool) {
    auto* d = manager->Show<DialogOne>(DisplayMode::Dialog);
    // ModalObject() turns null after the close, so a handle taken now is needed to follow the
    // object into the pool.
    Handle<SceneObject> modal(manager->ModalObject());
    ASSERT_TRUE(modal);
    manager->Close(d, true);
    EXPECT_EQ(manager->ModalObject(), nullptr);
    EXPECT_FALSE(modal->ActiveSelf());
    // Going back to the pool also moves the object out of the canvas and under the pool's own
    // object.
    EXPECT_EQ(modal->Parent(), &pool->GetObject());
}

// One press closes one dialog: DialogTwo goes first, then DialogOne, and the third press leaves
// the stack as it is.
TEST_F(GuiManagerTest, BackButtonClosesDialogsFromTheTopDownAndThenReachesNobody) {
    manager->Show<ScreenA>(DisplayMode::Screen);
    manager->Show<DialogOne>(DisplayMode::Dialog);
    manager->Show<DialogTwo>(DisplayMode::Dialog);
    PressBack();
    EXPECT_EQ(StackNames(), (Names{"ScreenA", "DialogOne"}));
    PressBack();
    EXPECT_EQ(StackNames(), Names{"ScreenA"});
    PressBack();
    EXPECT_EQ(StackNames(), Names{"ScreenA"}) << "a screen does not close on back";
}

TEST_F(GuiManagerTest, BackButtonProcessingPriorities) {
    manager->Show<DialogOne>(DisplayMode::Dialog);
    manager->DisableBackButtonProcessing(true, 5);
    // Priority 3 is lower than the 5 that disabled processing, so this request to enable it again
    // has no effect.
    manager->DisableBackButtonProcessing(false, 3);
    EXPECT_TRUE(manager->Listener()->DisableProcessing);
    PressBack();
    EXPECT_EQ(StackNames(), Names{"DialogOne"}) << "ignored while processing is disabled";
    // Without a priority argument the call does enable processing, yet the stored priority remains
    // 5.
    manager->DisableBackButtonProcessing(false);
    EXPECT_FALSE(manager->Listener()->DisableProcessing);
    EXPECT_EQ(manager->BackButtonPriority(), 5);
    PressBack();
    EXPECT_TRUE(StackNames().empty()) << "the earlier press was not queued; this one closes the dialog";
}

TEST_F(GuiManagerTest, HistoryKeepsTheTenNewestNames) {
    // Before the first show there is no list at all, so callers must expect null here and not an
    // empty list.
    EXPECT_EQ(manager->OpenedGui(), nullptr);
    EXPECT_EQ(manager->LastOpenedGui(), "");
    // Showing the same screen again is recorded every time. Ten ScreenA entries plus one ScreenB
    // make eleven, so the oldest is dropped and ten remain, newest at the front.
    for (int i = 0; i < 10; ++i)
        manager->Show<ScreenA>(DisplayMode::Screen);
    manager->Show<ScreenB>(DisplayMode::Screen);
    ASSERT_TRUE(manager->OpenedGui());
    EXPECT_EQ(manager->OpenedGui()->size(), 10u);
    EXPECT_EQ(manager->LastOpenedGui(), "ScreenB");
    EXPECT_EQ(manager->OpenedGui()->back(), "ScreenA");
}

TEST_F(GuiManagerTest, CloseAllRaisesNoEventAndEmptiesTheStackWhileAnimationsRun) {
    auto* f = manager->Show<FadingScreen>(DisplayMode::Screen);
    manager->Show<DialogOne>(DisplayMode::Dialog);
    rt.Step(30);
    tops.clear();
    changes.clear();
    manager->CloseAll();
    EXPECT_TRUE(StackNames().empty());
    EXPECT_EQ(manager->ModalObject(), nullptr);
    // The stack is emptied at once, but a controller with an animation keeps its object active
    // until that ends. For those frames an active object does not mean an entry on the stack.
    EXPECT_TRUE(f->GetObject().ActiveSelf()) << "the cross-fade close is still running";
    rt.Step(30);
    EXPECT_FALSE(f->GetObject().ActiveSelf());
    EXPECT_TRUE(tops.empty());
    EXPECT_TRUE(changes.empty());
}

// Every bulk close starts a controller's close animation while it is still on the stack, then takes it off.
TEST_F(GuiManagerTest, BulkClosesStartEachCloseAnimationBeforeTakingTheEntryOff) {
    // Expected outcome of one bulk close: closed lists the controllers seen on the stack during
    // their own close, left what remains, and changes and tops the notices raised.
    struct Case {
        const char* name;
        std::function<void(GuiManager&)> close;
        Names closed;
        Names left;
        Names changes;
        Names tops;
    };
    const engine::TypeInfo* keepScreen[] = {&ScreenA::StaticType()};
    // The variants differ in their notices. Both CloseAll forms raise none, while CloseAllExcept
    // reports a removal for each dialog but a top just once, after two closes. Closing runs from
    // the bottom of the stack upwards.
    const Case cases[] = {
        {"CloseAll()",
         [](GuiManager& m) { m.CloseAll(); },
         {"ScreenA", "DialogOne", "DialogTwo"},
         {},
         {},
         {}},
        {"CloseAll(pred)",
         [](GuiManager& m) { m.CloseAll([](const GuiControllerBase& c) { return c.InOwnCanvas(); }); },
         {"DialogOne", "DialogTwo"},
         {"ScreenA"},
         {},
         {}},
        {"CloseAllExcept",
         [&keepScreen](GuiManager& m) { m.CloseAllExcept(keepScreen); },
         {"DialogOne", "DialogTwo"},
         {"ScreenA"},
         {"-DialogOne", "-DialogTwo"},
         {"ScreenA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->Show<ScreenA>(DisplayMode::Screen);
        manager->Show<DialogOne>(DisplayMode::Dialog);
        manager->Show<DialogTwo>(DisplayMode::Dialog);
        Names closedWhileOnStack;
        // Runs as AnimateClose begins. A controller already taken off the stack would be missing
        // from the names and so from the recorded list.
        journal().onClose = [&](GuiControllerBase& closing) {
            const Names names = StackNames();
            if (std::find(names.begin(), names.end(), closing.GetType().Name()) != names.end())
                closedWhileOnStack.push_back(closing.GetType().Name());
        };
        tops.clear();
        changes.clear();
        c.close(*manager);
        // The probe refers to locals of this pass, so it must be gone before the clean-up close
        // below and before the next case.
        journal().onClose = nullptr;
        EXPECT_EQ(closedWhileOnStack, c.closed);
        EXPECT_EQ(StackNames(), c.left);
        EXPECT_EQ(changes, c.changes);
        EXPECT_EQ(tops, c.tops);
        EXPECT_EQ(manager->ModalObject(), nullptr) << "the blocker is gone";
        // Some cases leave ScreenA open; the next one needs an empty stack.
        manager->CloseAll();
    }
}

TEST_F(GuiManagerTest, OpenWindowsAreDialogsAndCloseAllDialogsAndCloseOfATypeBookEachClose) {
    EXPECT_FALSE(manager->HasOpenWindows());
    manager->Show<ScreenA>(DisplayMode::Screen);
    manager->Show<Overlay>(DisplayMode::Persistent);
    EXPECT_FALSE(manager->HasOpenWindows()) << "screens and overlays are not windows";
    manager->Show<DialogOne>(DisplayMode::Dialog);
    manager->Show<DialogTwo>(DisplayMode::DialogAddFront);
    EXPECT_TRUE(manager->HasOpenWindows());

    changes.clear();
    // DialogOne is hidden behind DialogTwo at this point and is closed all the same. Unlike
    // CloseAll(), this call reports each removal.
    manager->CloseAllDialogs();
    EXPECT_EQ(StackNames(), (Names{"ScreenA", "Overlay"}));
    EXPECT_EQ(changes, (Names{"-DialogOne", "-DialogTwo"})) << "each dialog's close is booked";
    EXPECT_FALSE(manager->HasOpenWindows());
    EXPECT_EQ(manager->ModalObject(), nullptr);

    changes.clear();
    manager->Close<Overlay>();
    EXPECT_EQ(StackNames(), Names{"ScreenA"});
    EXPECT_EQ(changes, Names{"-Overlay"});
    manager->Close<RecordingController>();  // a base type closes every controller derived from it
    EXPECT_TRUE(StackNames().empty());
}

TEST_F(GuiManagerTest, ImmediatelyCloseAllExceptSwitchesOffEveryAnimation) {
    auto* kept = static_cast<GuiController*>(manager->Show<Overlay>(DisplayMode::Persistent));
    auto* fading = static_cast<GuiController*>(manager->Show<FadingScreen>(DisplayMode::Screen));
    rt.Step(30);
    const engine::TypeInfo* except[] = {&Overlay::StaticType()};
    manager->ImmediatelyCloseAllExcept(except);
    EXPECT_EQ(StackNames(), Names{"Overlay"});
    // No frame has been stepped since the call, so the object must have been switched off within
    // it, although its template uses a cross-fade.
    EXPECT_FALSE(fading->GetObject().ActiveSelf()) << "closed without animation";
    // Animations are switched off for the controller that stays as well, so its later opens and
    // closes are affected too.
    EXPECT_TRUE(kept->AnimationDisabled());
    EXPECT_EQ(changes.back(), "-FadingScreen");
}

TEST_F(GuiManagerTest, WaitingTryGetPollsEveryFrameUntilTheControllerAppears) {
    int calls = 0;
    manager->TryGet<ScreenB>([&](ScreenB&) { ++calls; }, true);
    rt.Step(5);
    EXPECT_EQ(calls, 0);
    manager->Show<ScreenB>(DisplayMode::Screen);
    // Two frames pass with the screen present, yet the callback runs once: polling ends when the
    // controller has been handed over.
    rt.Step(2);
    EXPECT_EQ(calls, 1);
    int immediate = 0;
    manager->TryGet<ScreenB>([&](ScreenB&) { ++immediate; }, true);
    EXPECT_EQ(immediate, 1) << "a present controller is handed over before the call returns";
}

TEST_F(GuiManagerTest, ShowOfATypeThePoolLacksReturnsNothingAfterClosingTheScreens) {
    manager->Show<ScreenA>(DisplayMode::Screen);
    changes.clear();
    // The type is registered but has no template in the pool. Closing the old screen comes before
    // the pool lookup, so a failed show still costs the caller the screen that was open.
    EXPECT_EQ(manager->Show<RecordingController>(DisplayMode::Screen), nullptr);
    EXPECT_TRUE(Logged("No such gui in GuiPool: guitest.RecordingController"));
    EXPECT_TRUE(StackNames().empty()) << "the first step of the show had already closed the screen";
    EXPECT_EQ(changes, Names{"-ScreenA"});
}

TEST_F(GuiManagerTest, ClosingAControllerThatIsNotOnTheStackOnlyWarns) {
    auto* a = manager->Show<ScreenA>(DisplayMode::Screen);
    manager->Close(a, false);
    changes.clear();
    // The pointer remains usable because the pool keeps the object. Membership of the stack
    // decides here, so the second close logs a warning and raises no notice.
    manager->Close(a, true);
    EXPECT_TRUE(Logged("Cannot close screen guitest.ScreenA. It's not in the GUI stack"));
    EXPECT_TRUE(changes.empty());
}

TEST_F(GuiManagerTest, TapOnTheBlockerClosesTheDialogUnlessItIsModal) {
    auto* d = static_cast<GuiController*>(manager->Show<DialogOne>(DisplayMode::Dialog));
    rt.Step();
    d->IsModal = true;
    auto tap = [this] {
        // The centre of the screen. The dialog template has no image of its own, so the tap
        // reaches the blocker's stretched image behind it. Down and up arrive in one frame and
        // still make a click.
        rt.InjectPointer({PointerPhase::Down, 0, {540, 960}, {}});
        rt.InjectPointer({PointerPhase::Up, 0, {540, 960}, {}});
        rt.Step();
    };
    tap();
    EXPECT_EQ(StackNames(), Names{"DialogOne"});
    d->IsModal = false;
    tap();
    EXPECT_TRUE(StackNames().empty());
}

TEST_F(GuiManagerTest, SecondFadeStopsTheFirstWithoutCompletingIt) {
    auto contract = manager->Contract();
    bool firstDone = false;
    bool secondDone = false;
    contract->DoFadeIn.Execute({1.f, [&] { firstDone = true; }});
    // Thirty frames at 60 per second is half of the one-second fade.
    rt.Step(30);
    contract->DoFadeOut.Execute({0.5f, [&] { secondDone = true; }});
    // Forty frames cover the 30 that the second fade needs. They also bring the total to 70, past
    // the 60 at which the first would have finished, so firstDone staying false shows it was
    // stopped.
    rt.Step(40);
    EXPECT_FALSE(firstDone);
    EXPECT_TRUE(secondDone);
    EXPECT_FLOAT_EQ(staticCanvas->FadeCanvasGroup()->Alpha(), 0);
}

TEST_F(GuiManagerTest, FadeInIsLinearOnUnscaledTimeAndBlocksWhenAsked) {
    auto contract = manager->Contract();
    contract->IsFadeEffectBlocking.Set(true);
    // Scaled time now stands still, so the fade can advance on unscaled time alone.
    rt.Time().SetTimeScale(0);
    bool done = false;
    contract->DoFadeIn.Execute({1.f, [&] { done = true; }});
    auto* cover = staticCanvas->FadeCanvasGroup();
    // The cover must be the last child, since later siblings are drawn on top and would show
    // through the fade.
    EXPECT_EQ(cover->GetObject().SiblingIndex() + 1,
              static_cast<int>(staticCanvas->GetObject().ChildCount()));
    EXPECT_TRUE(cover->BlocksRaycasts());
    // 31 frames are about 0.517 s, so a linear one-second fade is within 0.02 of one half even if
    // the starting frame counts. The next 31 take it past the end.
    rt.Step(31);
    EXPECT_NEAR(cover->Alpha(), 0.5f, 0.02f);
    rt.Step(31);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(cover->Alpha(), 1);
}

TEST_F(GuiManagerTest, FadeWithoutACoverIsSkipped) {
    staticCanvas->fadeCanvasGroup = nullptr;
    bool done = false;
    manager->Contract()->DoFadeIn.Execute({0.1f, [&] { done = true; }});
    // Ten frames are more than the six that 0.1 s would take. A skipped fade does not call its
    // completion callback, so code waiting for it hears nothing.
    rt.Step(10);
    EXPECT_FALSE(done);
    EXPECT_TRUE(Logged("No fade canvas group attached"));
}

}  // namespace
}  // namespace guitest

namespace guitest {
namespace {

// Enter / Space press the main button of the topmost GUI that has one; a dialog without one takes the
// press, a screen or overlay without one lets it through.
TEST_F(GuiFixture, TheMainButtonKeysPressTheTopmostGuisMainButton) {
    // The button goes on the live controller and not on its template, so each GUI gets one exactly
    // when the test wants it. Assigning mainButton is what marks it as the one the keys press.
    const auto addButton = [&](GuiController& gui, int& clicks) {
        SceneObject& object = rt.CreateObject<ui::RectTransform>("Main", &gui.GetObject());
        auto& button = object.AddComponent<ui::Button>();
        button.OnClick().Subscribe([&clicks](rx::Unit) { ++clicks; });
        gui.mainButton = Handle<ui::Button>(&button);
    };
    // Press and release take a frame each, so a second press of the same key is seen as new.
    const auto press = [&](engine::Key key) {
        rt.InjectKey(key, true);
        rt.Step(1);
        rt.InjectKey(key, false);
        rt.Step(1);
    };
    int screenClicks = 0, dialogClicks = 0;
    auto* screen = manager->Show<ScreenA>(DisplayMode::Screen);
    addButton(*screen, screenClicks);
    manager->Show<Overlay>(DisplayMode::Persistent);  // no main button: lets the press through
    rt.Step(2);
    press(engine::Key::Return);
    EXPECT_EQ(screenClicks, 1);

    auto* dialog = manager->Show<DialogOne>(DisplayMode::Dialog);
    rt.Step(2);
    press(engine::Key::Space);
    EXPECT_EQ(screenClicks, 1) << "a dialog without a main button takes the press";
    addButton(*dialog, dialogClicks);
    press(engine::Key::Space);
    EXPECT_EQ(dialogClicks, 1);
    EXPECT_EQ(screenClicks, 1);

    // The dialog still takes the press although its button cannot react, so the count of the
    // screen below does not change either.
    dialog->mainButton->SetInteractable(false);
    press(engine::Key::Return);
    EXPECT_EQ(dialogClicks, 1) << "a button that cannot be pressed now is not pressed";
    EXPECT_EQ(screenClicks, 1);
}

}  // namespace
}  // namespace guitest
