// The mobile-ads SDK: configuration, initialisation, the main-thread executor, and the overlay of
// the ads on screen. The ad kinds are in ad_views.h.
//
// Threads: everything here is called on the main thread (the one that calls
// RunPendingOnMainThread), except MainThreadExecutor::Post, which any thread may call. The
// initialisation callback runs on the network's own thread; every ad event is posted to the
// executor and so runs on the main thread at the next drain.
//
// The engine's frame, each frame: SetScreen when the window changes, RunPendingOnMainThread(),
// Tick(unscaled dt); route pointer input to HandlePointer first and give the scene only what it
// does not consume; draw Overlay() above the scene.
#pragma once

#include <cstddef>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/main_thread_executor.h"
#include "platform/ads/overlay.h"

namespace mobileads {

class TestAdNetwork;

namespace detail {
struct Core;
class AdObject;
}  // namespace detail

class MobileAds {
 public:
  using InitCallback = std::function<void(const InitializationStatus&)>;
  using LogSink = std::function<void(std::string)>;
  using UrlOpener = std::function<void(std::string)>;

  // No network: a TestAdNetwork with its default settings.
  explicit MobileAds(std::shared_ptr<AdNetwork> network = nullptr);
  ~MobileAds();
  MobileAds(const MobileAds&) = delete;
  MobileAds& operator=(const MobileAds&) = delete;

  // The process-wide SDK that the game uses, on the test network. Made on first use.
  static MobileAds& Shared();

  // Applies to requests made afterwards. Malformed values are logged and replaced.
  void SetRequestConfiguration(const RequestConfiguration& config);
  const RequestConfiguration& GetRequestConfiguration() const;

  // onComplete runs once, on the network's own thread. Hand any ad work to Executor().
  void Initialize(InitCallback onComplete);
  bool IsInitialized() const;  // any thread

  MainThreadExecutor& Executor();
  void RunOnMainThread(std::function<void()> task) { Executor().Post(std::move(task)); }
  // Drains the executor: ad events and closures posted since the last call. Returns how many ran.
  std::size_t RunPendingOnMainThread();
  // Advances the full-screen ad's clock (the rewarded countdown), in real seconds.
  void Tick(double seconds);

  // Screen size in pixels and its dots per inch; until it is set nothing is laid out.
  void SetScreen(int widthPx, int heightPx, float dpi = 160.f);
  // Back to front.
  std::vector<OverlayItem> Overlay() const;
  // True when the overlay takes the pointer. A press that starts on an ad belongs to the ad up to
  // its release; one that starts elsewhere is never taken.
  bool HandlePointer(float x, float y, PointerPhase phase);
  bool IsShowingFullScreenAd() const;
  // The device's back key: closes the full-screen ad on screen (a rewarded one without its
  // reward) and returns true; false when none is up.
  bool HandleBackKey();

  // Where a tap on an ad goes. Unset: the link is logged and dropped.
  void SetUrlOpener(UrlOpener opener);
  // The SDK's own diagnostic lines, each starting "Ads: ". Called on the main thread only.
  void SetLogSink(LogSink sink);

  // The app's own sound is off: ads must not make sound either. Passed to every ad shown from
  // now on (the test network's creatives are silent; a real network mutes its video ads).
  void SetAppMuted(bool muted) { appMuted_ = muted; }
  bool IsAppMuted() const { return appMuted_; }

  AdNetwork& Network();
  TestAdNetwork* TestNetwork();  // null on another network
  // For a command-line option: "fill", "no-fill", "fail" or "slow". Anything else (or another
  // network) is logged, leaves the mode as it was and returns false.
  bool SetTestFillMode(std::string_view name);

 private:
  friend class detail::AdObject;
  friend class UnifiedNativeAd;
  friend class AdLoader;
  std::shared_ptr<detail::Core> core_;
  std::atomic<bool> appMuted_{false};
};

}  // namespace mobileads
