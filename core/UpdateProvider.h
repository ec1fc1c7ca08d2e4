#pragma once
// One persistent component that receives the engine's frame update, fixed step and late update and passes
// each on to the callbacks registered with it, in registration order. A dispatch visits the callbacks
// present when it began; one added during it is called from the next dispatch. One removed during it is not
// called any more (its receiver may be going away; calling it could reach a destroyed object). A callback
// that throws ends that dispatch. Dispatch allocates nothing.
//
// Instance() creates the provider on first use (or adopts one placed by hand, logging "Dont create
// UpdateProvider manually"); its state lives on the current runtime, and during shutdown, or once the
// provider is destroyed, nothing is recreated: Instance() is null and IsAlive() false.
#include <memory>
#include <vector>

#include "core/BoundCallback.h"
#include "engine/core/Component.h"

namespace Tarnwick::Common {

// Registration-ordered callbacks, unique by identity, dispatched without allocating.
template <class... Args>
class UpdateCallbacks {
public:
    using Callback = Orvel::Common::BoundCallback<Args...>;

    void Subscribe(Callback cb) {
        for (const auto& e : _entries) {
            if (e->alive && e->cb.SameAs(cb))
                return;
        }
        _entries.push_back(std::make_unique<Entry>(Entry{std::move(cb), true}));
    }
    // Removes the last occurrence.
    void Unsubscribe(const Callback& cb) {
        for (auto it = _entries.rbegin(); it != _entries.rend(); ++it) {
            if ((*it)->alive && (*it)->cb.SameAs(cb)) {
                (*it)->alive = false;
                Compact();
                return;
            }
        }
    }
    void Dispatch(Args... args) {
        const std::size_t count = _entries.size();
        if (count == 0)
            return;
        struct Depth {
            UpdateCallbacks& self;
            explicit Depth(UpdateCallbacks& s) : self(s) { ++self._depth; }
            ~Depth() {
                --self._depth;
                self.Compact();
            }
        } depth(*this);
        for (std::size_t i = 0; i < count; ++i) {
            Entry& e = *_entries[i];
            if (e.alive)
                e.cb.fn(args...);
        }
    }
    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& e : _entries)
            n += e->alive ? 1 : 0;
        return n;
    }

private:
    struct Entry {
        Callback cb;
        bool alive;
    };
    void Compact() {
        if (_depth == 0)
            std::erase_if(_entries, [](const auto& e) { return !e->alive; });
    }
    std::vector<std::unique_ptr<Entry>> _entries;
    int _depth = 0;
};

class UpdateProvider final : public engine::Component {
    ENGINE_TYPE(UpdateProvider, engine::Component)

public:
    using UpdateCallback = Orvel::Common::BoundCallback<float>;
    using StepCallback = Orvel::Common::BoundCallback<>;

    static UpdateProvider* Instance();
    static bool IsAlive();

    void SubscribeUpdate(UpdateCallback update) { OnUpdate.Subscribe(std::move(update)); }
    void SubscribeFixedUpdate(StepCallback fixedUpdate) { OnFixedUpdate.Subscribe(std::move(fixedUpdate)); }
    void SubscribeLateUpdate(StepCallback lateUpdate) { OnLateUpdate.Subscribe(std::move(lateUpdate)); }
    void UnSubscribeUpdate(const UpdateCallback& update) { OnUpdate.Unsubscribe(update); }
    void UnSubscribeFixedUpdate(const StepCallback& fixedUpdate) { OnFixedUpdate.Unsubscribe(fixedUpdate); }
    void UnSubscribeLateUpdate(const StepCallback& lateUpdate) { OnLateUpdate.Unsubscribe(lateUpdate); }

    std::size_t UpdateCount() const { return OnUpdate.Count(); }

    void Update() override;
    void FixedUpdate() override { OnFixedUpdate.Dispatch(); }
    void LateUpdate() override { OnLateUpdate.Dispatch(); }
    void OnDestroyed() override { _alive = false; }
    void OnApplicationQuit() override { _alive = false; }

private:
    UpdateCallbacks<float> OnUpdate;
    UpdateCallbacks<> OnFixedUpdate;
    UpdateCallbacks<> OnLateUpdate;
    bool _alive = false;
};

// A component that receives the three calls from the provider rather than from the engine.
class UpdatableBehaviour : public engine::Component {
    ENGINE_TYPE(UpdatableBehaviour, engine::Component)

public:
    virtual void OnProviderUpdate(float dt) = 0;
    virtual void OnProviderFixedUpdate() = 0;
    virtual void OnProviderLateUpdate() = 0;
    // The destruction step: withdraws the three callbacks.
    void OnDestroyed() override;

protected:
    void SubscribeUpdate();
    void SubscribeFixedUpdate();
    void SubscribeLateUpdate();
    // Only while the provider is alive: a component destroyed during shutdown neither recreates nor fails.
    void UnsubscribeUpdate();
    void UnsubscribeFixedUpdate();
    void UnsubscribeLateUpdate();

private:
    UpdateProvider::UpdateCallback UpdateCallback();
    UpdateProvider::StepCallback FixedCallback();
    UpdateProvider::StepCallback LateCallback();
};

}  // namespace Tarnwick::Common
