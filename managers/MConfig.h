#pragma once
// The configuration manager and its contract. MConfig publishes the authored core record and the collection
// pages, unchanged, as CConfig in App::Common(); it waits for nothing, so every other manager can rely on
// CConfig first. Nothing writes the records at run time (they are shared, immutable assets).
#include <memory>
#include <vector>

#include "core/Contract.h"
#include "engine/content/AssetRef.h"
#include "engine/core/Component.h"
#include "managers/CollectionPageConfig.h"
#include "managers/CoreConfig.h"
#include "reactive/ObservableProperty.h"
#include "reactive/SubscriptionBag.h"

namespace Orvel::HyperCasualTemplate::Managers {

class CConfig : public Tarnwick::Common::Contract<CConfig> {
public:
    using CoreRef = std::shared_ptr<const Configs::CoreConfig>;
    using PageList = std::vector<std::shared_ptr<const Configs::CollectionPageConfig>>;

    Output<rx::ObservableProperty<CoreRef>> CoreConfig;
    Output<rx::ObservableProperty<PageList>> CollectionPagesConfig;

    // The core record. Throws std::logic_error when none was set (a scene without an authored record).
    const Configs::CoreConfig& Core() const;
    const PageList& CollectionPages() const { return CollectionPagesConfig.Value(); }
};

class MConfig : public engine::Component {
    ENGINE_TYPE(MConfig, engine::Component)

public:
    void OnEnabled() override;
    void OnDisabled() override;

    static void DescribeFields(engine::FieldTable<MConfig>& f) {
        // A null page is refused when the scene is read: MConfig could not publish CConfig with it.
        f.Field("coreConfig", &MConfig::coreConfig)
            .Field("collectionPagesConfig", &MConfig::collectionPagesConfig)
            .Required();
    }

    engine::AssetRef<Configs::CoreConfig> coreConfig;
    std::vector<engine::AssetRef<Configs::CollectionPageConfig>> collectionPagesConfig;

private:
    std::shared_ptr<CConfig> _contract;
    rx::SubscriptionBag _lifetimeDisposables;
};

}  // namespace Orvel::HyperCasualTemplate::Managers
