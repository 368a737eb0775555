// The base of every ad the SDK hands out. Ads are always owned through std::shared_ptr (their
// Create functions make them), so results that arrive late hold them only weakly: an ad that has
// been destroyed, or whose last owner has let it go, is never called into.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/overlay.h"

namespace mobileads {

class MobileAds;

namespace detail {

struct Core;

enum class OverlayAction { None, Block, Open, Close };

struct Screen {
  float width = 0, height = 0;
  float scale = 1;  // pixels per dp
};

struct LaidOutItem;

class AdObject : public std::enable_shared_from_this<AdObject> {
 public:
  virtual ~AdObject();
  AdObject(const AdObject&) = delete;
  AdObject& operator=(const AdObject&) = delete;

  const std::string& AdUnitId() const { return adUnitId_; }
  AdFormat Format() const { return format_; }
  bool IsDestroyed() const { return destroyed_; }
  bool IsLoading() const { return loading_; }

  // The SDK's side, main thread only.
  virtual void AppendOverlay(const Screen& /*screen*/, std::vector<LaidOutItem>& /*out*/) {}
  virtual void Perform(OverlayAction /*action*/) {}
  virtual void Advance(double /*seconds*/) {}

 protected:
  AdObject(MobileAds& sdk, AdFormat format, std::string adUnitId);

  // Sends the request; the result reaches OnLoadResult on the main thread, unless this ad has
  // been destroyed or has started a newer load in the meantime.
  void StartLoad(const AdRequest& request);
  virtual void OnLoadResult(LoadResult result) = 0;

  // Runs fn on the main thread at the next drain, if this ad is still alive and not destroyed.
  void PostSelf(std::function<void(AdObject&)> fn);

  // Calls the handlers in order; stops if one of them destroys the ad.
  template <class... A, class... V>
  void Fire(const Event<A...>& event, const V&... args) {
    for (auto& handler : event.Handlers()) {
      if (destroyed_) return;
      handler(args...);
    }
  }

  // Puts a freshly made ad on the SDK's list (its Create calls it once).
  void Track();
  // Marks the ad destroyed and takes it off the screen; false if it already was. Subclasses drop
  // their handlers after it. Destructors pass quiet: the log sink may be gone at exit.
  bool MarkDestroyed(bool quiet = false);
  void Log(const std::string& line) const;
  void OpenUrl(const std::string& url) const;
  std::string Describe() const;  // e.g. "interstitial 'unit-id'"

  // Full-screen ads: claim or release the screen.
  bool ClaimFullScreen();
  void ReleaseFullScreen();
  bool AnotherFullScreenAdShowing() const;

  std::shared_ptr<Core> core_;

 private:
  void Complete(std::uint64_t seq, LoadResult result);

  AdFormat format_;
  std::string adUnitId_;
  std::uint64_t loadSeq_ = 0;
  bool loading_ = false;
  bool destroyed_ = false;
};

struct LaidOutItem {
  OverlayItem item;
  std::shared_ptr<AdObject> owner;
  OverlayAction action = OverlayAction::None;
};

}  // namespace detail
}  // namespace mobileads
