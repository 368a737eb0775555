// The ad service as a run has it, over a held local test network (what is in flight comes back
// when the network is waited for): made as the main menu makes it, with its first banner,
// interstitial and native ad requested and back.
#pragma once
#include <chrono>
#include <memory>

#include "engine/core/settings.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_runtime.h"
#include "game/ads/test_script.h"
#include "platform/ads/test_ad_network.h"

namespace dulcino {

struct TestAds {
    std::shared_ptr<mobileads::TestAdNetwork> network;
    AdsRuntime* runtime = nullptr;
    AdsManager* service = nullptr;

    // `step` runs one frame of the engine.
    template <class StepFn>
    static TestAds Make(dul::Engine& e, mobileads::FillMode mode, StepFn step) {
        using namespace std::chrono_literals;
        dul::Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        TestAds ads;
        ads.network = std::make_shared<mobileads::TestAdNetwork>(mobileads::TestAdNetwork::Settings{mode, 3ms, 40ms, /*held=*/true});
        ads.runtime = &InstallAds(e, {ads.network});
        ads.service = FindOrCreateAdsManager();
        for (int i = 0; i < 4; ++i) {
            step();
            ads.network->WaitIdle(5s);
        }
        step();
        return ads;
    }
    bool Showing(mobileads::OverlayKind kind) const {
        for (auto& item : runtime->sdk().Overlay())
            if (item.kind == kind) return true;
        return false;
    }
};

}  // namespace dulcino
