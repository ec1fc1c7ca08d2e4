/*
 * Gives a reusable paint mark a random look when it is enabled and a neutral pose when it is
 * disabled. OnEnabled writes a colour whenever it has settings and a material, so a colour passed
 * to SetColor lasts only if it is set after enabling.
 */
#include "gameplay/obstacles/PaintDecal.h"

#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"

namespace Orvel::Wobblecrash::Components {

void PaintDecal::MatSettings::DescribeFields(engine::FieldTable<MatSettings>& f) {
    f.Field("Texture", &MatSettings::Texture)
        .Field("Color", &MatSettings::Color)
        .Field("TextureST", &MatSettings::TextureST)
        .Field("RandomZMin", &MatSettings::RandomZMin)
        .Field("RandomZMax", &MatSettings::RandomZMax);
}

void PaintDecal::DescribeFields(engine::FieldTable<PaintDecal>& f) {
    f.Field("MeshRenderer", &PaintDecal::MeshRenderer)
        .Field("_lifeTime", &PaintDecal::_lifeTime)
        .Field("_matSettings", &PaintDecal::_matSettings);
}

void PaintDecal::SetColor(engine::Color color) {
    engine::render::MeshRenderer* mesh = MeshRenderer.Get();
    if (mesh && mesh->MaterialCount() > 0)
        mesh->GetMaterial().SetColor("_Color", color);
}

void PaintDecal::OnEnabled() {
    // Reset before the early return, so a reused decal gets its full value back even without
    // settings or a renderer.
    lifeTime = _lifeTime;
    engine::render::MeshRenderer* mesh = MeshRenderer.Get();
    if (_matSettings.empty() || !mesh || mesh->MaterialCount() == 0)
        return;
    auto& random = GetRuntime().Random();
    // Relies on the integer Range leaving out its upper bound: three settings give index 0, 1 or
    // 2.
    const MatSettings& s = _matSettings[static_cast<std::size_t>(
        random.Range(0, static_cast<std::int32_t>(_matSettings.size())))];
    engine::render::Material& own = mesh->GetMaterial();
    own.SetColor("_Color", s.Color);
    const auto k = static_cast<float>(random.Range(s.RandomZMin, s.RandomZMax));
    // Only the third component is scaled: 0.5 with a factor of 3 becomes 1.5.
    own.SetVector("_TextureST", {s.ST(0), s.ST(1), s.ST(2) * k, s.ST(3)});
}

void PaintDecal::OnDisabled() {
    engine::Transform& t = GetTransform();
    t.SetLocalPosition({0, 0, 0});
    t.SetLocalRotation(engine::Quat::Identity());
    t.SetLocalScale({1, 1, 1});
}

}  // namespace Orvel::Wobblecrash::Components
