#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/graphic.h"
#include "engine/ui/text.h"
#include "platform/ads/ad_views.h"

namespace dulcino {

class AdmobNativeAd;

// Loads native ads and keeps the last one delivered; on the ad service object, so the ad
// survives scene changes. The scene's panel draws it.
class NativeAdScript : public dul::Component {
public:
    std::shared_ptr<mobileads::UnifiedNativeAd> adNative;
    bool isAdLoaded = false;
    std::string idNative;
    dul::Ref<AdmobNativeAd> nativeAdPanel;

    void Init(const std::string& id) { idNative = id; }
    void LoadAd();
    // The loaded ad into the scene's panel; with none loaded, hides the panel and asks for one.
    void ShowAd();
    void DismissAd();
    bool IsAdLoaded() const { return isAdLoaded; }
    void HandleOnUnifiedNativeAdLoaded(const mobileads::UnifiedNativeAdEventArgs& args);

private:
    void RequestNativeAd();
    // Each request has a loader of its own; a loader let go of would drop its load.
    std::vector<std::shared_ptr<mobileads::AdLoader>> loaders_;
};

// The native ad panel of a scene: fills its images and texts from the ad, registers them with
// the ad and shows the panel, once per handed-over ad. Images may be Image or RawImage.
class AdmobNativeAd : public dul::Component {
public:
    std::shared_ptr<mobileads::UnifiedNativeAd> adNative;
    bool canShow = false;
    dul::Ref<dul::GameObject> nativeAdPanel;
    dul::Ref<dul::Graphic> adChoices, adImage, adIcon;
    dul::Ref<dul::Text> adHeadline, adBodyText, adAdvertiser, adCallToAction;

    void SetupAd(std::shared_ptr<mobileads::UnifiedNativeAd> ad);
    void Update() override;

    // A tap on a registered asset goes to the ad.
    unsigned PointerEvents() const override { return kPointerClick; }
    void OnPointerClick(dul::PointerEventData& data) override;

    // The id an ad knows a scene object by.
    static std::uint64_t AssetId(const dul::GameObject* go);
};

// The tablet test: narrower than 2:1 and more than 6.5 inches across.
class DeviceCheck : public dul::Component {
public:
    static bool isTable();

private:
    static float DeviceDiagonalSizeInInches();
};

}  // namespace dulcino
