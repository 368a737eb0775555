#pragma once
#include <functional>

#include "engine/core/component.h"

namespace dulcino {

class AdMobScript;
class FallbackVideoAds;

// The one entry point through which scenes use advertising, on the object named "AdsManager"
// that lives for the whole run: a facade over the provider, the native loader and the fallback,
// with the interstitial pacing under "Ad Count", the rewarded video's success and cancel actions,
// and the banner shown again after every scene load.
class AdsManager : public dul::Component {
public:
    // An action of a rewarded video. It may outlive the scene that gave it: capture weak handles
    // (dul::Ref), never raw pointers into a scene.
    using Action = std::function<void()>;

    dul::Ref<AdMobScript> admob;
    dul::Ref<FallbackVideoAds> fallbackVideoAds;
    bool isRequestedRewardedVideo = false;
    bool isBannerFailed = false;
    bool isBannerLoaded = false;
    int videoAdCount = 0;
    dul::Ref<dul::GameObject> callSender;
    Action onVideoSuccessEvent;
    Action onVideoCancelEvent;

    void Awake() override;
    void OnDestroy() override;

    // Banner.
    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void BannerLoaded();
    void OnAdMobBannerFailed();
    // Screen pixels the banner covers along the top edge now; 0 while none shows there.
    float TopBannerHeight() const;

    // Interstitial.
    void RequestAdmobInterstitial();
    void ShowAdmobInterstitial();
    void ShowInterstitialAd();  // paced
    void OnInterstitialFailed();
    // Starts making the loaded interstitial's pictures for the scene on screen, at the size it
    // shows them, so the frame it first shows in does not wait for them; false (nothing done)
    // while none has loaded.
    bool PrepareInterstitial();
    void RequestChartboost() {}
    void ShowChartboost() { ShowAdmobInterstitial(); }
    void ShowChartboost(bool /*showAlternateOnFail*/) { ShowAdmobInterstitial(); }

    // Native ad.
    void RequestNativeAd();
    void RequestAdmobNativeAd();
    void ShowNativeAd();
    void DismissNativeAd();

    // Rewarded video.
    void ShowRewardedVideoAd(Action onSuccessEvent, Action onCancelEvent);
    void ShowVideoAd();
    void ShowFallbackVideoAd(dul::GameObject* caller, bool isRewarded);
    void ShowFallbackVideoAd(Action onSuccessEvent, bool isRewarded);
    void CallBackMethod(bool isSuccess);
    bool IsFallbackVideoAdAvailable() const;

    void LogEvent(const std::string& /*eventName*/) {}

private:
    void OnSceneLoaded();
    int sceneListener_ = 0;
};

// The ad service of the scene: the AdsManager on the object named "AdsManager", or null (a scene
// entered without the main menu skips its ad calls).
AdsManager* FindAdsManager();

// The ad service object of the run: found by the name "AdsManager", else made from the template
// "Prefabs/AdsManager", kept across scene loads and named "AdsManager". Null, with one log line,
// when the template is missing.
AdsManager* FindOrCreateAdsManager();

}  // namespace dulcino
