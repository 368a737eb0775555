// The ad kinds: banner views, interstitials, rewarded ads and native ads.
//
// Every call is made on the main thread, and every event arrives there, posted to the SDK's
// executor: an event raised by a call (Show, a tap) runs at the next drain, never inside the call.
// Destroy() (or dropping the last shared_ptr) is final: handlers are released, nothing is called
// any more, a result still in flight is dropped, and later calls on the ad do nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/ad_object.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/mobile_ads.h"

namespace mobileads {

class BannerView final : public detail::AdObject {
 public:
  static std::shared_ptr<BannerView> Create(MobileAds& sdk, std::string adUnitId, AdSize size,
                                            AdPosition position);
  ~BannerView() override;

  Event<> OnAdLoaded;
  Event<const AdError&> OnAdFailedToLoad;
  Event<> OnAdOpening;  // a tap opened the ad's link ...
  Event<> OnAdClosed;   // ... and, right after, the ad counts as closed again
  Event<> OnAdLeavingApplication;

  // A banner is visible from its creation unless hidden; it appears once an ad has loaded.
  void LoadAd(const AdRequest& request);
  void Show();
  void Hide();
  void Destroy();

  bool IsLoaded() const { return content_.has_value() && !IsDestroyed(); }
  bool IsVisible() const { return visible_ && !IsDestroyed(); }
  AdSize Size() const { return size_; }
  AdPosition Position() const { return position_; }
  // The banner's rect on the current screen (empty before SetScreen).
  Rect ScreenRect() const;
  // The picture the loaded ad shows (empty before it has loaded).
  std::string PictureResource() const;

  void AppendOverlay(const detail::Screen& screen, std::vector<detail::LaidOutItem>& out) override;
  void Perform(detail::OverlayAction action) override;

  struct Key;  // keeps construction to Create
  BannerView(Key, MobileAds& sdk, std::string adUnitId, AdSize size, AdPosition position);

 private:
  void OnLoadResult(LoadResult result) override;
  void DestroyNow(bool quiet);
  Rect Layout(const detail::Screen& screen) const;

  AdSize size_;
  AdPosition position_;
  bool visible_ = true;
  std::optional<AdContent> content_;
};

// The common part of the two full-screen kinds.
class FullScreenAd : public detail::AdObject {
 public:
  using LoadCallback = std::function<void(const AdError* error)>;  // null: loaded

  Event<> OnAdLoaded;
  Event<const AdError&> OnAdFailedToLoad;
  Event<> OnAdOpening;
  Event<const AdError&> OnAdFailedToShow;
  Event<> OnAdClosed;

  // done, if given, runs on the main thread just before OnAdLoaded / OnAdFailedToLoad.
  void LoadAd(const AdRequest& request, LoadCallback done = {});
  // Loaded and not yet shown: an ad is shown once.
  bool IsLoaded() const { return content_.has_value() && !shown_ && !IsDestroyed(); }
  bool IsShowing() const { return showing_ && !IsDestroyed(); }
  // What the loaded ad will show once shown, laid out on the current screen (empty before it has
  // loaded, once shown, and before the screen is known): a game can make its pictures ahead.
  std::vector<OverlayItem> PlannedOverlay();
  void Show();
  void Destroy();

 protected:
  FullScreenAd(MobileAds& sdk, AdFormat format, std::string adUnitId);
  void Close();
  void AppendFullScreen(const detail::Screen& screen, OverlayKind creativeKind,
                        std::vector<detail::LaidOutItem>& out);
  void DestroyNow(bool quiet);
  virtual void ReleaseHandlers();
  virtual void OnShown() {}
  // The items of the full-screen layout, showing or not.
  void LayOut(const detail::Screen& screen, OverlayKind creativeKind, std::vector<detail::LaidOutItem>& out);
  // Extra items between the creative and the close button.
  virtual void AppendChrome(const detail::Screen& /*screen*/, std::vector<detail::LaidOutItem>& /*out*/) {}

  std::optional<AdContent> content_;
  bool shown_ = false;
  bool showing_ = false;

 private:
  void OnLoadResult(LoadResult result) override;
  LoadCallback pendingDone_;
};

class InterstitialAd final : public FullScreenAd {
 public:
  static std::shared_ptr<InterstitialAd> Create(MobileAds& sdk, std::string adUnitId);
  // Create, then LoadAd(request, done).
  static std::shared_ptr<InterstitialAd> Load(MobileAds& sdk, std::string adUnitId,
                                              const AdRequest& request, LoadCallback done);
  ~InterstitialAd() override;

  Event<> OnAdLeavingApplication;  // a tap on the creative opened its link; the ad stays up

  void AppendOverlay(const detail::Screen& screen, std::vector<detail::LaidOutItem>& out) override;
  void Perform(detail::OverlayAction action) override;

  struct Key;
  InterstitialAd(Key, MobileAds& sdk, std::string adUnitId);

 private:
  void ReleaseHandlers() override;
};

class RewardedAd final : public FullScreenAd {
 public:
  static constexpr double kCountdownSeconds = 5.0;

  static std::shared_ptr<RewardedAd> Create(MobileAds& sdk, std::string adUnitId);
  static std::shared_ptr<RewardedAd> Load(MobileAds& sdk, std::string adUnitId,
                                          const AdRequest& request, LoadCallback done);
  ~RewardedAd() override;

  // Once per showing, when the countdown has run out; OnAdClosed follows. Closing the ad early
  // gives OnAdClosed alone.
  Event<const Reward&> OnUserEarnedReward;

  std::optional<Reward> GetReward() const;
  double SecondsLeft() const { return secondsLeft_; }

  void AppendOverlay(const detail::Screen& screen, std::vector<detail::LaidOutItem>& out) override;
  void Perform(detail::OverlayAction action) override;
  void Advance(double seconds) override;

  struct Key;
  RewardedAd(Key, MobileAds& sdk, std::string adUnitId);

 private:
  void OnShown() override;
  void ReleaseHandlers() override;
  void AppendChrome(const detail::Screen& screen, std::vector<detail::LaidOutItem>& out) override;
  double secondsLeft_ = kCountdownSeconds;
  bool rewarded_ = false;
};

// A scene object that shows one asset of a native ad: the engine's id for it and where it is.
struct AdAssetObject {
  std::uint64_t id = 0;  // 0 is no object
  Rect rect;
};

enum class NativeAsset { Image, AdChoicesLogo, Icon, Headline, Body, Advertiser, CallToAction };

// A delivered native ad: data for the game's own panel to show. It outlives its loader.
class UnifiedNativeAd {
 public:
  // The loader makes these; tests of a native panel may make one with content of their own.
  static std::shared_ptr<UnifiedNativeAd> Create(MobileAds& sdk, AdContent content, std::string adUnitId);
  UnifiedNativeAd(std::shared_ptr<detail::Core> core, AdContent content, std::string adUnitId);

  std::vector<AdTexture> GetImageTextures() const { return content_.images; }
  AdTexture GetAdChoicesLogoTexture() const { return content_.adChoices; }
  AdTexture GetIconTexture() const { return content_.icon; }
  std::string GetHeadlineText() const { return content_.headline; }
  std::string GetBodyText() const { return content_.body; }
  std::string GetAdvertiserText() const { return content_.advertiser; }
  std::string GetCallToActionText() const { return content_.callToAction; }

  // Each returns false (and logs) for an object with id 0. Registering again replaces.
  bool RegisterImageGameObjects(const std::vector<AdAssetObject>& objects);
  bool RegisterAdChoicesLogoGameObject(const AdAssetObject& object);
  bool RegisterIconImageGameObject(const AdAssetObject& object);
  bool RegisterHeadlineTextGameObject(const AdAssetObject& object);
  bool RegisterBodyTextGameObject(const AdAssetObject& object);
  bool RegisterAdvertiserTextGameObject(const AdAssetObject& object);
  bool RegisterCallToActionGameObject(const AdAssetObject& object);

  std::optional<NativeAsset> RegisteredAsset(std::uint64_t objectId) const;
  std::optional<Rect> RegisteredRect(std::uint64_t objectId) const;
  // The engine reports a tap on a scene object; a registered one opens the ad's link.
  bool PerformClick(std::uint64_t objectId);

 private:
  bool Register(NativeAsset asset, const AdAssetObject& object);
  bool RegisterSingle(NativeAsset asset, const AdAssetObject& object);

  std::shared_ptr<detail::Core> core_;
  AdContent content_;
  std::string adUnitId_;
  struct Registered {
    NativeAsset asset;
    Rect rect;
  };
  std::map<std::uint64_t, Registered> registered_;
};

struct UnifiedNativeAdEventArgs {
  std::shared_ptr<UnifiedNativeAd> nativeAd;
};

class AdLoader final : public detail::AdObject {
 public:
  class Builder {
   public:
    Builder(MobileAds& sdk, std::string adUnitId) : sdk_(sdk), adUnitId_(std::move(adUnitId)) {}
    Builder& ForUnifiedNativeAd() {
      unified_ = true;
      return *this;
    }
    std::shared_ptr<AdLoader> Build() const;

   private:
    MobileAds& sdk_;
    std::string adUnitId_;
    bool unified_ = false;
  };

  ~AdLoader() override;

  Event<const UnifiedNativeAdEventArgs&> OnUnifiedNativeAdLoaded;
  Event<const AdError&> OnAdFailedToLoad;

  void LoadAd(const AdRequest& request);
  void Destroy();

  struct Key;
  AdLoader(Key, MobileAds& sdk, std::string adUnitId, bool unified);

 private:
  void OnLoadResult(LoadResult result) override;
  void DestroyNow(bool quiet);
  bool unified_;
};

}  // namespace mobileads
