#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "platform/ads/ad_views.h"

namespace dulcino {

class NativeAdScript;

// The game's ad provider over the mobile-ads SDK: one banner, one interstitial and one rewarded
// ad, every ad event logged, and an earned reward reported by the message "CallBackMethod" to
// whoever asked for the video. Lives on the ad service object beside AdsManager.
class AdMobScript : public dul::Component {
public:
    // Ad unit identifiers (scene data; an empty one is taken from the settings at creation).
    std::string appID, bannerID, interID, nativeAdID, videoID;

    std::shared_ptr<mobileads::BannerView> bannerView;
    std::shared_ptr<mobileads::InterstitialAd> interstitial;
    dul::Ref<NativeAdScript> nativeAd;
    std::shared_ptr<mobileads::RewardedAd> rewardBasedVideo;
    bool bannerFailedAtFirst = false;
    bool isBannerLoaded = false;
    bool isRewarded = false;
    dul::Ref<dul::GameObject> callSender;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The SDK's initialisation callback. It arrives on the SDK's own thread, so it only hands the
    // first requests to the SDK's main-thread executor; they run in the next frame.
    static void HandleInitCompleteAction(mobileads::MainThreadExecutor& executor, dul::Ref<AdMobScript> self,
                                         const mobileads::InitializationStatus& status);

    void RequestBanner();
    void RequestSimpleBanner();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    bool IsBannerLoaded() const { return isBannerLoaded; }

    void RequestInterstitial();
    void ShowInterstitial();
    bool IsInterLoaded() const;

    void RequestNativeAd();
    void ShowNativeAd();
    void DismissNativeAd();

    void RequestRewardBasedVideo();
    void ShowRewardBasedVideo();
    void ShowVideoAd(dul::GameObject* sender);
    bool IsVideoAdLoaded() const;

    // Banner events.
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const mobileads::AdError& error);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleAdLeftApplication();
    // Interstitial events.
    void HandleInterstitialLoaded();
    void HandleInterstitialFailedToLoad(const mobileads::AdError& error);
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleInterstitialLeftApplication();
    // Rewarded events.
    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const mobileads::AdError& error);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const mobileads::AdError& error);
    void HandleUserEarnedReward(const mobileads::Reward& reward);
    void HandleRewardedAdClosed();

private:
    static mobileads::AdRequest createAdRequest() { return {}; }
    void MakeBanner(mobileads::AdSize size);
    template <class... A>
    auto Bind(void (AdMobScript::*handler)(A...));

    // Replaced rewarded ads, kept until they are off screen and done loading: a forgotten ad
    // still plays to its end and reports its closing, where dropping it would destroy it at once.
    struct Retired {
        std::shared_ptr<mobileads::RewardedAd> ad;
        int idleFrames = 0;
    };
    std::vector<Retired> retiredVideos_;
};

}  // namespace dulcino
