#pragma once
// Type descriptors: what game code asks about a class at run time (simple name, full dotted name, is-a tests
// against base classes and interfaces), without compiler RTTI names or a registry.
//
// A class declares its descriptor with one macro, first in its body:
//   class ScreenMessage : public engine::Component, public IMessage {
//       ENGINE_TYPE(ScreenMessage, engine::Component, IMessage)
//   public: ...
//   };
// The first argument is the class itself, the rest its direct bases that have descriptors. Interfaces
// (classes that are not engine objects) use ENGINE_INTERFACE(Self, bases...) or ENGINE_ROOT_INTERFACE(Self);
// a class nested in another uses ENGINE_NESTED_TYPE(Self, Outer, bases...) so its full name reads
// "Outer+Self". The macros leave the class body in private access (the class default); write `public:` after
// them.
//
// The full name is derived from the compiler's spelling of the qualified name, with "::" turned into ".":
// Orvel::Gui::Controllers::ScreenMessage -> "Orvel.Gui.Controllers.ScreenMessage". Anonymous namespaces are
// dropped. Descriptors are immutable function-local statics (like vtables), so they hold no state that could
// leak between runtimes.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

namespace detail {
template <class T>
constexpr std::string_view RawTypeName() {
    return __PRETTY_FUNCTION__;
}
// The qualified name of T as "A.B.C" (template arguments kept as written by the compiler).
std::string DottedNameFromSignature(std::string_view prettyFunction);
std::string_view LastSegment(std::string_view dotted);
}  // namespace detail

// The dotted full name of any type (also for types without a descriptor, e.g. in error messages).
template <class T>
std::string TypeNameOf() {
    return detail::DottedNameFromSignature(detail::RawTypeName<T>());
}

// Bit set of the per-frame handlers a component class implements (see Component.h).
enum PhaseBits : std::uint32_t {
    kPhaseUpdate = 1u << 0,
    kPhaseFixedUpdate = 1u << 1,
    kPhaseLateUpdate = 1u << 2,
};
// Fallback for types that are not components; Component.h adds the detecting overload.
constexpr std::uint32_t EnginePhasesOf(const void*) {
    return 0;
}

class TypeInfo {
public:
    using Getter = const TypeInfo& (*)();

    TypeInfo(std::string fullName, std::vector<Getter> bases, std::uint32_t phases);
    TypeInfo(const TypeInfo&) = delete;
    TypeInfo& operator=(const TypeInfo&) = delete;

    template <class Self, class... Bases>
    static TypeInfo Make(const TypeInfo* outer) {
        std::string full = TypeNameOf<Self>();
        if (outer)
            full = outer->FullName() + "+" + std::string(detail::LastSegment(full));
        return TypeInfo(std::move(full), {&Bases::StaticType...},
                        EnginePhasesOf(static_cast<const Self*>(nullptr)));
    }

    const std::string& Name() const { return _name; }          // "ScreenMessage"
    const std::string& FullName() const { return _fullName; }  // "Orvel.Gui.Controllers.ScreenMessage"
    // True for the type itself and every base class or interface reachable through its descriptors.
    bool IsA(const TypeInfo& other) const;
    template <class T>
    bool IsA() const {
        return IsA(T::StaticType());
    }
    std::span<const Getter> Bases() const { return _bases; }
    std::uint32_t Phases() const { return _phases; }

private:
    std::string _fullName;
    std::string _name;
    std::vector<Getter> _bases;
    std::uint32_t _phases;
};

}  // namespace engine

#define ENGINE_DETAIL_STATIC_TYPE(Self, outer, ...)                           \
public:                                                                       \
    static const ::engine::TypeInfo& StaticType() {                           \
        static const ::engine::TypeInfo info =                                \
            ::engine::TypeInfo::Make<Self __VA_OPT__(, ) __VA_ARGS__>(outer); \
        return info;                                                          \
    }

#define ENGINE_TYPE(Self, ...)                            \
    ENGINE_DETAIL_STATIC_TYPE(Self, nullptr, __VA_ARGS__) \
    const ::engine::TypeInfo& GetType() const override {  \
        return StaticType();                              \
    }                                                     \
                                                          \
private:

#define ENGINE_NESTED_TYPE(Self, Outer, ...)                           \
    ENGINE_DETAIL_STATIC_TYPE(Self, &Outer::StaticType(), __VA_ARGS__) \
    const ::engine::TypeInfo& GetType() const override {               \
        return StaticType();                                           \
    }                                                                  \
                                                                       \
private:

#define ENGINE_INTERFACE(Self, ...)                       \
    ENGINE_DETAIL_STATIC_TYPE(Self, nullptr, __VA_ARGS__) \
                                                          \
private:

#define ENGINE_ROOT_INTERFACE(Self)          \
    ENGINE_DETAIL_STATIC_TYPE(Self, nullptr) \
                                             \
private:
