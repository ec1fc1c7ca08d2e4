#pragma once
// The two test addresses of the reachability check: large public pages fetched with a plain GET; only the
// outcome matters, the body is discarded. Authored as content/records/NetworkConfig.json.
#include <string>

#include "engine/reflect/FieldTable.h"

namespace Tarnwick::Common::Modules::Networking {

struct NetworkConfig {
    std::string testAddress;          // the default one
    std::string testAddressForChina;  // used where the first is blocked (NetworkManager::_wwwForChinese)

    static void DescribeFields(engine::FieldTable<NetworkConfig>& f) {
        f.Field("testAddress", &NetworkConfig::testAddress)
            .Field("testAddressForChina", &NetworkConfig::testAddressForChina);
    }
};

}  // namespace Tarnwick::Common::Modules::Networking
