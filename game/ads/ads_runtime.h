#pragma once
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/engine.h"
#include "engine/render/drawlist.h"
#include "platform/ads/ad_views.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/test_ad_network.h"

namespace dulcino {

struct AdsOptions {
    // Null: the local test network, in the mode of the setting "adsMode" (fill, no-fill, fail, slow).
    std::shared_ptr<mobileads::AdNetwork> network;
    // Headless runs: wait for the network before each frame's drain, so a load completes in the
    // next frame and a scripted run comes out the same every time. Slow mode is left slow.
    bool settleLoads = false;
};

// The ad SDK of one run and its wiring into the engine: configured once, drained and ticked each
// frame before the updates, its creatives drawn above the scene and given the pointer first.
//
// As on a phone, a full-screen ad (interstitial, rewarded) covers a paused game: while one is up
// the game clock stands (time scale 0) and all game audio holds, and the back key (Escape)
// closes the ad without reaching the scene; both come back as they were when it closes. Traced
// as "ad game paused" and "ad game resumed".
class AdsRuntime {
public:
    // Once per engine; later calls return the one already installed.
    static AdsRuntime& Install(dul::Engine& e, AdsOptions options = {});
    static AdsRuntime* Of(const dul::Engine& e);
    // The current engine's, installed with the defaults if the run did not install one, so an ad
    // service made in any scene or test has an SDK.
    static AdsRuntime& Get();

    AdsRuntime(dul::Engine& e, AdsOptions options);
    ~AdsRuntime();
    AdsRuntime(const AdsRuntime&) = delete;
    AdsRuntime& operator=(const AdsRuntime&) = delete;

    mobileads::MobileAds& sdk() { return *sdk_; }
    mobileads::TestAdNetwork* testNetwork() { return sdk_->TestNetwork(); }

    // The frame's work (Phase::PreUpdate): screen, hooks, drain, countdown.
    void Frame();
    // The SDK's creatives, in canvas units, after the scene.
    void DrawOverlay(dul::DrawList& list);
    // The pictures of `items` (what an ad will show: FullScreenAd::PlannedOverlay) made ready in
    // the background for the scene on screen, at the size DrawOverlay will draw them.
    void PrepareOverlay(const std::vector<mobileads::OverlayItem>& items);
    bool HandleInput(const dul::InputEvent& ev);

private:
    void Hook();
    void SyncScreen();
    void PauseUnderFullScreenAd();

    dul::Engine& engine_;
    AdsOptions options_;
    std::unique_ptr<mobileads::MobileAds> sdk_;
    int system_ = 0, overlay_ = 0, interceptor_ = 0;
    bool hookedOverlay_ = false, hookedInput_ = false;
    dul::Vec2 screen_{0, 0};
    float dpi_ = -1;
    bool pausedForAd_ = false, audioWasPaused_ = false;
    double scaleBeforeAd_ = 1;
    std::unordered_map<std::string, dul::SpritePtr> sprites_;  // the draw list holds raw pointers
};

// The one call that puts the ad service into a run: after the event and render systems are
// installed and the settings (with "adsMode" from --ads) are loaded.
AdsRuntime& InstallAds(dul::Engine& e, AdsOptions options = {});

}  // namespace dulcino
