// The screen-message overlay: toasts and their animated life, the column's overflow and slide, delayed
// warnings, the connecting indicator, and the manager's message operations.
#include "tests/gui/MessagesFixture.h"

namespace guitest {
namespace {

class ScreenMessageTest : public MessagesFixture {};

TEST_F(ScreenMessageTest, TheFirstMessageShowsTheOverlayAsAPersistentEntry) {
    manager->ShowMessage("hello");
    ASSERT_NE(Overlay(), nullptr);
    EXPECT_EQ(Overlay()->GetDisplayMode(), DisplayMode::Persistent);
    EXPECT_EQ(StackNames(), std::vector<std::string>{"ScreenMessage"});
    manager->ShowAlert("second");
    EXPECT_EQ(manager->GetAll<ScreenMessage>().size(), 1u) << "later messages reuse the overlay";
    ASSERT_EQ(Toasts().size(), 2u);
    EXPECT_EQ(TextOf(Toasts()[0]), "hello");
}

TEST_F(ScreenMessageTest, EachOperationColoursItsToast) {
    manager->ShowAlert("alert");
    // The alert goes first so that its colour, read before the others exist, stands for the
    // template's own colour.
    const Color authored = ColorOf(Toasts()[0]);
    manager->ShowMessage("message");
    manager->ShowWarning("warning", 0);
    ASSERT_EQ(Toasts().size(), 3u);
    EXPECT_EQ(TextOf(Toasts()[2]), "warning") << "a warning without a delay shows at once";
    EXPECT_NE(authored, ScreenMessage::kWhite) << "the alert keeps the template's own colour";
    EXPECT_EQ(ColorOf(Toasts()[1]), ScreenMessage::kWhite);
    EXPECT_EQ(ColorOf(Toasts()[2]), ScreenMessage::kYellow);
}

TEST_F(ScreenMessageTest, AnimatedToastShowsThenHidesAndDestroysItself) {
    manager->ShowMessage("hello");
    // A handle is kept rather than a raw pointer because the toast destroys itself later in the
    // test, and the handle then turns false.
    Handle<MessageElement> toast(Toasts().at(0));
    StepSeconds(1);
    ASSERT_TRUE(toast);
    EXPECT_FLOAT_EQ(AlphaOf(toast.Get()), 1) << "the show animation faded it in";
    StepSeconds(2.1);  // the timer fires "hide" at 3 s; the hide animation is still running
    ASSERT_TRUE(toast);
    EXPECT_LT(AlphaOf(toast.Get()), 1);
    // The steps add up to 3.6 s: the timer fires at 3 s, the check at 3.1 s catches the fade
    // partway, and this last half second outlasts the hide animation.
    StepSeconds(0.5);
    EXPECT_FALSE(toast) << "the end of the hide animation destroyed it";
    EXPECT_FALSE(Logged("has no receiver")) << "the Kill event has its receiver";
}

TEST_F(ScreenMessageTest, TheSixthToastQuickHidesTheOldest) {
    // Five toasts fill the column without hiding one. The loop takes no frames, so all of them are
    // the same age and only the column's limit can push the first out.
    for (int i = 0; i < 5; ++i)
        manager->ShowMessage("m" + std::to_string(i));
    Handle<MessageElement> oldest(Toasts().at(0));
    EXPECT_FALSE(oldest->IsHiding());
    manager->ShowMessage("m5");
    EXPECT_TRUE(oldest->IsHiding());
    EXPECT_FALSE(Toasts().at(1)->IsHiding());
    // Half a second is enough for quick_hide but far short of the 3 s timer, so the five newer
    // toasts must still be there.
    StepSeconds(0.5);
    EXPECT_FALSE(oldest) << "quick_hide ends by destroying the toast";
    EXPECT_EQ(Toasts().size(), 5u);
    EXPECT_EQ(TextOf(Toasts()[0]), "m1");
}

TEST_F(ScreenMessageTest, HideActsOnce) {
    manager->ShowMessage("a");
    MessageElement* toast = Toasts().at(0);
    toast->Hide();
    StepSeconds(0.05);
    toast->Hide();  // would restart quick_hide if it acted again
    // Only 0.25 s pass after the first Hide, well before the 3 s timer, so an empty column can
    // only come from Hide.
    StepSeconds(0.2);
    EXPECT_TRUE(Toasts().empty());
}

TEST_F(ScreenMessageTest, AtTheLowestQualityToastsVanishOnATimerAndTheColumnStaysPut) {
    SetQuality(0);
    manager->ShowMessage("first");
    // No slide runs at this quality, so the position right after the first message is already the
    // resting one. At a higher quality the column would start one toast height lower here.
    const Vec2 resting = ui::RectOf(Column())->AnchoredPosition();
    Handle<MessageElement> first(Toasts().at(0));
    for (int i = 0; i < 5; ++i)
        manager->ShowMessage("more");
    // This is read before a frame steps, while the object can still be reached through the handle
    // and its destruction is only pending.
    EXPECT_TRUE(first->GetObject().IsDestroyPending()) << "an overflowing toast is destroyed at once";
    EXPECT_EQ(ui::RectOf(Column())->AnchoredPosition(), resting);
    EXPECT_EQ(AlphaOf(Toasts().at(0)), 0) << "no show animation runs";
    // Six messages less the one pushed out leave five. They are still present at 2.9 s and gone at
    // 3.1 s, on either side of the 3 s duration.
    StepSeconds(2.9);
    EXPECT_EQ(Toasts().size(), 5u);
    StepSeconds(0.2);
    EXPECT_TRUE(Toasts().empty()) << "each toast is removed after the info duration";
}

TEST_F(ScreenMessageTest, ANewToastSlidesTheColumnUpToItsRestingPosition) {
    manager->ShowMessage("a");
    ScreenMessage* overlay = Overlay();
    auto* column = ui::RectOf(Column());
    // The column rests at y = 440 and a toast is 170 high, so the slide starts at 270.
    EXPECT_EQ(column->AnchoredPosition(), (Vec2{0, 440 - 170})) << "one toast height below its rest";
    EXPECT_TRUE(overlay->IsSliding());
    StepSeconds(0.1);
    // After 0.1 s the column must have covered more than 60 of the 170 units (270 to above 330)
    // without having arrived. By 0.35 s it must be exactly at rest.
    EXPECT_GT(column->AnchoredPosition().y, 330);
    EXPECT_LT(column->AnchoredPosition().y, 440);
    StepSeconds(0.25);
    EXPECT_EQ(column->AnchoredPosition(), overlay->_defaultMessagesPosition);
    EXPECT_FALSE(overlay->IsSliding());
}

TEST_F(ScreenMessageTest, TheOverlaysFadeDoesNotStrandTheSlideOrDropADelayedWarning) {
    manager->ShowConnection(true, "connecting");
    manager->ShowMessage("a");
    manager->ShowWarning("later", 1);
    // This comes in the same frame as the toast's slide and the pending warning, so both are still
    // outstanding when the cross-fade starts.
    manager->ShowConnection(false, "done");  // the close cross-fade stops the overlay's own routines
    // The second slide starts at 1 s and needs at most 0.35 s, so it is over by 1.5 s. The first
    // toast lives for 3 s, which is why two are expected.
    StepSeconds(1.5);                        // the warning at 1 s slides the column once more
    EXPECT_EQ(ui::RectOf(Column())->AnchoredPosition(), Overlay()->_defaultMessagesPosition);
    ASSERT_EQ(Toasts().size(), 2u);
    EXPECT_EQ(TextOf(Toasts()[1]), "later");
}

TEST_F(ScreenMessageTest, ADelayedWarningAppearsAfterItsDelay) {
    manager->ShowWarning("careful", 2);
    // The overlay is shown by the call itself; only the toast waits for the delay.
    ASSERT_NE(Overlay(), nullptr);
    StepSeconds(1.9);
    EXPECT_TRUE(Toasts().empty());
    StepSeconds(0.2);
    ASSERT_EQ(Toasts().size(), 1u);
    EXPECT_EQ(ColorOf(Toasts()[0]), ScreenMessage::kYellow);
}

TEST_F(ScreenMessageTest, TheIndicatorStaysWhileConnectingRequestsRemain) {
    manager->ShowConnection(true, "one");
    manager->ShowConnection(true, "two");
    auto* element = Overlay()->_connectionElement.Get();
    EXPECT_TRUE(element->IsShown());
    EXPECT_EQ(element->_label->GetText(), "two");
    // Two requests are open, so this call leaves one. The indicator therefore stays and only its
    // text changes; the next false call brings the count to 0 and hides it.
    manager->ShowConnection(false, "still");
    StepSeconds(0.5);  // the close fade, then the indicator update
    EXPECT_TRUE(element->IsShown());
    EXPECT_EQ(element->_label->GetText(), "still");
    EXPECT_FLOAT_EQ(Overlay()->CanvasGroup().Alpha(), 1) << "the overlay pops back to full alpha";
    manager->ShowConnection(false, "done");
    StepSeconds(0.5);
    EXPECT_FALSE(element->IsShown());
    EXPECT_EQ(Overlay()->RetainCount(), 0);
    manager->ShowConnection(false, "unmatched");
    StepSeconds(0.5);
    EXPECT_EQ(Overlay()->RetainCount(), 0) << "an unmatched call does not go below zero";
    // A count that had slipped to -1 would only reach 0 with this request, so the indicator
    // showing again also proves the lower bound.
    manager->ShowConnection(true, "again");
    EXPECT_TRUE(element->IsShown());
}

TEST_F(ScreenMessageTest, TheIconFadesTheRadioInThenPulsesTheWaves) {
    manager->ShowConnection(true, "connecting");
    auto* icon = Overlay()->_connectionElement->_connectingIcon.Get();
    ASSERT_TRUE(icon->IsShown());
    auto* radio = icon->_radioIcon.Get();
    auto* wave0 = icon->_waveIcons.at(0).Get();
    EXPECT_EQ(radio->Alpha(), 0);
    // The fade has run for 0.35 - 0.2 = 0.15 s of its 0.3 s, so the alpha should be near one half.
    StepSeconds(0.35);  // radio delay 0.2, fade-in 0.3
    EXPECT_GT(radio->Alpha(), 0.3f);
    EXPECT_LT(radio->Alpha(), 0.7f);
    // At 0.65 s the radio has been complete since 0.5 s, and wave 0 is 0.15 s into its 0.25 s
    // fade, at about 0.6.
    StepSeconds(0.3);  // wave 0 starts at 0.5 s and fades in over 0.25 s
    EXPECT_EQ(radio->Alpha(), 1);
    EXPECT_GT(wave0->Alpha(), 0.4f);
    // At 0.95 s wave 0 is inside its full-alpha stretch, which runs from 0.75 s to 1.05 s.
    StepSeconds(0.3);
    EXPECT_EQ(wave0->Alpha(), 1) << "it stays for 0.3 s";
    // At 1.4 s the fade-out, begun at 1.05 s, has had 0.35 s to finish.
    StepSeconds(0.45);
    EXPECT_EQ(wave0->Alpha(), 0) << "it faded out and waits for its next period";
}

// This runs on the plain GuiFixture, where the pool holds no overlay template. Both calls must
// come back without an overlay on the stack and leave only the log line.
TEST_F(GuiFixture, MessagesWithoutAnOverlayTemplateDoNothing) {
    manager->ShowAlert("lost");
    manager->ShowConnection(true, "lost");
    EXPECT_TRUE(manager->Stack().empty());
    EXPECT_TRUE(Logged("No such gui in GuiPool: Orvel.Gui.Controllers.ScreenMessage"));
}

}  // namespace
}  // namespace guitest
