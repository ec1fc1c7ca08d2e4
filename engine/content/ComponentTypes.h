#pragma once
// The component types content can name, per Runtime (`runtime.Holder<ComponentTypes>()`). Each entry knows
// the type's content name (its simple type name by default), how to add it to an object, its field table
// and the actions it offers to event bindings and InvokeAction:
//
//   types.Register<Enemy>().Action("Kill", &Enemy::Kill).Action("Hurt", &Enemy::Hurt);  // Hurt(int)
//
// Transform kinds are registered separately by the block key that introduces them in an object
// ("transform" for the plain Transform, built in; the UI registers its rectangle transform under "rect").
// Registration is explicit (each folder has a Register...ContentTypes function called from app/ and tests).
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Runtime.h"
#include "engine/core/RuntimeFwd.h"
#include "engine/reflect/FieldTable.h"

namespace engine {

// One action a component type offers by name, with no argument or one argument given by the content.
struct ActionInfo {
    std::string name;
    std::string argumentType;  // empty: no argument
    std::function<void(Component&, const nlohmann::json& argument)> invoke;
    // Checks a binding's argument at load time (reports errors to ctx).
    std::function<bool(const nlohmann::json& argument, ReadContext& ctx)> checkArgument;
};

struct ComponentType {
    std::string name;
    const TypeInfo* type = nullptr;
    const TypeFields* fields = nullptr;
    std::function<Component&(SceneObject&)> add;
    std::deque<ActionInfo> actions;

    const ActionInfo* FindAction(std::string_view actionName) const;
};

// How objects with a given transform type are created, read from their block and copied.
struct TransformKind {
    std::string blockKey;
    const TypeInfo* type = nullptr;
    std::function<std::unique_ptr<SceneObject>(Runtime&, std::string name)> createDormant;
    std::function<bool(Transform&, const nlohmann::json& block, ReadContext&)> read;
    // Copies what the type adds to the local pose (which Instantiate copies for every transform).
    std::function<void(Transform& dst, const Transform& src, CopyContext&)> copyExtra;
};

template <class T>
class ComponentTypeBuilder {
public:
    explicit ComponentTypeBuilder(ComponentType& entry) : _entry(entry) {}

    ComponentTypeBuilder& Action(std::string name, void (T::*method)()) {
        return Action(std::move(name), std::function<void(T&)>([method](T& t) { (t.*method)(); }));
    }
    ComponentTypeBuilder& Action(std::string name, std::function<void(T&)> fn) {
        ActionInfo a;
        a.name = std::move(name);
        a.invoke = [fn = std::move(fn)](Component& c, const nlohmann::json&) { fn(static_cast<T&>(c)); };
        a.checkArgument = [](const nlohmann::json& arg, ReadContext& ctx) {
            if (arg.is_null())
                return true;
            ctx.Error("this action takes no argument");
            return false;
        };
        Add(std::move(a));
        return *this;
    }
    template <class A>
    ComponentTypeBuilder& Action(std::string name, void (T::*method)(A)) {
        using Arg = std::remove_cvref_t<A>;
        return ActionWith<Arg>(std::move(name), [method](T& t, Arg a) { (t.*method)(std::move(a)); });
    }
    // An action taking one argument, which each binding gives (read with the argument type's codec).
    template <class Arg>
    ComponentTypeBuilder& ActionWith(std::string name, std::function<void(T&, Arg)> fn) {
        ActionInfo a;
        a.name = std::move(name);
        a.argumentType = FieldCodec<Arg>::kTypeName;
        a.invoke = [fn = std::move(fn)](Component& c, const nlohmann::json& arg) {
            Arg value{};
            ContentErrors ignored;
            ReadContext ctx("", ignored);
            FieldCodec<Arg>::Read(arg, value, ctx);  // checked at load time
            fn(static_cast<T&>(c), std::move(value));
        };
        a.checkArgument = [](const nlohmann::json& arg, ReadContext& ctx) {
            if (arg.is_null()) {
                ctx.Error(std::string("this action needs an argument (") + FieldCodec<Arg>::kTypeName + ")");
                return false;
            }
            Arg value{};
            return FieldCodec<Arg>::Read(arg, value, ctx);
        };
        Add(std::move(a));
        return *this;
    }

private:
    void Add(ActionInfo a) {
        if (_entry.FindAction(a.name))
            throw std::logic_error("component type " + _entry.name + " already has an action " + a.name);
        _entry.actions.push_back(std::move(a));
    }
    ComponentType& _entry;
};

class ComponentTypes {
public:
    ComponentTypes();

    // Registers T under `name` (default: its simple type name). T describes its fields with DescribeFields
    // (or has none). Registering a name or type twice is a programming error (std::logic_error).
    template <class T>
    ComponentTypeBuilder<T> Register(std::string name = {});

    // A transform type introduced in content by the member `blockKey` of an object, read by its field table.
    template <class T>
    void RegisterTransform(std::string blockKey);
    template <class T>
    void RegisterTransform(std::string blockKey,
                           std::function<bool(T&, const nlohmann::json&, ReadContext&)> read,
                           std::function<void(T&, const T&, CopyContext&)> copyExtra);

    const ComponentType* Find(std::string_view name) const;
    // The entry of exactly that type.
    const ComponentType* FindByType(const TypeInfo& type) const;
    // The entry of that type or of its nearest registered base (for actions on subclasses).
    const ComponentType* FindForType(const TypeInfo& type) const;
    const std::deque<ComponentType>& All() const { return _types; }

    const TransformKind* FindTransformBlock(std::string_view blockKey) const;
    const TransformKind* FindTransformType(const TypeInfo& type) const;
    const std::deque<TransformKind>& TransformKinds() const { return _transforms; }

private:
    ComponentType& AddEntry(std::string name, const TypeInfo& type);
    // A field named like a key of the component object itself ("type", "enabled") could never be read
    // from content: std::logic_error naming the type and the field.
    static void CheckFieldNames(const ComponentType& entry);
    void AddTransform(TransformKind kind);
    std::deque<ComponentType> _types;
    std::deque<TransformKind> _transforms;
};

namespace detail {
template <class T>
const TypeFields& FieldsOrEmpty() {
    if constexpr (DescribesFields<T>) {
        return FieldsOf<T>();
    } else {
        static const TypeFields none;
        return none;
    }
}
}  // namespace detail

template <class T>
ComponentTypeBuilder<T> ComponentTypes::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "Register<T>: T must be a component");
    static_assert(!std::is_base_of_v<Transform, T>, "transform types are registered with RegisterTransform");
    ComponentType& entry = AddEntry(name.empty() ? T::StaticType().Name() : std::move(name), T::StaticType());
    entry.fields = &detail::FieldsOrEmpty<T>();
    CheckFieldNames(entry);
    entry.add = [](SceneObject& o) -> Component& { return o.AddComponent<T>(); };
    return ComponentTypeBuilder<T>(entry);
}

template <class T>
void ComponentTypes::RegisterTransform(std::string blockKey) {
    RegisterTransform<T>(
        std::move(blockKey),
        [](T& t, const nlohmann::json& j, ReadContext& ctx) { return FieldsOf<T>().ReadObject(&t, j, ctx); },
        [](T& d, const T& s, CopyContext& ctx) { FieldsOf<T>().CopyObject(&d, &s, ctx); });
}

template <class T>
void ComponentTypes::RegisterTransform(std::string blockKey,
                                       std::function<bool(T&, const nlohmann::json&, ReadContext&)> read,
                                       std::function<void(T&, const T&, CopyContext&)> copyExtra) {
    static_assert(std::is_base_of_v<Transform, T>);
    TransformKind kind;
    kind.blockKey = std::move(blockKey);
    kind.type = &T::StaticType();
    kind.createDormant = [](Runtime& rt, std::string name) { return rt.CreateDormant<T>(std::move(name)); };
    kind.read = [read = std::move(read)](Transform& t, const nlohmann::json& j, ReadContext& ctx) {
        return read(static_cast<T&>(t), j, ctx);
    };
    kind.copyExtra = [copy = std::move(copyExtra)](Transform& d, const Transform& s, CopyContext& ctx) {
        copy(static_cast<T&>(d), static_cast<const T&>(s), ctx);
    };
    AddTransform(std::move(kind));
}

}  // namespace engine
