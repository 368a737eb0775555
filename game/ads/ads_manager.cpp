/*
 * Passes scene calls on to the AdMobScript or FallbackVideoAds on the same object, and drops them
 * quietly when that component is gone. Awake fetches both handles and starts listening for scene
 * loads, so calls made before it have no provider to reach. A rewarded video runs in two halves:
 * the show call stores the actions, and a later "CallBackMethod" picks the one to run. The
 * interstitial pacing sits in the preferences, so it carries over from scene to scene.
 */
#include "game/ads/ads_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "game/ads/admob_script.h"
#include "game/ads/ads_runtime.h"
#include "game/ads/fallback_video_ads.h"

namespace dulcino {
using namespace dul;

AdsManager* FindAdsManager() {
    GameObject* found = Engine::Current().Find("AdsManager");
    return found ? found->GetComponent<AdsManager>() : nullptr;
}

// An object that already bears the name is used as it is, even if it lacks the component, so no
// second service is made beside it.
AdsManager* FindOrCreateAdsManager() {
    Engine& e = Engine::Current();
    if (e.Find("AdsManager")) return FindAdsManager();
    GameObject* made = e.Instantiate(Resources::LoadPrefab("Prefabs/AdsManager"));
    if (!made) {
        LogError("the ad service template Prefabs/AdsManager cannot be made; ads are off");
        return nullptr;
    }
    e.DontDestroyOnLoad(made);
    // Both lookups go by this name, so it is set whatever name the instance came with; otherwise a
    // later call could miss this object and make another.
    made->name = "AdsManager";
    return made->GetComponent<AdsManager>();
}

void AdsManager::Awake() {
    admob = gameObject()->GetComponent<AdMobScript>();
    fallbackVideoAds = gameObject()->GetComponent<FallbackVideoAds>();
    // The listener holds a weak handle, so a scene load that comes after this component is gone
    // does nothing.
    sceneListener_ =
        Engine::Current().AddSceneLoadedListener([self = Ref<AdsManager>(this)](const std::string&) {
            if (AdsManager* m = self.get()) m->OnSceneLoaded();
        });
}

// Zero stands for no listener; resetting the number keeps a second call from removing it twice.
void AdsManager::OnDestroy() {
    if (sceneListener_) Engine::Current().RemoveSceneLoadedListener(sceneListener_);
    sceneListener_ = 0;
}

// Acts only on a banner view that already exists, so a scene load before the first banner asks the
// provider for nothing.
void AdsManager::OnSceneLoaded() {
    // Scenes that want no banner hide it again in their own start.
    if (AdMobScript* a = admob.get(); a && a->bannerView) a->ShowBanner();
}

// ---- banner

void AdsManager::RequestBanner() {
    if (AdMobScript* a = admob.get()) a->RequestBanner();
}
void AdsManager::ShowBanner() {
    if (AdMobScript* a = admob.get()) a->ShowBanner();
}
void AdsManager::HideBanner() {
    if (AdMobScript* a = admob.get()) a->HideBanner();
}
// Asks the banner view itself, not isBannerLoaded, because a loaded banner may be hidden or placed
// elsewhere; layouts that make room at the top then get 0.
float AdsManager::TopBannerHeight() const {
    AdMobScript* a = admob.get();
    const mobileads::BannerView* b = a ? a->bannerView.get() : nullptr;
    if (!b || !b->IsLoaded() || !b->IsVisible() || b->Position() != mobileads::AdPosition::Top) return 0;
    return b->ScreenRect().h;
}
void AdsManager::DestroyBanner() {
    isBannerLoaded = false;
    if (AdMobScript* a = admob.get()) a->DestroyBanner();
}
void AdsManager::BannerLoaded() {
    isBannerFailed = false;
    isBannerLoaded = true;
}
// Only the first failure after a success changes the flags; repeats return early until
// BannerLoaded clears isBannerFailed. Between them the two methods leave one flag set and the
// other clear.
void AdsManager::OnAdMobBannerFailed() {
    if (isBannerFailed) return;
    isBannerFailed = true;
    isBannerLoaded = false;
}

// ---- interstitial

void AdsManager::RequestAdmobInterstitial() {
    if (AdMobScript* a = admob.get()) a->RequestInterstitial();
}

void AdsManager::ShowAdmobInterstitial() {
    // Only a loaded one: no request and no log otherwise.
    if (AdMobScript* a = admob.get(); a && a->IsInterLoaded()) a->ShowInterstitial();
}

// IsInterLoaded is tested before interstitial is dereferenced, so that pointer is used only once
// an ad is there. The runtime is looked up with Of, which never installs one: without a runtime
// there is nothing to prepare for.
bool AdsManager::PrepareInterstitial() {
    AdMobScript* a = admob.get();
    AdsRuntime* runtime = AdsRuntime::Of(Engine::Current());
    if (!a || !runtime || !a->IsInterLoaded()) return false;
    auto items = a->interstitial->PlannedOverlay();
    if (items.empty()) return false;  // no screen yet
    runtime->PrepareOverlay(items);
    return true;
}

// Lets every second call through. With nothing stored the count reads 1: that call shows and
// stores 2, the next one only stores 1, and the third shows again. A stored value below 1 climbs
// one step per call until it reaches 1. The turn is used up even when no interstitial was loaded,
// since ShowAdmobInterstitial then does nothing.
void AdsManager::ShowInterstitialAd() {
    Prefs& prefs = Engine::Current().prefs();
    const int count = prefs.GetInt("Ad Count", 1);
    if (count == 1) {
        ShowAdmobInterstitial();
        prefs.SetInt("Ad Count", 2);
    } else if (count >= 2) {
        prefs.SetInt("Ad Count", 1);
    } else {
        prefs.SetInt("Ad Count", count + 1);
    }
}

// Goes through the paced path, so a failure also moves "Ad Count" on by one step; offline the
// count stays as it was.
void AdsManager::OnInterstitialFailed() {
    if (Engine::Current().platform().InternetReachable()) ShowInterstitialAd();
}

// ---- native

void AdsManager::RequestNativeAd() {
    if (AdMobScript* a = admob.get()) a->RequestNativeAd();
}
void AdsManager::RequestAdmobNativeAd() {
    RequestNativeAd();
}
void AdsManager::ShowNativeAd() {
    if (AdMobScript* a = admob.get()) a->ShowNativeAd();
}
void AdsManager::DismissNativeAd() {
    if (AdMobScript* a = admob.get()) a->DismissNativeAd();
}

// ---- rewarded

void AdsManager::ShowRewardedVideoAd(Action onSuccessEvent, Action onCancelEvent) {
    // The actions are stored before either provider is asked, so a result that arrives during the
    // show call already finds them. They replace those of any earlier request.
    onVideoSuccessEvent = std::move(onSuccessEvent);
    onVideoCancelEvent = std::move(onCancelEvent);
    AdMobScript* a = admob.get();
    if (a && a->IsVideoAdLoaded())
        a->ShowVideoAd(gameObject());
    else if (FallbackVideoAds* f = fallbackVideoAds.get())
        f->ShowAd(gameObject(), true);
}

// Goes straight to the provider with no loaded check and no fallback, and leaves the stored
// actions alone: CallBackMethod will run whichever were set last.
void AdsManager::ShowVideoAd() {
    isRequestedRewardedVideo = false;
    videoAdCount = 2;
    if (AdMobScript* a = admob.get()) a->ShowVideoAd(gameObject());
}

void AdsManager::ShowFallbackVideoAd(GameObject* caller, bool isRewarded) {
    callSender = caller;
    if (FallbackVideoAds* f = fallbackVideoAds.get()) f->ShowAd(gameObject(), isRewarded);
}

void AdsManager::ShowFallbackVideoAd(Action onSuccessEvent, bool isRewarded) {
    onVideoSuccessEvent = std::move(onSuccessEvent);
    if (FallbackVideoAds* f = fallbackVideoAds.get()) f->ShowAd(gameObject(), isRewarded);
}

void AdsManager::CallBackMethod(bool isSuccess) {
    // A copy: the action may replace the stored actions while it runs.
    Action action = isSuccess ? onVideoSuccessEvent : onVideoCancelEvent;
    // An empty action means the caller did not want to hear of that outcome; calling an empty
    // std::function would throw.
    if (action) action();
}

bool AdsManager::IsFallbackVideoAdAvailable() const {
    FallbackVideoAds* f = fallbackVideoAds.get();
    return f && f->IsAdAvailable();
}

// These names are how messages reach the component, "CallBackMethod" among them, so renaming one
// breaks its senders. The overloaded methods go through lambdas, which pick one overload; by name,
// ShowFallbackVideoAd is always rewarded.
DUL_REGISTER(AdsManager) {
    t.method("RequestBanner", &AdsManager::RequestBanner)
        .method("ShowBanner", &AdsManager::ShowBanner)
        .method("HideBanner", &AdsManager::HideBanner)
        .method("DestroyBanner", &AdsManager::DestroyBanner)
        .method("BannerLoaded", &AdsManager::BannerLoaded)
        .method("OnAdMobBannerFailed", &AdsManager::OnAdMobBannerFailed)
        .method("RequestAdmobInterstitial", &AdsManager::RequestAdmobInterstitial)
        .method("ShowAdmobInterstitial", &AdsManager::ShowAdmobInterstitial)
        .method("ShowInterstitialAd", &AdsManager::ShowInterstitialAd)
        .method("OnInterstitialFailed", &AdsManager::OnInterstitialFailed)
        .method("RequestChartboost", &AdsManager::RequestChartboost)
        .method("ShowChartboost", [](AdsManager& m, const Value& v) { m.ShowChartboost(v.AsBool()); })
        .method("RequestNativeAd", &AdsManager::RequestNativeAd)
        .method("RequestAdmobNativeAd", &AdsManager::RequestAdmobNativeAd)
        .method("ShowNativeAd", &AdsManager::ShowNativeAd)
        .method("DismissNativeAd", &AdsManager::DismissNativeAd)
        .method("ShowVideoAd", &AdsManager::ShowVideoAd)
        .method("ShowFallbackVideoAd",
                [](AdsManager& m, const Value& v) { m.ShowFallbackVideoAd(v.AsGameObject(), true); })
        .method("CallBackMethod", &AdsManager::CallBackMethod)
        .method("LogEvent", &AdsManager::LogEvent);
}

}  // namespace dulcino
