#pragma once
// A paint splat (the pooled `decalPrefab`). When enabled it picks one of its material settings at random
// and writes its colour and texture scale/offset ("_Color", "_TextureST", the third component times a random
// integer factor) on its own material; when disabled it resets its local pose under whatever it was
// parented to. With no settings it keeps the template's material.
//
// Decision: an entry's `Texture` is kept as authored (a sprite reference) but not written to "_MainTex":
// materials here take textures only as render-store handles, which the renderer owns.
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"

namespace Orvel::Wobblecrash::Components {

class PaintDecal final : public engine::Component {
    ENGINE_TYPE(PaintDecal, engine::Component)

public:
    struct MatSettings {
        engine::AssetRef<engine::render::Sprite> Texture;
        engine::Color Color;
        // The shader's texture scale and offset (x, y, z, w); entries left out read as 0.
        std::vector<float> TextureST;
        int RandomZMin = 0;
        int RandomZMax = 0;
        float ST(std::size_t i) const { return i < TextureST.size() ? TextureST[i] : 0.f; }
        static void DescribeFields(engine::FieldTable<MatSettings>& f);
    };

    engine::Handle<engine::render::MeshRenderer> MeshRenderer;
    float _lifeTime = 10;
    std::vector<MatSettings> _matSettings;
    float lifeTime = 0;

    static void DescribeFields(engine::FieldTable<PaintDecal>& f);

    void SetColor(engine::Color color);

    void OnEnabled() override;
    void OnDisabled() override;
};

}  // namespace Orvel::Wobblecrash::Components
