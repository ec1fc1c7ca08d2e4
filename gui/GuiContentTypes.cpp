/*
 * Fills the runtime's ComponentTypes with the GUI framework's components in a single call. The
 * engine's UI types are handled first and under a check of their own, so they are added even when
 * the framework's types are already present. Each check looks up one type that stands for its
 * whole set: Canvas for the engine, GuiManager for the framework.
 */
#include "gui/GuiContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiContentTypes.h"
#include "gui/BackButtonListener.h"
#include "gui/GentleAnimation.h"
#include "gui/GuiController.h"
#include "gui/GuiManager.h"
#include "gui/GuiPopupTweener.h"
#include "gui/Modal.h"
#include "gui/canvases/DynamicCanvas.h"
#include "gui/canvases/StaticCanvas.h"
#include "gui/carousel/CarouselAxisScrollers.h"
#include "gui/carousel/CustomHorizontalScroller.h"
#include "gui/controllers/ScreenMessage.h"
#include "gui/controllers/elements/ConnectingIcon.h"
#include "gui/controllers/elements/ConnectionElement.h"
#include "gui/controllers/elements/MessageElement.h"
#include "gui/demo/GuiDemo.h"
#include "gui/effects/GuiEffect.h"
#include "gui/effects/SaturatedSprite.h"
#include "gui/effects/SkipDesaturate.h"
#include "gui/maps/ColorsMap.h"
#include "gui/maps/SpritesMap.h"
#include "gui/pool/Pool.h"
#include "gui/tabs/DialogTabsManager.h"
#include "gui/testgui/TestGuis.h"
#include "gui/tutorial/SpecialButton.h"

namespace Orvel::Gui {

void RegisterGuiContentTypes(engine::Runtime& runtime) {
    // Held by reference so that the registrations land in the runtime's own registry.
    auto& types = *runtime.Holder<engine::ComponentTypes>();
    // GUI templates are made of the engine's UI types; register them unless the application did.
    if (!types.FindByType(engine::ui::Canvas::StaticType()))
        engine::ui::RegisterUiContentTypes(runtime);
    // Makes repeated calls harmless. Only GuiManager is looked up, so code that registers it
    // separately beforehand would cause everything below to be skipped, the demo types included.
    if (types.FindByType(GuiManager::StaticType()))
        return;
    types.Register<GuiManager>();
    types.Register<Canvases::StaticCanvas>();
    types.Register<Canvases::DynamicCanvas>();
    // The action name is a string separate from the method, so renaming the method does not rename
    // the action. The same holds for Close below.
    types.Register<Modal>().Action("OnClicked", &Modal::OnClicked);
    types.Register<BackButtonListener>();
    types.Register<GuiPopupTweener>();
    types.Register<Orvel::Utils::GentleAnimation>();
    types.Register<GuiPool::PoolComponent>();
    types.Register<Orvel::UI::ColorsMap>();
    types.Register<Orvel::UI::SpritesMap>();
    types.Register<GuiController>().Action("Close", &GuiController::Close);
    types.Register<Orvel::Utils::GuiEffect::GuiEffect>();
    types.Register<Orvel::Utils::GuiEffect::GuiEffectState>();
    types.Register<Orvel::Utils::Desaturate::SkipDesaturate>();
    types.Register<Orvel::Utils::Desaturate::SaturatedSprite>();
    // The test GUIs are registered unconditionally along with the rest, so they exist in each
    // runtime that gets past the check above.
    types.Register<Tests::TestGuiNone>();
    types.Register<Tests::TestGuiAnimator>();
    types.Register<Tests::TestGuiGentle>();
    types.Register<Tests::TestGuiCrossFade>();
    types.Register<Tests::TestGuiPopup>();
    // Screen messages and dialog tabs.
    types.Register<Controllers::ScreenMessage>();
    // The registration result is kept so that MessageElement can attach its actions itself, which
    // leaves that list with the class.
    auto messageElement = types.Register<Controllers::Elements::MessageElement>();
    Controllers::Elements::MessageElement::RegisterActions(messageElement);
    types.Register<Controllers::Elements::ConnectionElement>();
    types.Register<Controllers::Elements::ConnectingIcon>();
    types.Register<Controllers::DialogTab>();
    types.Register<Controllers::DialogTabsManager>();
    types.Register<Orvel::UI::Tutorial::SpecialButton>();
    // Carousels and the wheel.
    types.Register<Carousels::CarouselHorizontalScroller>();
    types.Register<Carousels::CarouselVerticalScroller>();
    types.Register<Carousels::CarouselChatScroller>();
    types.Register<CustomHorizontalScroller>();
    // The demo adds its types to the same registry, and it too runs only when the GuiManager check
    // has passed.
    Demo::RegisterGuiDemoTypes(types);
}

}  // namespace Orvel::Gui
