/*
 * Keeps one list per info type. Add hands the caller an iterator into that list, and Remove uses
 * it to take the entry out without searching.
 */
#include "infosystems/Infos.h"

#include "infosystems/BaseInfo.h"

#include "core/OrvelLog.h"
#include "core/TypeName.h"

namespace Tarnwick::Common::InfoSystems::SystemImplementation {

void Infos::Add(std::type_index type, InfoImplementation::BaseInfoCore<>* info, InfoNode& node) {
    InfoList& list = _infos[type];
    node = list.insert(list.end(), info);
    NewInfoAdded.Execute({type, info});
    if (_logDebug)
        Orvel::Utils::OrvelLog::Report(
            engine::LogKind::Log, "[Infos]:\tAdded info of type #" + Orvel::Common::DottedName(type) + "#");
}

void Infos::Remove(std::type_index type, InfoImplementation::BaseInfoCore<>* info, InfoNode& node) {
    auto it = _infos.find(type);
    // An empty node means nothing is registered, so a repeated Remove ends here unannounced.
    if (it == _infos.end() || !node)
        return;
    it->second.erase(*node);
    // The erase left the iterator dangling, so it is cleared before subscribers run.
    node.reset();
    InfoRemoved.Execute({type, info});
    if (_logDebug)
        Orvel::Utils::OrvelLog::Report(
            engine::LogKind::Log, "[Infos]:\tRemoved info of type #" + Orvel::Common::DottedName(type) + "#");
}

}  // namespace Tarnwick::Common::InfoSystems::SystemImplementation
