#pragma once
// Two small interface aids.
//
// CanvasMoveAtTarget: every frame its object's local position becomes (0, yUp, its z): a panel that holds
// a fixed height whatever moves it.
//
// BorderHider: HideBoard() (an action for authored buttons) toggles the border image: the first call hides
// it, the next shows it again, and so on (`isHide` flips between 1 and -1). `image` is the border's image;
// when not authored, the image on the hider's own object.
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"
#include "engine/ui/Image.h"

namespace Orvel::GameGraphics {

class CanvasMoveAtTarget final : public engine::Component {
    ENGINE_TYPE(CanvasMoveAtTarget, engine::Component)

public:
    float yUp = 0;

    void Update() override;
    static void DescribeFields(engine::FieldTable<CanvasMoveAtTarget>& f) {
        f.Field("yUp", &CanvasMoveAtTarget::yUp);
    }
};

class BorderHider final : public engine::Component {
    ENGINE_TYPE(BorderHider, engine::Component)

public:
    int isHide = 1;
    engine::Handle<engine::ui::Image> image;

    void Awake() override;
    void HideBoard();
    static void DescribeFields(engine::FieldTable<BorderHider>& f) {
        f.Field("isHide", &BorderHider::isHide).Field("image", &BorderHider::image);
    }
};

}  // namespace Orvel::GameGraphics
