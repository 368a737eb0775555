/*
 * Manages a banner, an interstitial, a native ad and rewarded videos for the game through one
 * shared ads SDK. Awake settles the unit ids, Start configures and initializes the SDK, and the
 * completion callback then requests the first banner, interstitial and native ad; a rewarded video
 * has to be asked for separately. Each request creates a new ad object, hooks up its events and
 * only then loads it. Events come back through Bind, which drops them once this component is gone.
 * Replaced rewarded videos wait in retiredVideos_ until Update finds them idle.
 */
#include "game/ads/admob_script.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/settings.h"
#include "engine/render/render_system.h"
#include "game/ads/ads_runtime.h"
#include "game/ads/native_ad.h"

namespace dulcino {
using namespace dul;
using namespace mobileads;

// Wraps a member function as an event callback whose parameters are deduced from the handler: for
// HandleAdFailedToLoad, A is const AdError&, and for HandleAdLoaded it is empty. The lambda holds
// a Ref instead of a raw this and looks it up on each call, so an event that arrives late is
// ignored.
template <class... A>
auto AdMobScript::Bind(void (AdMobScript::*handler)(A...)) {
    // Ad events run at the SDK's drain; the provider may be gone by then.
    return [self = Ref<AdMobScript>(this), handler](A... args) {
        if (AdMobScript* s = self.get()) (s->*handler)(args...);
    };
}

// Fills only blank ids, so an id already set on the component wins over the settings file, and the
// settings file wins over the test id given as the default.
void AdMobScript::Awake() {
    auto fill = [](std::string& id, const char* key, const char* def) {
        if (id.empty()) id = Settings::GetString(key, def);
    };
    fill(bannerID, "bannerUnitId", "dulcino-test/banner");
    fill(interID, "interstitialUnitId", "dulcino-test/interstitial");
    fill(nativeAdID, "nativeUnitId", "dulcino-test/native");
    fill(videoID, "rewardedUnitId", "dulcino-test/rewarded");
}

void AdMobScript::Start() {
    MobileAds& sdk = AdsRuntime::Get().sdk();
    RequestConfiguration config;
    config.testDeviceIds = Settings::GetList("testDeviceIds");
    config.tagForChildDirectedTreatment = Settings::GetBool("childDirected", true);
    config.maxAdContentRating = Settings::GetString("maxAdContentRating", "G");
    // The configuration goes in before Initialize, so the requests started by the completion
    // callback are made under it.
    sdk.SetRequestConfiguration(config);

    nativeAd = gameObject()->GetComponent<NativeAdScript>();
    // The native ad gets its unit id here because the completion callback calls LoadAd on it.
    if (NativeAdScript* n = nativeAd.get()) n->Init(nativeAdID);

    // The SDK's wrapper keeps its executor alive while the callback runs; `this` may not be.
    MainThreadExecutor* executor = &sdk.Executor();
    sdk.Initialize([executor, self = Ref<AdMobScript>(this)](const InitializationStatus& status) {
        HandleInitCompleteAction(*executor, self, status);
    });
}

// Runs inside the SDK's callback, where the component may already be gone, so it touches only the
// executor and the Ref. The Ref is resolved in the posted task, just before use. The status is
// ignored: the requests start whatever it says.
void AdMobScript::HandleInitCompleteAction(MainThreadExecutor& executor, Ref<AdMobScript> self,
                                           const InitializationStatus&) {
    executor.Post([self] {
        AdMobScript* s = self.get();
        if (!s) return;
        s->RequestBanner();
        s->RequestInterstitial();
        if (NativeAdScript* n = s->nativeAd.get()) n->LoadAd();
    });
}

// Lets go of replaced rewarded videos once they have been neither showing nor loading for three
// updates in a row. Any busy frame restarts the count: idle, idle, showing, idle leaves it at 1.
// The increment comes before the comparison, so the counts 1 and 2 keep the ad and 3 removes it.
void AdMobScript::Update() {
    std::erase_if(retiredVideos_, [](Retired& r) {
        // Two quiet frames: its closing event, posted as it left the screen, has been delivered.
        if (r.ad->IsShowing() || r.ad->IsLoading()) {
            r.idleFrames = 0;
            return false;
        }
        return ++r.idleFrames > 2;
    });
}

// Destroys the retired videos as well as the current ads, since one of them may still be on screen
// or loading.
void AdMobScript::OnDestroy() {
    if (bannerView) bannerView->Destroy();
    if (interstitial) interstitial->Destroy();
    if (rewardBasedVideo) rewardBasedVideo->Destroy();
    for (auto& r : retiredVideos_) r.ad->Destroy();
    retiredVideos_.clear();
}

// ---- banner

void AdMobScript::RequestBanner() {
    MakeBanner(AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth));
}

void AdMobScript::RequestSimpleBanner() {
    MakeBanner(AdSize::Banner());
}

// Does nothing once a banner has loaded, so switching between the adaptive and the simple size
// needs DestroyBanner first. A banner that is still loading or has failed does not block a new
// request.
void AdMobScript::MakeBanner(AdSize size) {
    if (isBannerLoaded) return;
    // A view that has not loaded is replaced, never stacked: the old one goes first.
    if (bannerView) bannerView->Destroy();
    bannerView = BannerView::Create(AdsRuntime::Get().sdk(), bannerID, size, AdPosition::Top);
    bannerView->OnAdLoaded += Bind(&AdMobScript::HandleAdLoaded);
    bannerView->OnAdFailedToLoad += Bind(&AdMobScript::HandleAdFailedToLoad);
    bannerView->OnAdOpening += Bind(&AdMobScript::HandleAdOpened);
    bannerView->OnAdClosed += Bind(&AdMobScript::HandleAdClosed);
    bannerView->OnAdLeavingApplication += Bind(&AdMobScript::HandleAdLeftApplication);
    // Loading comes after all handlers are attached, so no load result can be missed.
    bannerView->LoadAd(createAdRequest());
}

void AdMobScript::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void AdMobScript::HideBanner() {
    if (bannerView) bannerView->Hide();
}

void AdMobScript::DestroyBanner() {
    // Clearing the flag is what lets the next banner request past the guard in MakeBanner.
    isBannerLoaded = false;
    if (bannerView) bannerView->Destroy();
}

// ---- interstitial

void AdMobScript::RequestInterstitial() {
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    interstitial = InterstitialAd::Create(AdsRuntime::Get().sdk(), interID);
    interstitial->OnAdLoaded += Bind(&AdMobScript::HandleInterstitialLoaded);
    interstitial->OnAdFailedToLoad += Bind(&AdMobScript::HandleInterstitialFailedToLoad);
    interstitial->OnAdOpening += Bind(&AdMobScript::HandleInterstitialOpened);
    interstitial->OnAdClosed += Bind(&AdMobScript::HandleInterstitialClosed);
    interstitial->OnAdLeavingApplication += Bind(&AdMobScript::HandleInterstitialLeftApplication);
    interstitial->LoadAd(createAdRequest());
}

void AdMobScript::ShowInterstitial() {
    if (!interstitial) return;
    if (interstitial->IsLoaded()) {
        interstitial->Show();
    } else {
        // Nothing is shown by this call; the new request serves a later one.
        RequestInterstitial();
        LogDebug("Interstitial is not ready yet.");
    }
}

bool AdMobScript::IsInterLoaded() const {
    return interstitial && interstitial->IsLoaded();
}

// ---- native

void AdMobScript::RequestNativeAd() {
    if (NativeAdScript* n = nativeAd.get()) n->LoadAd();
}
void AdMobScript::ShowNativeAd() {
    if (NativeAdScript* n = nativeAd.get()) n->ShowAd();
}
void AdMobScript::DismissNativeAd() {
    if (NativeAdScript* n = nativeAd.get()) n->DismissAd();
}

// ---- rewarded

void AdMobScript::RequestRewardBasedVideo() {
    // The old ad is retired rather than destroyed because it may be on screen right now, with its
    // reward and closing events still to come. Its handlers stay bound to this component, so those
    // events are still handled while a new ad loads in its place.
    if (rewardBasedVideo) retiredVideos_.push_back({std::move(rewardBasedVideo)});
    rewardBasedVideo = RewardedAd::Create(AdsRuntime::Get().sdk(), videoID);
    rewardBasedVideo->OnAdLoaded += Bind(&AdMobScript::HandleRewardedAdLoaded);
    rewardBasedVideo->OnAdFailedToLoad += Bind(&AdMobScript::HandleRewardedAdFailedToLoad);
    rewardBasedVideo->OnAdOpening += Bind(&AdMobScript::HandleRewardedAdOpening);
    rewardBasedVideo->OnAdFailedToShow += Bind(&AdMobScript::HandleRewardedAdFailedToShow);
    rewardBasedVideo->OnUserEarnedReward += Bind(&AdMobScript::HandleUserEarnedReward);
    rewardBasedVideo->OnAdClosed += Bind(&AdMobScript::HandleRewardedAdClosed);
    rewardBasedVideo->LoadAd(createAdRequest());
    isRewarded = false;
}

// Shows the current video and immediately requests the next. The shown ad moves to retiredVideos_
// during that request, so from here on rewardBasedVideo is the new ad, not the one playing.
void AdMobScript::ShowRewardBasedVideo() {
    if (!IsVideoAdLoaded()) {
        LogDebug("Reward based video ad is not ready yet.");
        return;
    }
    isRewarded = false;
    rewardBasedVideo->Show();
    RequestRewardBasedVideo();
}

// Shows a video on behalf of sender, which HandleUserEarnedReward notifies later. The sender is
// stored even if no video is ready, replacing any earlier one. Unlike ShowRewardBasedVideo, the
// shown ad stays in rewardBasedVideo and its replacement is requested when the reward arrives.
void AdMobScript::ShowVideoAd(GameObject* sender) {
    callSender = sender;
    if (IsVideoAdLoaded()) rewardBasedVideo->Show();
}

bool AdMobScript::IsVideoAdLoaded() const {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

// ---- event handlers

void AdMobScript::HandleAdLoaded() {
    LogDebug("HandleAdLoaded event received.");
    // Without this the guard in RequestBanner never holds and every request stacks a new view.
    isBannerLoaded = true;
    // It shows over the scenes from now on: its picture is made ready with each of them.
    if (bannerView)
        if (RenderSystem* rs = RenderSystem::Of(Engine::Current())) rs->ShowOverScenes(bannerView->PictureResource());
}
// Only logs: isBannerLoaded is not set, so a later RequestBanner passes the guard and replaces the
// failed view. No retry starts here.
void AdMobScript::HandleAdFailedToLoad(const AdError& error) {
    LogDebug("HandleFailedToReceiveAd event received with message: " + error.message);
}
void AdMobScript::HandleAdOpened() {
    LogDebug("HandleAdOpened event received");
}
void AdMobScript::HandleAdClosed() {
    LogDebug("HandleAdClosed event received");
}
void AdMobScript::HandleAdLeftApplication() {
    LogDebug("HandleAdLeftApplication event received");
}

void AdMobScript::HandleInterstitialLoaded() {
    LogDebug("HandleInterstitialLoaded event received.");
}
void AdMobScript::HandleInterstitialFailedToLoad(const AdError& error) {
    LogDebug("HandleInterstitialFailedToLoad event received with message: " + error.message);
}
void AdMobScript::HandleInterstitialOpened() {
    LogDebug("HandleInterstitialOpened event received");
}
void AdMobScript::HandleInterstitialClosed() {
    LogDebug("HandleInterstitialClosed event received");
    // An interstitial is used up once shown, so the next starts loading now to be ready for a
    // later ShowInterstitial.
    RequestInterstitial();
}
void AdMobScript::HandleInterstitialLeftApplication() {
    LogDebug("HandleInterstitialLeftApplication event received");
}

void AdMobScript::HandleRewardedAdLoaded() {
    LogDebug("HandleRewardedAdLoaded event received");
}
// No retry starts here; another video loads only after RequestRewardBasedVideo is called again.
void AdMobScript::HandleRewardedAdFailedToLoad(const AdError& error) {
    LogDebug("HandleRewardedAdFailedToLoad event received with message: " + error.message);
}
void AdMobScript::HandleRewardedAdOpening() {
    LogDebug("HandleRewardedAdOpening event received");
}
void AdMobScript::HandleRewardedAdFailedToShow(const AdError& error) {
    LogDebug("HandleRewardedAdFailedToShow event received with message: " + error.message);
}
void AdMobScript::HandleRewardedAdClosed() {
    LogDebug("HandleRewardedAdClosed event received");
}

void AdMobScript::HandleUserEarnedReward(const Reward&) {
    if (isRewarded) return;
    isRewarded = true;
    RequestRewardBasedVideo();
    // The sender is held through a Ref, so if it was destroyed while the video played the message
    // is skipped.
    if (GameObject* sender = callSender.get()) SendMessage(sender, "CallBackMethod", true);
}

DUL_REGISTER(AdMobScript) {
    // Awake gives the four unit ids a fallback from the settings, but not appID.
    t.field("appID", &AdMobScript::appID)
        .field("bannerID", &AdMobScript::bannerID)
        .field("interID", &AdMobScript::interID)
        .field("nativeAdID", &AdMobScript::nativeAdID)
        .field("videoID", &AdMobScript::videoID)
        .method("RequestBanner", &AdMobScript::RequestBanner)
        .method("RequestSimpleBanner", &AdMobScript::RequestSimpleBanner)
        .method("ShowBanner", &AdMobScript::ShowBanner)
        .method("HideBanner", &AdMobScript::HideBanner)
        .method("DestroyBanner", &AdMobScript::DestroyBanner)
        .method("RequestInterstitial", &AdMobScript::RequestInterstitial)
        .method("ShowInterstitial", &AdMobScript::ShowInterstitial)
        .method("RequestNativeAd", &AdMobScript::RequestNativeAd)
        .method("ShowNativeAd", &AdMobScript::ShowNativeAd)
        .method("DismissNativeAd", &AdMobScript::DismissNativeAd)
        .method("RequestRewardBasedVideo", &AdMobScript::RequestRewardBasedVideo)
        .method("ShowRewardBasedVideo", &AdMobScript::ShowRewardBasedVideo)
        .method("ShowVideoAd", &AdMobScript::ShowVideoAd);
}

}  // namespace dulcino
