#pragma once
// The dotted full name ("RxECS.Core.Entity") of a type known only by its std::type_index, for messages about
// component and system types (engine::TypeNameOf<T>() covers types known statically).
#include <string>
#include <typeindex>

namespace RxECS::Core {

std::string FullTypeName(std::type_index type);

}  // namespace RxECS::Core
