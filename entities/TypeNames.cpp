/*
 * Demangles a type's runtime name through the C++ ABI, strips the anonymous-namespace marker and
 * turns "::" into dots, so "a::(anonymous namespace)::B" becomes "a.B".
 */
#include "entities/TypeNames.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace RxECS::Core {

std::string FullTypeName(std::type_index type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as deleter. If demangling fails,
    // the raw name goes through the same steps.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    static constexpr std::string_view kAnonymous = "(anonymous namespace)::";
    for (auto at = name.find(kAnonymous); at != std::string::npos; at = name.find(kAnonymous))
        name.erase(at, kAnonymous.size());
    std::string dotted;
    dotted.reserve(name.size());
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

}  // namespace RxECS::Core
