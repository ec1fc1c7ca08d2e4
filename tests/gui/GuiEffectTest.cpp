// Effect stacking on one graphic, the hierarchy walks of GuiEffect, the slide routine and SaturatedSprite.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/backends/headless/HeadlessRuntime.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gui/effects/GuiEffect.h"
#include "gui/effects/SaturatedSprite.h"
#include "gui/effects/SkipDesaturate.h"

namespace {

using namespace engine;
using namespace Orvel::Utils::GuiEffect;
using Orvel::Utils::Desaturate::SaturatedSprite;
using Orvel::Utils::Desaturate::SkipDesaturate;

// The four channels all differ and none is 0 or 1, so a swapped, lost or reset channel shows up in
// a comparison, alpha included.
const Color kBase{0.8f, 0.4f, 0.2f, 0.6f};

// Each call makes a separate object. The tests compare materials by pointer, so two materials with
// the same shader still count as different.
std::shared_ptr<const render::Material> MakeMaterial(std::string name, std::string_view shader) {
    return std::make_shared<const render::Material>(std::move(name), shader);
}

class GuiEffectTest : public ::testing::Test {
protected:
    HeadlessRuntime rt;
    // Three separate materials let a test tell from the pointer alone whether a graphic shows its
    // own look, the shared desaturation or a custom one.
    MaterialRef baseMaterial{"materials/base.json", MakeMaterial("base", "UI/Default")};
    MaterialRef desaturate{"materials/ui_desaturate.json", MakeMaterial("ui_desaturate", "UI/Desaturate")};
    MaterialRef custom{"", MakeMaterial("custom", "UI/Default")};
    GuiEffect* effects = nullptr;
    // Only the addresses of the two owners are used, as keys for who applied an effect. Their
    // equal values do not matter, because two members have different addresses.
    const int ownerA = 0;
    const int ownerB = 0;

    // Gray and plain desaturation need a live GuiEffect in the runtime and throw without one, so
    // it is created before each test.
    void SetUp() override {
        effects = &rt.CreateObject("GuiEffect").AddComponent<GuiEffect>();
        // The instance supplies the material that Desaturate puts on images.
        effects->desaturateMaterial = desaturate;
    }

    // Makes a graphic with the known base look, an image unless another type is asked for. Colour
    // and material are set before an effect can store them as the look to return to.
    template <class G = ui::Image>
    G& Element(const std::string& name, SceneObject* parent = nullptr) {
        auto& graphic = rt.CreateObject<ui::RectTransform>(name, parent).AddComponent<G>();
        graphic.SetColor(kBase);
        graphic.SetMaterial(baseMaterial);
        return graphic;
    }
    // Gives null when the graphic has no live effect state, which the tests use to see that a
    // state was removed or was not made.
    static GuiEffectState* State(ui::Graphic& g) { return GuiEffect::FindState(g.GetObject(), g, false); }
};

// The letter is the owner who takes the step. Resets name an owner too, so one owner cannot remove
// the other's effect.
enum class Step { GrayA, GrayB, DesaturateA, DesaturateB, ResetA, ResetB };
enum class Look { Base, Gray, Desaturated };

struct StackCase {
    // Becomes the test's name suffix, so it must be unique and made of letters, digits or
    // underscores, as GoogleTest requires.
    const char* name;
    std::vector<std::pair<Step, Look>> steps;  // each step and the look it must leave
};

class EffectStackingTest : public GuiEffectTest, public ::testing::WithParamInterface<StackCase> {};

TEST_P(EffectStackingTest, TheStrongestEffectShowsAndRemovalsUncoverTheNext) {
    auto& image = Element("Button");
    SceneObject& go = image.GetObject();
    const void* a = &ownerA;
    const void* b = &ownerB;
    int index = 0;
    for (const auto& [step, look] : GetParam().steps) {
        switch (step) {
            case Step::GrayA:
                GuiEffect::GrayEffect(go, a);
                break;
            case Step::GrayB:
                GuiEffect::GrayEffect(go, b);
                break;
            case Step::DesaturateA:
                GuiEffect::Desaturate(go, a);
                break;
            case Step::DesaturateB:
                GuiEffect::Desaturate(go, b);
                break;
            case Step::ResetA:
                GuiEffect::Reset(go, a);
                break;
            case Step::ResetB:
                GuiEffect::Reset(go, b);
                break;
        }
        // The trace lasts until the end of this loop pass, so it covers the checks below. Steps
        // are numbered from 0.
        SCOPED_TRACE(testing::Message() << "after step " << index++);
        // Gray changes only the colour and desaturation only the material. Both are checked for
        // each look, so a leftover from a covered effect is noticed.
        switch (look) {
            case Look::Base:
                EXPECT_EQ(image.GetColor(), kBase);
                EXPECT_EQ(image.Material(), baseMaterial.Get());
                break;
            case Look::Gray:
                EXPECT_EQ(image.GetColor(), effects->grayColor);
                EXPECT_EQ(image.Material(), baseMaterial.Get());
                break;
            case Look::Desaturated:
                EXPECT_EQ(image.GetColor(), kBase);
                EXPECT_EQ(image.Material(), desaturate.Get());
                break;
        }
    }
}

// Strength decides, not order: desaturation covers gray even when gray comes later, and resetting
// it uncovers the gray that waited. An owner holds one effect at a time, so in SameOwnerTwice the
// second call changes nothing and a single reset leads back to the base.
INSTANTIATE_TEST_SUITE_P(Cases, EffectStackingTest,
                         ::testing::Values(StackCase{"GrayThenDesaturate",
                                                     {{Step::GrayA, Look::Gray},
                                                      {Step::DesaturateB, Look::Desaturated},
                                                      {Step::ResetB, Look::Gray},
                                                      {Step::ResetA, Look::Base}}},
                                           StackCase{"DesaturateThenGray",
                                                     {{Step::DesaturateA, Look::Desaturated},
                                                      {Step::GrayB, Look::Desaturated},
                                                      {Step::ResetA, Look::Gray},
                                                      {Step::ResetB, Look::Base}}},
                                           StackCase{"SameOwnerTwice",
                                                     {{Step::GrayA, Look::Gray},
                                                      {Step::DesaturateA, Look::Gray},
                                                      {Step::ResetA, Look::Base}}},
                                           StackCase{"ResetOfAWaitingEffectKeepsTheShownOne",
                                                     {{Step::DesaturateA, Look::Desaturated},
                                                      {Step::GrayB, Look::Desaturated},
                                                      {Step::ResetB, Look::Desaturated},
                                                      {Step::ResetA, Look::Base}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiEffectTest, TheLastRemovalRestoresTheBaseLookAndRemovesTheState) {
    auto& image = Element("Button");
    GuiEffect::GrayEffect(image.GetObject(), &ownerA);
    GuiEffectState* state = State(image);
    ASSERT_NE(state, nullptr);
    // Tells when the state is really gone. Until the frame ends it is only marked as destroyed, so
    // the plain pointer may still be read below.
    Handle<GuiEffectState> handle(state);
    GuiEffect::Reset(image.GetObject(), &ownerA);
    EXPECT_TRUE(state->Destroyed());
    EXPECT_EQ(State(image), nullptr) << "a Destroyed state is skipped for the rest of the frame";
    GuiEffect::GrayEffect(image.GetObject(), &ownerB);
    // Comparing addresses is sound here: the old state still exists until the frame ends, so the
    // new one cannot sit in the same place.
    EXPECT_NE(State(image), state) << "a new effect in the same frame gets a fresh state";
    EXPECT_EQ(image.GetColor(), effects->grayColor);
    rt.Step();
    EXPECT_FALSE(handle) << "the removed state is gone at the end of the frame";
    // The end of the frame must take away only the old state. The new one stays and still knows
    // the base colour for the reset below.
    ASSERT_NE(State(image), nullptr);
    GuiEffect::Reset(image.GetObject(), &ownerB);
    EXPECT_EQ(image.GetColor(), kBase);
}

TEST_F(GuiEffectTest, SetOriginalColorIsWhatTheLastRemovalRestores) {
    auto& image = Element("Button");
    GuiEffect::GrayEffect(image.GetObject(), &ownerA);
    const Color recoloured{0, 1, 0, 1};
    // Changes the stored colour while gray is shown. The reset then gives back this green instead
    // of kBase, so a recolouring made under an effect is not lost.
    State(image)->SetOriginalColor(recoloured);
    GuiEffect::Reset(image.GetObject(), &ownerA);
    EXPECT_EQ(image.GetColor(), recoloured);
}

TEST_F(GuiEffectTest, DesaturatedTextKeepsItsMaterialAndDimsOnlyWhenAsked) {
    auto& dimmed = Element<ui::Text>("Dimmed");
    auto& plain = Element<ui::Text>("Plain");
    GuiEffect::Desaturate(dimmed.GetObject(), &ownerA, true);
    GuiEffect::Desaturate(plain.GetObject(), &ownerA, false);
    // Dimming scales red, green and blue by a quarter and leaves alpha alone: (0.8, 0.4, 0.2, 0.6)
    // becomes (0.2, 0.1, 0.05, 0.6).
    EXPECT_FLOAT_EQ(dimmed.GetColor().r, kBase.r * 0.25f);
    EXPECT_FLOAT_EQ(dimmed.GetColor().g, kBase.g * 0.25f);
    EXPECT_FLOAT_EQ(dimmed.GetColor().b, kBase.b * 0.25f);
    EXPECT_FLOAT_EQ(dimmed.GetColor().a, kBase.a);
    // A text keeps its own material even when desaturated, so dimming is the only visible sign of
    // the effect on it.
    EXPECT_EQ(dimmed.Material(), baseMaterial.Get());
    EXPECT_EQ(plain.GetColor(), kBase);
    EXPECT_EQ(plain.Material(), baseMaterial.Get());
}

TEST_F(GuiEffectTest, SkipDesaturateExemptsItsSubtreeAndStopsALaterReset) {
    // The tree is Panel with the children Badge and Label, and Icon under Badge. The skip mark
    // sits on Badge, so Badge and Icon are exempt while Label is not.
    auto& root = Element("Panel");
    auto& skipped = Element("Badge", &root.GetObject());
    skipped.GetObject().AddComponent<SkipDesaturate>();
    auto& underSkip = Element("Icon", &skipped.GetObject());
    auto& sibling = Element("Label", &root.GetObject());
    sibling.GetObject().SetActive(false);  // inactive children are walked too

    GuiEffect::Desaturate(root.GetObject(), &ownerA);
    EXPECT_EQ(root.Material(), desaturate.Get());
    EXPECT_EQ(sibling.Material(), desaturate.Get());
    EXPECT_EQ(skipped.Material(), baseMaterial.Get());
    EXPECT_EQ(underSkip.Material(), baseMaterial.Get());

    // Uses the same owner as the reset below. With another owner the icon would stay gray anyway,
    // and the check would not show where the walk stopped.
    GuiEffect::GrayEffect(underSkip.GetObject(), &ownerA);  // the same owner grays the icon directly
    GuiEffect::Reset(root.GetObject(), &ownerA);
    EXPECT_EQ(root.Material(), baseMaterial.Get());
    EXPECT_EQ(sibling.Material(), baseMaterial.Get());
    EXPECT_EQ(underSkip.GetColor(), effects->grayColor)
        << "Reset stops at the badge: it has a graphic but no effect state";
}

TEST_F(GuiEffectTest, CustomMaterialSkipsTextsAndRecursesOnlyWhenAsked) {
    auto& root = Element("Panel");
    auto& child = Element("Icon", &root.GetObject());
    auto& text = Element<ui::Text>("Caption");
    // The last argument asks for the children too. With false only the panel changes, and its
    // colour stays because a custom material replaces nothing else.
    GuiEffect::SetCustomMaterial(root.GetObject(), &ownerA, custom, false);
    EXPECT_EQ(root.Material(), custom.Get());
    EXPECT_EQ(root.GetColor(), kBase);
    EXPECT_EQ(child.Material(), baseMaterial.Get());
    // A second owner applies the same material. The panel already shows it, so the child is where
    // the recursion can be seen.
    GuiEffect::SetCustomMaterial(root.GetObject(), &ownerB, custom, true);
    EXPECT_EQ(child.Material(), custom.Get());
    GuiEffect::SetCustomMaterial(text.GetObject(), &ownerA, custom, true);
    EXPECT_EQ(text.Material(), baseMaterial.Get());
    // A skipped text gets no state at all, so nothing is left on it for a later reset to undo.
    EXPECT_EQ(State(text), nullptr);
}

TEST_F(GuiEffectTest, DesaturateEnableTogglesAndACustomMaterialWins) {
    auto& image = Element("Button");
    // The custom material takes the place of the instance's shared one. Calling with false below
    // removes this owner's effect, like Reset.
    GuiEffect::DesaturateEnable(true, image.GetObject(), &ownerA, false, custom);
    EXPECT_EQ(image.Material(), custom.Get());
    GuiEffect::DesaturateEnable(false, image.GetObject(), &ownerA);
    EXPECT_EQ(image.Material(), baseMaterial.Get());
}

TEST_F(GuiEffectTest, OneLiveInstanceAndNoneMeansAClearError) {
    // The fixture has already made one GuiEffect, so this one is the surplus. The whole object
    // goes, not just the component, and the first instance stays in charge.
    SceneObject& second = rt.CreateObject("SecondGuiEffect");
    second.AddComponent<GuiEffect>();
    Handle<SceneObject> secondHandle(&second);
    rt.Step();
    EXPECT_FALSE(secondHandle) << "a second GuiEffect destroys its object";
    EXPECT_EQ(GuiEffect::Instance(rt), effects);

    auto& image = Element("Button");
    // Leaves the runtime with no instance. The fixture's effects pointer must not be used after
    // the step below.
    rt.Destroy(effects->GetObject());
    rt.Step();
    EXPECT_EQ(GuiEffect::Instance(rt), nullptr);
    EXPECT_THROW(GuiEffect::GrayEffect(image.GetObject(), &ownerA), std::logic_error);
    EXPECT_THROW(GuiEffect::Desaturate(image.GetObject(), &ownerA), std::logic_error);
    // An owner's second effect on a graphic would be ignored, so the material showing here also
    // proves that the failed calls above left no entry for this owner.
    GuiEffect::Desaturate(image.GetObject(), &ownerA, false, custom);
    EXPECT_EQ(image.Material(), custom.Get()) << "a custom material needs no instance";
}

// Has no behaviour of its own. A routine is started on a component, and this one is there to run
// the slide.
class SlideHost : public Component {
    ENGINE_TYPE(SlideHost, Component)
};

TEST_F(GuiEffectTest, AnimateSlideEasesOutAndLandsExactly) {
    auto& host = rt.CreateObject("Host").AddComponent<SlideHost>();
    auto& panel = *ui::RectOf(rt.CreateObject<ui::RectTransform>("Panel"));
    panel.SetAnchoredPosition({0, 0});
    int finished = 0;
    // Slides from x 0 to 600 in half a second. The routine moves only as the runtime steps, so
    // each step below gives one position.
    host.StartRoutine(GuiEffect::AnimateSlide(panel, {600, 0}, 0.5f, [&] { ++finished; }));
    std::vector<float> xs;
    // The slide needs about 30 frames. The limit of 40 ends the loop if the callback does not
    // come, and the check on finished then fails.
    for (int i = 0; i < 40 && finished == 0; ++i) {
        rt.Step();
        xs.push_back(panel.AnchoredPosition().x);
    }
    EXPECT_EQ(finished, 1);
    EXPECT_FLOAT_EQ(panel.AnchoredPosition().x, 600);
    // The indices below reach back to size - 3, so the list must be long enough for early and late
    // steps to be different ones.
    ASSERT_GT(xs.size(), 4u);
    // Compares the second step with the one before the last. The last step is left out because it
    // lands on the target and may be shorter than the curve gives.
    EXPECT_GT(xs[1] - xs[0], xs[xs.size() - 2] - xs[xs.size() - 3])
        << "early steps move further: an ease-out";
    // 0.5 s at 60 frames is 30 steps, with 3 more allowed for starting and finishing.
    EXPECT_LE(xs.size(), 33u) << "about 0.5 s at 60 frames per second";
}

TEST_F(GuiEffectTest, SaturatedSpriteDrawsAPrivateDesaturatedCopyUntilItIsDestroyed) {
    auto& image = Element("Portrait");
    auto& sprite = image.GetObject().AddComponent<SaturatedSprite>();
    // The image is set after the component is added, so the material cannot be switched on adding.
    // It happens at the first frame, once the field is filled.
    sprite.saturatedImage = Handle<ui::Image>(&image);
    EXPECT_EQ(image.Material(), baseMaterial.Get()) << "switched at its first frame";
    rt.Step();
    ASSERT_NE(image.Material(), baseMaterial.Get());
    EXPECT_EQ(image.Material(), sprite.MaterialCopy());
    // The copy takes the source's name with a suffix, which tells it apart from the shared
    // material.
    EXPECT_EQ(image.Material()->Name(), "base (Instance)");
    EXPECT_FLOAT_EQ(image.Material()->GetFloat("_Desaturate"), 1);
    // The shared material may be in use by other graphics, so the property is set on the copy
    // alone.
    EXPECT_FALSE(baseMaterial->HasProperty("_Desaturate")) << "the shared material is untouched";
    // Destroys only the component. The image lives on and must get its shared material back, since
    // the copy belonged to the component.
    rt.Destroy(sprite);
    rt.Step();
    EXPECT_EQ(image.Material(), baseMaterial.Get());
}

}  // namespace
