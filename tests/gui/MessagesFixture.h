#pragma once
// The GUI fixture with the real screen-message overlay: the authored ScreenMessage template (and through it
// the toast template) loaded from the source tree's content and added to "GuiPool", and the engine's quality
// levels named as in the game, with an animated level selected.
#include "engine/content/Assets.h"
#include "engine/render/RenderContentTypes.h"
#include "engine/services/DeviceServices.h"
#include "engine/ui/Text.h"
#include "gui/controllers/ScreenMessage.h"
#include "tests/gui/GuiFixture.h"

namespace guitest {

using Orvel::Gui::Controllers::ScreenMessage;
using Orvel::Gui::Controllers::Elements::MessageElement;

class MessagesFixture : public GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        render::RegisterRenderContentTypes(rt);
        rt.Holder<Assets>()->SetRoot(WC_SOURCE_DIR "/content");
        const auto overlay = rt.Holder<Assets>()->Load<Template>("templates/gui/ScreenMessage.json");
        ASSERT_TRUE(pool->AddTemplate("ScreenMessage",
                                      AssetRef<Template>("templates/gui/ScreenMessage.json", overlay), 1));
        auto& quality = DeviceServices::Of(rt).Quality();
        quality.SetLevelNames({"Low", "Medium", "High", "Ultra"});
        quality.SetLevel(2);
    }
    void SetQuality(int level) { DeviceServices::Of(rt).Quality().SetLevel(level); }

    ScreenMessage* Overlay() const { return manager->TryGet<ScreenMessage>(); }
    SceneObject& Column() const { return Overlay()->_layoutRoot->GetObject(); }
    // The toasts in the column that are not being destroyed, oldest first.
    std::vector<MessageElement*> Toasts() const {
        std::vector<MessageElement*> toasts;
        SceneObject& column = Column();
        for (std::size_t i = 0; i < column.ChildCount(); ++i) {
            auto* toast = column.Child(i).GetComponent<MessageElement>();
            if (toast && !column.Child(i).IsDestroyPending())
                toasts.push_back(toast);
        }
        return toasts;
    }
    static std::string TextOf(const MessageElement* toast) { return toast->_messageText->GetText(); }
    static Color ColorOf(const MessageElement* toast) { return toast->_messageText->GetColor(); }
    static float AlphaOf(const MessageElement* toast) {
        return toast->GetComponent<ui::CanvasGroup>()->Alpha();
    }
    // Steps whole frames until `seconds` of game time have passed.
    void StepSeconds(double seconds) { rt.Step(static_cast<int>(seconds * 60 + 0.5)); }
};

}  // namespace guitest
