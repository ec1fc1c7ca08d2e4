/*
 * Answers hits on an obstacle through LightUp, which picks a reaction from the hit points: a glow
 * with a scale pulse, a crack with a shake, or a burst that destroys the object. Start records the
 * scale, materials and hit points that the reactions restore or divide by, and Setup fetches the
 * configuration and the effect pool. LightUp does nothing until Start has run and the
 * configuration has arrived. The flag isLighting keeps pulses apart, and the single tween in
 * _descr does the same for cracks.
 */
#include "gameplay/obstacles/LightUpObject.h"

#include "core/App.h"
#include "core/AwaitContract.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Runtime.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/pool/ObjectPool.h"
#include "engine/pool/Pools.h"
#include "engine/reflect/FieldTable.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "managers/MConfig.h"
#include "reactive/Awaitables.h"

using Orvel::HyperCasualTemplate::App;
using Orvel::HyperCasualTemplate::Managers::CConfig;

void LightUpObject::DescribeFields(engine::FieldTable<LightUpObject>& f) {
    f.Field("lightUpMat", &LightUpObject::lightUpMat)
        .Field("meshRenderers", &LightUpObject::meshRenderers)
        .Field("HP", &LightUpObject::HP)
        .Field("_time", &LightUpObject::_time)
        .Field("_distance", &LightUpObject::_distance)
        .Field("_delayBetweenShakes", &LightUpObject::_delayBetweenShakes);
}

void LightUpObject::Start() {
    origScale = GetTransform().LocalScale();
    // HP counts down with hits while MaxHP keeps the starting value: its sign selects the glow,
    // and its size scales the crack.
    MaxHP = HP;
    _defaultMats.clear();
    for (const auto& handle : meshRenderers) {
        std::vector<std::shared_ptr<const engine::render::Material>> mats;
        if (engine::render::MeshRenderer* r = handle.Get())
            for (const auto& ref : r->SharedMaterials())
                mats.push_back(ref.Shared());
        // A missing renderer still gets an empty list, so an index means the same renderer in both
        // vectors when the glow is undone.
        _defaultMats.push_back(std::move(mats));
    }
    _started = true;
}

void LightUpObject::OnEnabled() {
    Setup().BindTo(Lifetime()).Forget("LightUpObject.OnEnable");
}

rx::Task<> LightUpObject::Setup() {
    _config = co_await AwaitContract<CConfig>(App::Common());
    _spawnPool = engine::Handle<engine::ObjectPool>(engine::Pools::Get(GetRuntime(), "SpawnPool"));
}

void LightUpObject::OnDestroyed() {
    // The crack tween's callbacks capture this, so it must stop before the object goes.
    _descr.Kill();
}

engine::render::MeshRenderer* LightUpObject::FirstRenderer() const {
    return meshRenderers.empty() ? nullptr : meshRenderers.front().Get();
}

void LightUpObject::LightUp() {
    if (!_config || !_started)
        return;
    if (MaxHP < 0) {
        // Hits during a pulse are dropped, as a second pair of scale tweens would compete with the
        // first.
        if (isLighting)
            return;
        isLighting = true;
        for (const auto& handle : meshRenderers) {
            engine::render::MeshRenderer* r = handle.Get();
            if (!r)
                continue;
            std::vector<std::shared_ptr<const engine::render::Material>> glow(r->MaterialCount(),
                                                                              lightUpMat.Shared());
            r->SetSharedMaterials(std::move(glow));
        }
        const auto& core = _config->Core();
        // Half the time goes up and half comes down: a lightUpTime of 0.4 gives two legs of 0.2.
        const float half = core.lightUpTime * 0.5f;
        engine::Transform& t = GetTransform();
        engine::Tween::Scale(t, origScale * core.lightUpScaleCoef, half).OnComplete([this, half] {
            engine::Tween::Scale(GetTransform(), origScale, half).OnComplete([this] {
                // The recorded materials return once the scale is back, and isLighting is released
                // last, so the next pulse starts from the normal look.
                for (std::size_t i = 0; i < meshRenderers.size() && i < _defaultMats.size(); ++i)
                    if (engine::render::MeshRenderer* r = meshRenderers[i].Get())
                        r->SetSharedMaterials(_defaultMats[i]);
                isLighting = false;
            });
        });
        return;
    }
    if (HP <= 0)
        return;
    // With HP 3, the first two hits leave 2 and 1 and crack the mesh; the third leaves 0 and
    // bursts it.
    HP -= 1;
    if (HP == 0)
        Burst();
    else
        Crack();
}

void LightUpObject::Crack() {
    // Only one tween may write the crack values, so a hit during an earlier crack cuts that one
    // short.
    _descr.Kill();
    // HP is already reduced here. With MaxHP 3 the first hit runs from 2/3 to 1/3 and the second
    // from 1/3 to 0, so each crack starts where the last one was heading. The casts prevent
    // integer division, which would give 0.
    const float from = static_cast<float>(HP) / static_cast<float>(MaxHP);
    const float to = static_cast<float>(HP - 1) / static_cast<float>(MaxHP);
    _descr = engine::Tween::Value(GetRuntime(), from, to, 0.33f,
                                  [this](float v) {
                                      for (const auto& handle : meshRenderers) {
                                          engine::render::MeshRenderer* r = handle.Get();
                                          for (std::size_t i = 0; r && i < r->MaterialCount(); ++i) {
                                              engine::render::Material& m = r->GetMaterial(i);
                                              m.SetFloat("_RadiusInner", v);
                                              m.SetFloat("_Cutoff", v / 2);
                                          }
                                      }
                                  })
                 .SetTarget(*this)
                 .OnComplete([this] { _descr = {}; });
    if (IsActiveAndEnabled() && FirstRenderer())
        StartRoutine(Shake());
}

void LightUpObject::Burst() {
    _descr.Kill();
    engine::render::MeshRenderer* first = FirstRenderer();
    engine::ObjectPool* pool = _spawnPool.Get();
    const auto& fx = _config->Core().DestroyObstacleFx;
    // The effect is optional: without a renderer, pool or prefab the object is still destroyed at
    // the end.
    if (first && pool && fx) {
        engine::Handle<engine::SceneObject> spawned =
            pool->Spawn(*fx, first->GetTransform().Position(), engine::Quat::Identity());
        // The main tint a comes from the first material slot, or is white if there is none. The
        // second tint b comes from the second slot, or else is a darkened a, where 0.9 becomes
        // 0.6. Alpha is forced to 1 on both.
        engine::Color a{1, 1, 1, 1};
        if (const engine::render::Material* m =
                first->MaterialCount() > 0 ? first->DrawnMaterial(0) : nullptr)
            a = m->GetColor("_Color");
        a.a = 1;
        engine::Color b{a.r / 1.5f, a.g / 1.5f, a.b / 1.5f, 1};
        if (const engine::render::Material* m =
                first->MaterialCount() > 1 ? first->DrawnMaterial(1) : nullptr) {
            b = m->GetColor("_Color");
            b.a = 1;
        }
        if (engine::SceneObject* effect = spawned.Get()) {
            for (auto* particles : effect->GetComponentsInChildren<engine::fx::ParticleSystem>(true)) {
                if (auto* renderer =
                        particles->GetObject().GetComponent<engine::render::ParticleSystemRenderer>();
                    renderer && renderer->GetMaterial()) {
                    // The tint goes to a copy, so whatever else uses the renderer's previous
                    // material keeps its colour.
                    auto own = std::make_shared<engine::render::Material>(*renderer->GetMaterial());
                    own->SetColor("_Color", a);
                    renderer->SetMaterial(std::move(own));
                }
                particles->SetStartColors(a, b);
            }
        }
    }
    GetRuntime().Destroy(GetObject());
}

engine::Routine LightUpObject::Shake() {
    engine::render::MeshRenderer* first = FirstRenderer();
    if (!first)
        co_return;
    // The routine spans several frames in which the renderer may disappear, so it holds a handle
    // and looks the transform up again before each move.
    engine::Handle<engine::Transform> target(&first->GetTransform());
    const engine::Vec3 home = first->GetTransform().LocalPosition();
    _timer = 0;
    while (_timer < _time) {
        _timer += static_cast<float>(GetRuntime().Time().DeltaTime());
        // Offsets are measured from home rather than added up, so one run strays at most _distance
        // from it.
        _randomPos = home + GetRuntime().Random().InsideUnitSphere() * _distance;
        if (engine::Transform* t = target.Get())
            t->SetLocalPosition(_randomPos);
        if (_delayBetweenShakes > 0)
            co_await engine::WaitSeconds{_delayBetweenShakes};
        else
            co_await engine::NextFrame{};
    }
    if (engine::Transform* t = target.Get())
        t->SetLocalPosition(home);
}
