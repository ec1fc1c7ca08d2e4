/*
 * Finds the authored name of an enum value by a linear scan of its name table; a miss yields a
 * printable text, never null.
 */
#include "managers/SoundType.h"

namespace Orvel::HyperCasualTemplate::Managers {

namespace {
template <class E>
const char* Lookup(E value) {
    for (const auto& [v, name] : engine::EnumNames<E>::kValues) {
        if (v == value)
            return name;
    }
    return "(unknown)";
}
}  // namespace

const char* NameOf(SoundType type) {
    return Lookup(type);
}
const char* NameOf(MusicType type) {
    return Lookup(type);
}

}  // namespace Orvel::HyperCasualTemplate::Managers
