#pragma once
// A method chosen in content for a tab: an action (registered by its component type, see
// engine/content/ComponentTypes.h) of a component on an object of the same file:
//
//   "_callback": {"_target": "Dialog/Panel", "_component": "DemoDialog", "_method": "ShowPage"}
//
// `_component` names the component type on `_target` whose action `_method` is called; when it is empty, the
// first component of `_target` whose type offers `_method` is taken (in code-built rows). A content file
// naming a missing type, action or component is a content error of that file (so `validate` finds it);
// Bind() reports the same at run time with std::invalid_argument.
#include <functional>
#include <string>

#include "engine/content/ObjectReference.h"
#include "engine/core/RuntimeFwd.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/FieldTable.h"

namespace engine {
struct ActionInfo;
}  // namespace engine

namespace Orvel::Gui::Data {

class ActionEntry {
public:
    engine::Handle<engine::SceneObject> _target;
    std::string _component;
    std::string _method;

    // Resolves the action; throws std::invalid_argument naming the object, type and method when it cannot.
    void Bind(engine::Runtime& runtime);
    bool IsBound() const { return static_cast<bool>(_action); }
    // The bound action (empty before Bind); it does nothing once its component is destroyed.
    const std::function<void()>& Action() const { return _action; }

    static void DescribeFields(engine::FieldTable<ActionEntry>& f) {
        f.Field("_target", &ActionEntry::_target)
            .Field("_component", &ActionEntry::_component)
            .Field("_method", &ActionEntry::_method);
    }

private:
    std::function<void()> _action;
};

}  // namespace Orvel::Gui::Data

namespace engine {

// The record's fields, plus the checks that its method exists.
template <>
struct FieldCodec<Orvel::Gui::Data::ActionEntry> {
    static constexpr const char* kTypeName = "an action entry {_target, _component, _method}";
    static bool Read(const nlohmann::json& j, Orvel::Gui::Data::ActionEntry& out, ReadContext& ctx);
    static nlohmann::json Write(const Orvel::Gui::Data::ActionEntry& v) {
        return FieldsOf<Orvel::Gui::Data::ActionEntry>().WriteObject(&v);
    }
    static void Copy(Orvel::Gui::Data::ActionEntry& d, const Orvel::Gui::Data::ActionEntry& s,
                     CopyContext& ctx) {
        FieldsOf<Orvel::Gui::Data::ActionEntry>().CopyObject(&d, &s, ctx);
    }
};

}  // namespace engine
