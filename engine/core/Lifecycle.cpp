// The component lifecycle: creation, enable, start, disable and destruction steps, and the walks over a
// subtree that activation, deactivation and destruction make. See engine/core/README.md for the rules.
#include <algorithm>

#include "engine/core/Runtime.h"

namespace engine {

namespace {
// Subtree walks collect handles first: handlers may add, remove or destroy objects while the walk runs.
class ScratchLease {
public:
    // Takes the list for the current nesting depth and adds one only when walks nest deeper than
    // before. The lists sit behind unique_ptr, so growing the pool in a nested walk does not move
    // the list an outer walk is iterating.
    explicit ScratchLease(std::vector<std::unique_ptr<std::vector<Handle<Component>>>>& pool,
                          std::size_t& depth)
        : _depth(depth) {
        if (depth == pool.size())
            pool.push_back(std::make_unique<std::vector<Handle<Component>>>());
        _list = pool[depth].get();
        ++depth;
    }
    // Clearing keeps the capacity for the next walk at this depth. Leases must end in reverse
    // order of their creation, which block scope ensures.
    ~ScratchLease() {
        _list->clear();
        --_depth;
    }
    std::vector<Handle<Component>>& List() { return *_list; }

private:
    std::size_t& _depth;
    std::vector<Handle<Component>>* _list;
};
}  // namespace

void Runtime::CollectSubtree(SceneObject& root, std::vector<Handle<Component>>& out) {
    root.VisitSubtree([&](const SceneObject& o) {
        for (const auto& c : o._components)
            out.emplace_back(*c);
        return true;
    });
}

void Runtime::Awaken(Component& c) {
    if (c._awoken || c._destroying)
        return;
    // Set before the call, so Awake runs at most once even if the handler activates its own object
    // again.
    c._awoken = true;
    Call(c, [&c] { c.Awake(); });
}

void Runtime::ActivateSubtree(SceneObject& root) {
    SceneObject* roots[] = {&root};
    ActivateSubtrees(roots);
}

void Runtime::ActivateSubtrees(std::span<SceneObject* const> roots) {
    ScratchLease lease(_scratch, _scratchDepth);
    auto& list = lease.List();
    for (SceneObject* root : roots) {
        if (root->ActiveInHierarchy())
            CollectSubtree(*root, list);
    }
    // All creation steps first (in scene order), then the enable steps, each checking the state at its turn.
    for (const auto& h : list) {
        // An Awake earlier in this loop may have destroyed this component or deactivated its
        // object, so both are tested at its turn. One skipped here stays unawoken, and
        // SyncComponent then ignores it.
        if (Component* c = h.Get(); c && !c->_awoken && c->_object->ActiveInHierarchy())
            Awaken(*c);
    }
    for (const auto& h : list) {
        if (Component* c = h.Get())
            SyncComponent(*c);
    }
}

void Runtime::RefreshSubtree(SceneObject& root) {
    ScratchLease lease(_scratch, _scratchDepth);
    auto& list = lease.List();
    CollectSubtree(root, list);
    for (const auto& h : list) {
        if (Component* c = h.Get())
            SyncComponent(*c);
    }
}

// Compares the state the flags ask for with the state last applied and runs a handler only on a
// difference, so calling it again without a change does nothing. A first enable queues the
// component for Start; a later one puts it straight back into the frame lists.
void Runtime::SyncComponent(Component& c) {
    if (!c._awoken)
        return;
    const bool want = c._enabled && !c._destroying && c._object->ActiveInHierarchy();
    if (want && !c._enabledState) {
        // Recorded before the handler runs, so a nested sync from inside OnEnabled sees the
        // component as enabled and does not call it twice.
        c._enabledState = true;
        Call(c, [&c] { c.OnEnabled(); });
        if (!c._enabledState)
            return;  // its own handler disabled it again
        if (!c._started) {
            // If OnEnabled disabled and re-enabled the component, the nested sync has already
            // queued it.
            if (!c._startQueued) {
                c._startQueued = true;
                _pendingStarts.Add(&c, c._sequence);
            }
        } else {
            List(c);
        }
    } else if (!want && c._enabledState) {
        // The component leaves the lists and its routines stop before OnDisabled runs.
        c._enabledState = false;
        Unlist(c);
        c.StopAllRoutines();
        Call(c, [&c] { c.OnDisabled(); });
    }
}

void Runtime::List(Component& c) {
    const FrameCalls& calls = *c._frameCalls;
    if (calls.phases & kPhaseUpdate)
        _updates.Add(&c, c._sequence, calls.update);
    if (calls.phases & kPhaseFixedUpdate)
        _fixedUpdates.Add(&c, c._sequence, calls.fixedUpdate);
    if (calls.phases & kPhaseLateUpdate)
        _lateUpdates.Add(&c, c._sequence, calls.lateUpdate);
    // Remembers which lists were joined, so Unlist leaves exactly those.
    c._listed = static_cast<std::uint8_t>(calls.phases);
}

void Runtime::Unlist(Component& c) {
    if (c._startQueued) {
        _pendingStarts.Remove(&c, c._sequence);
        c._startQueued = false;
    }
    if (c._listed & kPhaseUpdate)
        _updates.Remove(&c, c._sequence);
    if (c._listed & kPhaseFixedUpdate)
        _fixedUpdates.Remove(&c, c._sequence);
    if (c._listed & kPhaseLateUpdate)
        _lateUpdates.Remove(&c, c._sequence);
    c._listed = 0;
}

void Runtime::RunPendingStarts() {
    if (_pendingStarts.Empty())
        return;
    _pendingStarts.ForEach([this](Component& c) {
        // Dequeued and marked started before Start runs: a disable inside Start then has no queue
        // entry to remove, and a re-enable goes to the frame lists instead of queuing a second
        // start.
        _pendingStarts.Remove(&c, c._sequence);
        c._startQueued = false;
        c._started = true;
        Call(c, [&c] { c.Start(); });
        // A nonzero _listed means Start disabled and re-enabled its own component, and
        // SyncComponent has listed it already.
        if (!c._enabledState || c._listed)
            return;  // disabled by its own start step: listed when enabled again
        List(c);
    });
}

void Runtime::DestroyObjectNow(SceneObject& object) {
    if (object._destroying)
        return;
    Handle<SceneObject> self(object);
    {
        ScratchLease lease(_scratch, _scratchDepth);
        auto& list = lease.List();
        object.VisitSubtree([](const SceneObject& o) {
            // The whole subtree is marked before any handler runs, so a handler that asks to
            // destroy one of these objects returns early instead of starting a second pass over
            // it.
            const_cast<SceneObject&>(o)._destroying = true;
            return true;
        });
        CollectSubtree(object, list);
        // Disable steps for the whole subtree (parents first), then destruction steps.
        for (const auto& h : list) {
            if (Component* c = h.Get()) {
                c->_destroying = true;
                SyncComponent(*c);
                // SyncComponent stops routines only when it leaves the enabled state, so this
                // covers components that were already disabled or never awoken.
                c->StopAllRoutines();
            }
        }
        for (const auto& h : list) {
            Component* c = h.Get();
            if (!c)
                continue;
            // A component that never had its Awake gets no OnDestroyed either.
            if (c->_awoken && !c->_destroyedCalled) {
                c->_destroyedCalled = true;
                Call(*c, [c] { c->OnDestroyed(); });
            }
            // OnDestroyed may have freed the component, so the handle is tested again before c is
            // used.
            if (h)
                Call(*c, [c] { c->_lifetime.End(); });
        }
    }
    // A handler may have destroyed an ancestor meanwhile, which freed this object with it.
    if (!self)
        return;
    // Detach hands over ownership, so the object is freed here, after the handlers have finished.
    std::unique_ptr<SceneObject> owned = object.Detach();
    owned.reset();
}

void Runtime::DestroyComponentNow(Component& c) {
    if (c._destroying)
        return;
    if (&c == &c.GetTransform()) {
        _log.Error("a Transform cannot be destroyed on its own; destroy its object \"" +
                       std::string(c.Name()) + "\"",
                   &c);
        return;
    }
    Handle<Component> alive(c);
    // Makes SyncComponent want the disabled state whatever _enabled says, and makes a nested
    // destroy of the same component return early.
    c._destroying = true;
    SyncComponent(c);
    c.StopAllRoutines();
    if (alive && c._awoken && !c._destroyedCalled) {
        c._destroyedCalled = true;
        Call(c, [&c] { c.OnDestroyed(); });
    }
    // If OnDestroyed freed the component, its object's list must not be reached through c.
    if (!alive)
        return;
    Call(c, [&c] { c._lifetime.End(); });
    auto& components = c._object->_components;
    // The position is looked up only now, because the handlers may have added or removed
    // components.
    const auto it =
        std::find_if(components.begin(), components.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != components.end())
        components.erase(it);
}

void Runtime::ProcessDestroyQueue() {
    // Destruction handlers may destroy more; those go in this same phase.
    for (std::size_t i = 0; i < _destroyComponents.size(); ++i) {
        // Copied out, and the loop goes by index, because a handler that queues another destroy
        // can reallocate the vector.
        Handle<Component> h = _destroyComponents[i];
        if (Component* c = h.Get())
            DestroyComponentNow(*c);
    }
    _destroyComponents.clear();
    for (std::size_t i = 0; i < _destroyObjects.size(); ++i) {
        Handle<SceneObject> h = _destroyObjects[i];
        if (SceneObject* o = h.Get())
            DestroyObjectNow(*o);
        // Components queued by that object's handlers are destroyed before the next queued object.
        for (std::size_t j = 0; j < _destroyComponents.size(); ++j) {
            Handle<Component> hc = _destroyComponents[j];
            if (Component* c = hc.Get())
                DestroyComponentNow(*c);
        }
        _destroyComponents.clear();
    }
    _destroyObjects.clear();

    while (!_unloadQueue.empty()) {
        Scene* scene = _unloadQueue.front();
        _unloadQueue.erase(_unloadQueue.begin());
        // Root(0) is fetched afresh each time, since destroying a root changes the list.
        while (scene->RootCount() > 0)
            DestroyObjectNow(scene->Root(0));
        // Cleared before the erase frees the scene. The first remaining loaded scene takes over;
        // if there is none, _active stays null until ActiveScene or CreateScene sets it.
        if (_active == scene)
            _active = nullptr;
        std::erase_if(_scenes, [scene](const auto& s) { return s.get() == scene; });
        if (!_active) {
            for (const auto& s : _scenes) {
                if (s->IsLoaded()) {
                    _active = s.get();
                    break;
                }
            }
        }
    }
}

}  // namespace engine
