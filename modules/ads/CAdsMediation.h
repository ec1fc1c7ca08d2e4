#pragma once
// The advertising contract. Nothing serves it in this game: no ads manager registers it and no advertisement
// is ever shown; it exists so that a later ads service has its public face ready.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "core/Contract.h"
#include "reactive/Command.h"
#include "reactive/ObservableProperty.h"

namespace Tarnwick::Common::Modules::Ads {

class CAdsMediation final : public Contract<CAdsMediation> {
public:
    Input<rx::Command<std::string>> TryShowInterstitial;
    Input<rx::Command<std::string>> TryShowRewarded;
    Input<rx::Command<std::pair<std::string, std::function<void(bool)>>>> TryShowRewardedWithCallback;
    Input<rx::Command<>> TryShowBanner;
    Input<rx::Command<>> HideBanner;
    Output<rx::ObservableProperty<bool>> CanShowInterstitial;
    Output<rx::ObservableProperty<bool>> CanShowRewarded;
    Output<rx::ObservableProperty<bool>> CanShowBanner;
    Output<rx::ObservableProperty<bool>> BannerIsShown;
    Output<rx::Command<>> OnInterstitialAdShown;
    Output<rx::Command<>> OnInterstitialAdClosed;
    Output<rx::Command<>> OnRewardedAdShown;
    Output<rx::Command<bool>> OnRewardedAdClosed;
    // Not created by the contract: an ads manager would set it.
    Output<std::shared_ptr<const rx::IReadOnlyProperty<bool>>> AdsIsPlaying;
    Input<rx::ObservableProperty<bool>> AdsEnabled;
    Input<rx::Command<>> ForceLoadAds;
};

}  // namespace Tarnwick::Common::Modules::Ads
