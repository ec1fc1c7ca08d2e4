/*
 * Makes the service modules' records and components known to a runtime by adding them to its two
 * type registries. Two of the popup effect components also get named actions. Nothing is created
 * or started here.
 */
#include "modules/ModulesContentTypes.h"

#include "engine/content/ComponentTypes.h"
#include "engine/content/RecordTypes.h"
#include "engine/core/Runtime.h"
#include "modules/ads/AdsMediationManager.h"
#include "modules/analytics/SocialController.h"
#include "modules/networking/NetworkManager.h"
#include "modules/offlinebonus/OfflineBonusX.h"
#include "modules/uifx/DestroyAfterPlay.h"
#include "modules/uifx/LabelPopupFx.h"
#include "modules/uifx/SafeArea.h"
#include "modules/uifx/SafeAreaFitter.h"
#include "modules/uifx/UIWindowPopupFx.h"
#include "modules/vibrations/VibrationsManager.h"

namespace Tarnwick::Common::Modules {

void RegisterModulesContentTypes(engine::Runtime& runtime) {
    // The holder is dereferenced directly, so the runtime must be able to supply RecordTypes, and
    // below ComponentTypes, when this is called.
    engine::RecordTypes& records = *runtime.Holder<engine::RecordTypes>();
    records.Register<Vibrations::VibrationsConfig>();
    records.Register<OfflineBonus::OfflineBonusConfig>();
    records.Register<Networking::NetworkConfig>();
    engine::ComponentTypes& components = *runtime.Holder<engine::ComponentTypes>();
    components.Register<Vibrations::VibrationsManager>();
    components.Register<OfflineBonus::OfflineBonusX>();
    components.Register<Networking::NetworkManager>();
    components.Register<Analytics::SocialController>();
    components.Register<Ads::AdsMediationManager>();
    // Action ties a text name to a member function; the name is a separate string, so renaming the
    // method does not rename the action.
    components.Register<UI::LabelPopupFx>().Action("HideFx", &UI::LabelPopupFx::HideFx);
    components.Register<UI::UIWindowPopupFx>()
        .Action("StartFx", &UI::UIWindowPopupFx::StartFx)
        .Action("CancelFx", &UI::UIWindowPopupFx::CancelFx);
    components.Register<UI::DestroyAfterPlay>();
    components.Register<UI::SafeArea>();
    components.Register<SafeAreaFitter>();
}

}  // namespace Tarnwick::Common::Modules
