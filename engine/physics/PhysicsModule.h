#pragma once
// The physics engine module: owns the runtime's PhysicsWorld and runs it in the frame.
//   phase 1 (frame start)    interpolated bodies get their physics pose back in their transforms
//   phase 3, each fixed step  transforms moved by code are pushed into their bodies (only those whose
//                             transform chain changed since the module last wrote it), pending joints are
//                             made, the world steps, moving bodies' poses are written to their transforms;
//                             then trigger and collision handlers are called (PhysicsHandlers.h)
//   end of phase 3            interpolated bodies show the pose between the last two steps
// The first component that needs physics registers the module (PhysicsModule::Of); an app that wants it
// at a set place among the modules adds it itself first.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/EngineObject.h"
#include "engine/core/RuntimeFwd.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Component;
class Joint;
class Rigidbody;
class SceneObject;
class Transform;

struct PhysicsHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for a static collider
};

class PhysicsModule final : public EngineModule {
public:
    PhysicsModule();
    ~PhysicsModule() override;

    // The runtime's physics module, registered on first use.
    static PhysicsModule& Of(Runtime& runtime);

    std::string_view ModuleName() const override { return "Physics"; }
    PhysicsWorld& World() { return _world; }
    const PhysicsWorld& World() const { return _world; }

    Collider* ColliderOf(ShapeId shape) const;
    Rigidbody* RigidbodyOf(BodyId body) const;
    std::optional<PhysicsHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      std::uint32_t layerMask = kAllLayers, bool hitTriggers = false) const;

    void OnAttached(Runtime& runtime) override;
    void OnFrameStart(Runtime& runtime) override;
    void OnFixedSimulate(Runtime& runtime, double step) override;
    void OnFixedDispatch(Runtime& runtime) override;
    void OnFixedStepsDone(Runtime& runtime) override;

private:
    friend class Collider;
    friend class Rigidbody;
    friend class Joint;

    template <class T>
    class Registry {
    public:
        std::uint64_t Add(T* item);
        void Remove(std::uint64_t tag);
        T* Get(std::uint64_t tag) const;
        template <class F>
        void ForEach(F&& fn) const {
            for (const Entry& e : _entries) {
                if (e.item)
                    fn(*e.item);
            }
        }

    private:
        struct Entry {
            T* item = nullptr;
            std::uint32_t generation = 1;
        };
        std::vector<Entry> _entries;
        std::vector<std::uint32_t> _free;
    };

    // Stamp below which transform changes are the module's own writes.
    std::uint64_t Baseline(std::uint64_t own) const { return own > _written ? own : _written; }
    std::uint64_t Now() const;
    std::uint64_t FirstOwnStamp() const;
    void SyncFromTransforms();
    void CreatePendingJoints();
    void WriteBodyPoses();
    void SortBodies();
    void BuildPoseWrites();
    void EndTouches(Collider& collider);
    // Calls `fn(handler, component)` on every active, enabled H on the receiving side of `self`.
    template <class H, class F>
    void Deliver(Collider& self, const Handle<Collider>& other, F&& fn);
    void DispatchEvent(const PhysicsEvent& event);

    Runtime* _runtime = nullptr;
    PhysicsWorld _world;
    Registry<Rigidbody> _bodies;
    Registry<Collider> _colliders;
    std::vector<Rigidbody*> _bodyOrder;  // parents before children
    bool _orderDirty = false;
    // _bodyOrder with what WriteBodyPoses needs of each body, so the pass after every step reads neither the
    // components nor their scene objects. Built again when bodies come, go or re-order and when the
    // hierarchy changed (Runtime::HierarchyStamp).
    struct PoseWrite {
        Transform* transform;
        const Transform* parent;  // null for a root
        Rigidbody* rigidbody;
        BodyId body;
        int depth;
    };
    std::vector<PoseWrite> _poseWrites;
    bool _poseWritesDirty = true;
    std::uint64_t _hierarchySeen = 0;
    // Some body shows an interpolated pose (OnFixedStepsDone) that OnFrameStart has not taken back yet.
    bool _showingInterpolated = false;
    std::vector<Handle<Joint>> _pendingJoints;
    std::uint64_t _written = 0;  // pose stamp right after the module's latest transform writes
    // The runtime's pose and layer stamps when SyncFromTransforms last looked at every body and collider.
    std::uint64_t _poseSeen = 0, _layersSeen = 0;
};

template <class T>
std::uint64_t PhysicsModule::Registry<T>::Add(T* item) {
    std::uint32_t index;
    if (!_free.empty()) {
        index = _free.back();
        _free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(_entries.size());
        _entries.emplace_back();
    }
    _entries[index].item = item;
    return (static_cast<std::uint64_t>(_entries[index].generation) << 32) | (index + 1u);
}

template <class T>
void PhysicsModule::Registry<T>::Remove(std::uint64_t tag) {
    if (!Get(tag))
        return;
    const auto index = static_cast<std::uint32_t>(tag & 0xffffffffu) - 1u;
    _entries[index].item = nullptr;
    ++_entries[index].generation;
    _free.push_back(index);
}

template <class T>
T* PhysicsModule::Registry<T>::Get(std::uint64_t tag) const {
    const auto low = static_cast<std::uint32_t>(tag & 0xffffffffu);
    if (low == 0 || low > _entries.size())
        return nullptr;
    const Entry& e = _entries[low - 1u];
    return e.generation == static_cast<std::uint32_t>(tag >> 32) ? e.item : nullptr;
}

// Static access through the current runtime, for game code.
struct Physics {
    static std::optional<PhysicsHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e30f,
                                             std::uint32_t layerMask = kAllLayers, bool hitTriggers = false);
    static void SetGravity(Vec3 gravity);
    static Vec3 Gravity();
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
};

}  // namespace engine
