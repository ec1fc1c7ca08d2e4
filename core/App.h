#pragma once
// The game's composition root: App::Common() is the container of the game's managers; App::Systems() the
// root scene object of the gameplay systems, copied from the authored `_systems` reference in the App
// component's creation step. Both live on the current runtime (created on first use, never replaced); during
// shutdown Common() throws std::logic_error instead of recreating the container.
#include "core/Container.h"
#include "engine/content/ObjectReference.h"
#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace Orvel::HyperCasualTemplate {

class App final : public engine::Component {
    ENGINE_TYPE(App, engine::Component)

public:
    static Tarnwick::Common::Container& Common();
    // Null until an App component was created (or once the object is destroyed).
    static engine::SceneObject* Systems();

    void Awake() override;

    static void DescribeFields(engine::FieldTable<App>& f) { f.Field("_systems", &App::_systems); }

    // Authored: the root object of the gameplay systems.
    engine::Handle<engine::SceneObject> _systems;
};

}  // namespace Orvel::HyperCasualTemplate
