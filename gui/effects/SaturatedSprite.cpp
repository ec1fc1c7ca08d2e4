/*
 * Swaps a desaturating material instance onto an image in Start and undoes the swap in
 * OnDestroyed.
 */
#include "gui/effects/SaturatedSprite.h"

namespace Orvel::Utils::Desaturate {

void SaturatedSprite::Start() {
    auto* image = saturatedImage.Get();
    if (!image)
        return;
    _original = image->MaterialRef();
    const engine::render::Material base =
        _original ? *_original : engine::render::Material("Default UI Material", "UI/Default");
    auto copy = std::make_shared<engine::render::Material>(base.MakeInstance());
    copy->SetFloat("_Desaturate", 1);
    _copy = copy;
    image->SetMaterial(_copy);
}

void SaturatedSprite::OnDestroyed() {
    // Comparing addresses tells whether the image still draws with this copy; a material that
    // someone else set after Start stays in place.
    if (auto* image = saturatedImage.Get(); image && _copy && image->Material() == _copy.get())
        image->SetMaterial(_original);
    _copy.reset();
}

void SaturatedSprite::DescribeFields(engine::FieldTable<SaturatedSprite>& f) {
    f.Field("saturatedImage", &SaturatedSprite::saturatedImage);
}

}  // namespace Orvel::Utils::Desaturate
