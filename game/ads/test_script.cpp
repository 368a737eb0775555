/*
 * Each button handler forwards one call to the ad service in adsManager and does nothing while
 * that reference is empty. Start settles the reference first, keeping the scene's own or asking
 * FindOrCreateAdsManager, and then requests a banner without waiting for a button.
 */
#include "game/ads/test_script.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/ads/ads_manager.h"

namespace dulcino {
using namespace dul;

void TestScript::Start() {
    if (!adsManager) adsManager = FindOrCreateAdsManager();
    // Tested again, since the reference may still be empty after the lookup.
    if (AdsManager* m = adsManager.get()) m->RequestBanner();
}

void TestScript::LoadBanner() {
    if (AdsManager* m = adsManager.get()) m->RequestBanner();
}
void TestScript::ShowBanner() {
    if (AdsManager* m = adsManager.get()) m->ShowBanner();
}
void TestScript::HideBanner() {
    if (AdsManager* m = adsManager.get()) m->HideBanner();
}
void TestScript::LoadInterstitial() {
    if (AdsManager* m = adsManager.get()) m->RequestAdmobInterstitial();
}
void TestScript::ShowInterstitial() {
    if (AdsManager* m = adsManager.get()) m->ShowAdmobInterstitial();
}
// Passes this object along as the sender of the request.
void TestScript::ShowVideAd() {
    if (AdsManager* m = adsManager.get()) m->ShowFallbackVideoAd(gameObject(), true);
}
void TestScript::ShowNativeAd() {
    if (AdsManager* m = adsManager.get()) m->ShowNativeAd();
}
void TestScript::DismissNativeAd() {
    if (AdsManager* m = adsManager.get()) m->DismissNativeAd();
}

// The strings are separate from the C++ names, so a renamed method needs its string and whatever
// refers to it kept in step.
DUL_REGISTER(TestScript) {
    t.field("adsManager", &TestScript::adsManager)
        .method("LoadBanner", &TestScript::LoadBanner)
        .method("ShowBanner", &TestScript::ShowBanner)
        .method("HideBanner", &TestScript::HideBanner)
        .method("LoadInterstitial", &TestScript::LoadInterstitial)
        .method("ShowInterstitial", &TestScript::ShowInterstitial)
        .method("ShowVideAd", &TestScript::ShowVideAd)
        .method("ShowNativeAd", &TestScript::ShowNativeAd)
        .method("DismissNativeAd", &TestScript::DismissNativeAd);
}

}  // namespace dulcino
