#pragma once
// Switches heavy objects (and optionally one heavy component) on when the engine's quality level index is
// at least `_minQualityIndex`, off otherwise: once at its start and after every quality change.
//
// Each enable waits for the quality contract and subscribes Setup to OnQualityChanged. The subscription is
// kept in the component's bag, which is cleared on disable and on destruction, so re-enabling never stacks
// a second subscription (the record's form keeps one per enable and removes only one when destroyed).
#include <vector>

#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/FieldTable.h"
#include "graphics/IQualityManager.h"
#include "reactive/SubscriptionBag.h"

namespace Orvel::GameGraphics {

class QualityDependent final : public engine::Component {
    ENGINE_TYPE(QualityDependent, engine::Component)

public:
    void OnEnabled() override;
    void Start() override { Setup(); }
    void OnDisabled() override { _subscriptions.Clear(); }

    void Setup();
    bool IsHighQuality() const;
    // Called once the quality manager is known.
    void Subscribe(const rx::EventStream<rx::Unit>& changes);

    static void DescribeFields(engine::FieldTable<QualityDependent>& f) {
        f.Field("_minQualityIndex", &QualityDependent::_minQualityIndex)
            .Field("_heavyScript", &QualityDependent::_heavyScript)
            .Field("_heavyObjects", &QualityDependent::_heavyObjects);
    }

    // Authored.
    int _minQualityIndex = 2;
    engine::Handle<engine::Component> _heavyScript;
    std::vector<engine::Handle<engine::SceneObject>> _heavyObjects;

    engine::Handle<IQualityManager> qualityManager;

private:
    rx::SubscriptionBag _subscriptions;
};

}  // namespace Orvel::GameGraphics
