#pragma once
#include <optional>
#include <string>

#include "engine/core/component.h"

namespace dulcino {

// The second video-ad provider, behind the ad service when the mobile-ads provider has no
// rewarded ad. It holds a video network's settings but shows nothing and never has an ad, so a
// rewarded request that reaches it runs neither the success nor the cancel action.
class FallbackVideoAds : public dul::Component {
public:
    std::string iosGameId;
    std::string androidGameId;
    std::string zoneId;
    bool enableTestMode = false;
    dul::Ref<dul::GameObject> callSender;

    void ShowAd(dul::GameObject* /*sender*/, bool /*showRewardedVideo*/) {}
    bool IsAdAvailable() const { return false; }
};

// A rewarded-video button with a reward quantity; it only tidies its placement at start.
class RewardedVideoButton : public dul::Component {
public:
    std::optional<std::string> zoneId;  // none: no placement
    int rewardQty = 250;

    void Start() override;
    void ShowAd() {}
};

}  // namespace dulcino
