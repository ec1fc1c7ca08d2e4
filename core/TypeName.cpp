/*
 * Turns a type's mangled run-time name into a dotted one: demangle, drop anonymous namespaces,
 * then replace each "::" with a dot. Both overloads share this path.
 */
#include "core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Orvel::Common {

namespace {
std::string FromMangled(const char* mangled) {
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // When demangling fails, the mangled name is used instead.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    static constexpr std::string_view kAnonymous = "(anonymous namespace)::";
    // Must run before the dots go in, because the searched text itself contains "::".
    for (auto at = name.find(kAnonymous); at != std::string::npos; at = name.find(kAnonymous))
        name.erase(at, kAnonymous.size());
    std::string dotted;
    dotted.reserve(name.size());
    // Template arguments are converted too: "A::B<C::D>" becomes "A.B<C.D>", while a single colon
    // is kept.
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}
}  // namespace

std::string DottedName(const std::type_info& type) {
    return FromMangled(type.name());
}

std::string DottedName(std::type_index type) {
    return FromMangled(type.name());
}

}  // namespace Orvel::Common
