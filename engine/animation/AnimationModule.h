#pragma once
// The animation engine module: advances every registered animated component (Animator, Animation) in phase 6
// of the frame by the game frame time. Components register while enabled.
#include <algorithm>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Runtime.h"

namespace engine::anim {

// What the module advances each frame.
class IAnimated {
public:
    virtual ~IAnimated() = default;
    virtual void Advance(float dt) = 0;
};

class AnimationModule final : public EngineModule {
public:
    static AnimationModule& Of(Runtime& runtime) {
        if (auto* m = runtime.FindModule<AnimationModule>())
            return *m;
        return runtime.AddModule<AnimationModule>();
    }
    std::string_view ModuleName() const override { return "animation"; }
    void OnAnimate(Runtime& runtime) override;

    void Add(IAnimated& a) {
        if (std::find(_items.begin(), _items.end(), &a) == _items.end())
            _items.push_back(&a);
    }
    // Nulls the entry (removal may happen while advancing); compacted after the pass.
    void Remove(IAnimated& a) {
        for (auto& item : _items) {
            if (item == &a)
                item = nullptr;
        }
    }

private:
    std::vector<IAnimated*> _items;
};

}  // namespace engine::anim
