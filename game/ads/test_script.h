#pragma once
#include "engine/core/component.h"
#include "game/ads/ads_manager.h"  // FindOrCreateAdsManager

namespace dulcino {

// The developer's ad test panel: its buttons drive the ad service.
class TestScript : public dul::Component {
public:
    // Scene data; when the scene gives none, the run's ad service is found by name, or made from
    // "Prefabs/AdsManager" as the main menu would, so the test scene also opens on its own.
    dul::Ref<AdsManager> adsManager;

    void Start() override;

    void LoadBanner();
    void ShowBanner();
    void HideBanner();
    void LoadInterstitial();
    void ShowInterstitial();
    void ShowVideAd();
    // The native panel of the test scene, as the loading scene shows and dismisses it.
    void ShowNativeAd();
    void DismissNativeAd();
};

}  // namespace dulcino
