#pragma once
// The ads manager slot of the production scene: a component without behaviour (no ads are served).
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/FieldTable.h"

namespace Tarnwick::Common::Modules::Ads {

class AdsMediationManager final : public engine::Component {
    ENGINE_TYPE(AdsMediationManager, engine::Component)

public:
    static void DescribeFields(engine::FieldTable<AdsMediationManager>&) {}
};

// Ad impression data would arrive here; with no ads service there is none, and the callback is not kept.
struct AdImpressionHook {
    static void ListenForImpressions(const std::function<void(const std::string&)>&) {}
};

}  // namespace Tarnwick::Common::Modules::Ads
