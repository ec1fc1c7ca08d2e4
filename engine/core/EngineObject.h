#pragma once
// The base of everything the engine owns and hands out weak handles to: scene objects, components, scenes.
//
// Ownership (scenes own roots, objects own children and components) is the only strong reference. Anything
// else refers to an engine object through a Handle<T>: it reads as empty (`if (handle)` is false) once the
// target is destroyed. Handles are cheap (two pointers, a non-atomic count) and main-thread only. Never keep
// a raw pointer to an engine object across frames.
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "engine/core/TypeInfo.h"

namespace engine {

class EngineObject;

namespace detail {
// Shared between an object and its handles. The object clears `target` when it dies; the block lives until
// the last handle lets go.
struct HandleBlock {
    EngineObject* target = nullptr;
    std::uint32_t refs = 1;
};
inline void Retain(HandleBlock* b) {
    if (b)
        ++b->refs;
}
inline void Release(HandleBlock* b) {
    if (b && --b->refs == 0)
        delete b;
}
}  // namespace detail

class EngineObject {
public:
    static const TypeInfo& StaticType() {
        static const TypeInfo info = TypeInfo::Make<EngineObject>(nullptr);
        return info;
    }
    virtual const TypeInfo& GetType() const { return StaticType(); }

    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject();

    // The object's name (a component reports its scene object's name).
    virtual std::string_view Name() const = 0;
    detail::HandleBlock* HandleBlockOf() const { return _block; }

protected:
    EngineObject();

private:
    detail::HandleBlock* _block;
};

// Weak reference to an engine object (or to an interface that an engine object implements).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* target) : Handle(target, BlockOf(target)) {}
    Handle(T& target) : Handle(&target) {}
    Handle(T* target, detail::HandleBlock* block)
        : _ptr(block ? target : nullptr), _block(target ? block : nullptr) {
        detail::Retain(_block);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Handle(const Handle<U>& other)
        : Handle(static_cast<T*>(other.Unchecked()), other.Block()) {}

    Handle(const Handle& o) : _ptr(o._ptr), _block(o._block) { detail::Retain(_block); }
    Handle(Handle&& o) noexcept : _ptr(o._ptr), _block(o._block) {
        o._ptr = nullptr;
        o._block = nullptr;
    }
    Handle& operator=(Handle o) noexcept {
        std::swap(_ptr, o._ptr);
        std::swap(_block, o._block);
        return *this;
    }
    ~Handle() { detail::Release(_block); }

    // The target, or null once it is destroyed (or for an empty handle).
    T* Get() const { return _block && _block->target ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }

    template <class U>
    bool operator==(const Handle<U>& o) const {
        return Get() == o.Get();
    }
    bool operator==(const T* p) const { return Get() == p; }

    // For conversions between handle types.
    T* Unchecked() const { return _ptr; }
    detail::HandleBlock* Block() const { return _block; }

private:
    static detail::HandleBlock* BlockOf(T* target) {
        if (!target)
            return nullptr;
        if constexpr (std::is_base_of_v<EngineObject, T>) {
            return static_cast<const EngineObject*>(target)->HandleBlockOf();
        } else {
            auto* object = dynamic_cast<const EngineObject*>(target);
            return object ? object->HandleBlockOf() : nullptr;
        }
    }

    T* _ptr = nullptr;
    detail::HandleBlock* _block = nullptr;
};

// A handle to the same target seen as another type, empty when the target is not a U.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& h) {
    T* target = h.Get();
    return Handle<U>(dynamic_cast<U*>(target), h.Block());
}

}  // namespace engine
