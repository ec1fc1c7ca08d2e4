#pragma once
// The dotted full name ("Orvel.HyperCasualTemplate.Managers.CData") of an object's run-time type, for
// messages about objects known only through a base class (TypeNameOf<T>() covers static types).
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Orvel::Common {

std::string DottedName(const std::type_info& type);
std::string DottedName(std::type_index type);

}  // namespace Orvel::Common
