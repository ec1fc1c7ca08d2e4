#pragma once
// Fields that refer to an object or a component of the same file: `Handle<SceneObject> target;` or
// `Handle<Button> confirm;`, authored as the object's path from the file's root ("Menu/Panel/Confirm"; null
// for none). A component reference names the object; the field's type says which component of it.
// References resolve after the whole file's tree exists. Instantiate remaps references that point inside the
// copied tree to the copies and keeps the others.
#include "engine/content/TreeLoader.h"
#include "engine/core/EngineObject.h"
#include "engine/reflect/FieldCodec.h"

namespace engine {

namespace detail {
template <class T>
const void* CopyKey(T* p) {
    if constexpr (std::is_base_of_v<EngineObject, T>)
        return static_cast<const EngineObject*>(p);
    else
        return dynamic_cast<const EngineObject*>(p);
}
template <class T>
T* FromCopyKey(const void* key) {
    return dynamic_cast<T*>(const_cast<EngineObject*>(static_cast<const EngineObject*>(key)));
}
template <class T>
const SceneObject* OwnerObject(T* p) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return p;
    } else if (auto* c = dynamic_cast<const Component*>(p)) {
        return &c->GetObject();
    }
    return nullptr;
}
}  // namespace detail

template <class T>
struct FieldCodec<Handle<T>> {
    static constexpr const char* kTypeName = "an object path";
    static bool Read(const nlohmann::json& j, Handle<T>& out, ReadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        if (!j.is_string() || j.get<std::string>().empty()) {
            ctx.Expected("an object path (a string)", j);
            return false;
        }
        auto* services = static_cast<ReadServices*>(ctx.Loader());
        if (!services || !services->tree) {
            ctx.Error("object references exist only in scenes and templates");
            return false;
        }
        Handle<T>* target = &out;
        services->tree->Defer(
            ctx, j.get<std::string>(), [target](SceneObject& o, bool write, std::string& error) {
                T* found = nullptr;
                if constexpr (std::is_same_v<T, SceneObject>) {
                    found = &o;
                } else {
                    found = o.GetComponent<T>();
                    if (!found) {
                        error = "object \"" + ObjectPathOf(o) + "\" has no " + TypeNameOf<T>() + " component";
                        return false;
                    }
                }
                if (write)
                    *target = Handle<T>(found);
                return true;
            });
        return true;
    }
    static nlohmann::json Write(const Handle<T>& v) {
        const SceneObject* o = v ? detail::OwnerObject(v.Get()) : nullptr;
        return o ? nlohmann::json(ObjectPathOf(*o)) : nlohmann::json();
    }
    static void Copy(Handle<T>& d, const Handle<T>& s, CopyContext& ctx) {
        T* original = s.Get();
        d = original ? Handle<T>(detail::FromCopyKey<T>(ctx.Remap(detail::CopyKey(original)))) : Handle<T>();
    }
};

}  // namespace engine
