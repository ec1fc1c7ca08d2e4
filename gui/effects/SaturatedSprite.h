#pragma once
// An image that shows itself desaturated through its own material: at its first frame it gives the image a
// private copy of the image's material (a copy of the default UI material when it has none) with the float
// property "_Desaturate" set to 1, which the UI renderer draws mixed fully towards grey.
//
// When destroyed it drops that copy; an image still drawing with it gets its original material back, so the
// image never keeps a material that belongs to a dead component.
#include <memory>

#include "engine/content/AssetRef.h"
#include "engine/content/ObjectReference.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"

namespace Orvel::Utils::Desaturate {

class SaturatedSprite : public engine::Component {
    ENGINE_TYPE(SaturatedSprite, engine::Component)

public:
    // --- authored ---------------------------------------------------------------------------------------
    engine::Handle<engine::ui::Image> saturatedImage;

    void Start() override;
    void OnDestroyed() override;

    const engine::render::Material* MaterialCopy() const { return _copy.get(); }

    static void DescribeFields(engine::FieldTable<SaturatedSprite>& f);

private:
    std::shared_ptr<const engine::render::Material> _copy;
    engine::AssetRef<engine::render::Material> _original;
};

}  // namespace Orvel::Utils::Desaturate
