// Shared state of one SDK instance. Internal to platform/ads.
//
// Ownership keeps the network's thread away from this object: that thread holds only the
// executor and weak references to ads, so the core (and with it the network) is always
// released on the main thread.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_object.h"
#include "platform/ads/ad_types.h"
#include "platform/ads/main_thread_executor.h"
#include "platform/ads/mobile_ads.h"

namespace mobileads::detail {

struct Core {
  std::shared_ptr<AdNetwork> network;
  std::shared_ptr<MainThreadExecutor> executor = std::make_shared<MainThreadExecutor>();
  std::shared_ptr<std::atomic<bool>> initialized = std::make_shared<std::atomic<bool>>(false);

  RequestConfiguration config;
  MobileAds::LogSink logSink;
  MobileAds::UrlOpener urlOpener;
  Screen screen;
  bool warnedNoScreen = false;

  std::vector<std::weak_ptr<AdObject>> ads;  // creation order = drawing order of banners
  std::weak_ptr<AdObject> fullScreen;

  struct Press {
    bool active = false;
    std::weak_ptr<AdObject> owner;
    OverlayAction action = OverlayAction::None;
  } press;

  void Log(const std::string& line) const {
    if (logSink) logSink(line);
  }
  void OpenUrl(const std::string& url) const {
    if (urlOpener) {
      Log("Ads: opening " + url);
      urlOpener(url);
    } else {
      Log("Ads: no URL opener is set; dropped " + url);
    }
  }
  std::vector<LaidOutItem> Layout();
};

}  // namespace mobileads::detail
