#pragma once
// An obstacle that reacts to a ball's hit (called by its damage collider, `PlayerDamageCollider::owner`).
// Unbreakable (`HP` < 0 at start): it glows (every material slot shows `lightUpMat`) and pulses to
// `lightUpScaleCoef` × its scale and back over `lightUpTime`, one light-up at a time. Breakable (`HP` ≥ 0):
// each hit costs one hit point; with points left the crack grows ("_RadiusInner" and "_Cutoff" of every
// material, over 0.33 s) and the mesh shakes; the last point bursts it into `DestroyObstacleFx`, tinted
// between its colour and a second one, and destroys its object. An object authored with `HP` 0 never reacts.
//
// Decisions:
// - The crack writes the renderers' own material instances (the shared assets stay as authored).
// - A hit before the configuration is known (its enable step waits for it) is ignored.
#include <memory>
#include <vector>

#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/Tween.h"
#include "reactive/Task.h"

namespace engine {
class ObjectPool;
}
namespace Orvel::HyperCasualTemplate::Managers {
class CConfig;
}

class LightUpObject final : public engine::Component {
    ENGINE_TYPE(LightUpObject, engine::Component)

public:
    // --- authored -----------------------------------------------------------------------------------------
    engine::AssetRef<engine::render::Material> lightUpMat;
    std::vector<engine::Handle<engine::render::MeshRenderer>> meshRenderers;
    int HP = -1;
    float _time = 0.2f;
    float _distance = 0.1f;
    float _delayBetweenShakes = 0;

    static void DescribeFields(engine::FieldTable<LightUpObject>& f);

    // --- run time -----------------------------------------------------------------------------------------
    bool isLighting = false;
    int MaxHP = 0;
    engine::Vec3 origScale;
    float _timer = 0;
    engine::Vec3 _randomPos;

    void LightUp();
    bool Cracking() const { return _descr.IsPlaying(); }

    void Start() override;
    void OnEnabled() override;
    void OnDestroyed() override;

private:
    rx::Task<> Setup();
    void Burst();
    void Crack();
    engine::Routine Shake();
    engine::render::MeshRenderer* FirstRenderer() const;

    // `defaultMats`: each renderer's materials at start, parallel to `meshRenderers`.
    std::vector<std::vector<std::shared_ptr<const engine::render::Material>>> _defaultMats;
    std::shared_ptr<Orvel::HyperCasualTemplate::Managers::CConfig> _config;
    engine::Handle<engine::ObjectPool> _spawnPool;
    engine::Tween _descr;
    bool _started = false;
};
