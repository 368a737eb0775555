// An SDK on its own test network with a few milliseconds of latency, a 640 x 960 screen at
// 160 dpi, and the log lines and opened links recorded.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/ad_views.h"
#include "platform/ads/mobile_ads.h"
#include "platform/ads/test_ad_network.h"

namespace mobileads {
// Readable parameters in failure messages (found by argument-dependent lookup).
inline void PrintTo(AdFormat format, std::ostream* os) { *os << ToString(format); }
inline void PrintTo(FillMode mode, std::ostream* os) { *os << ToString(mode); }
}  // namespace mobileads

namespace mobileads::testing {

using namespace std::chrono_literals;

class AdsFixture : public ::testing::Test {
 protected:
  AdsFixture() {
    sdk.SetLogSink([this](std::string line) { log.push_back(std::move(line)); });
    sdk.SetUrlOpener([this](std::string url) { urls.push_back(std::move(url)); });
    sdk.SetScreen(640, 960, 160);
  }

  // Every result has been handed to the executor; nothing has run on the main thread yet.
  void Settle() { ASSERT_TRUE(network->WaitIdle(5s)) << "the test network never went idle"; }
  void SettleAndDrain() {
    Settle();
    sdk.RunPendingOnMainThread();
  }

  const OverlayItem* Find(OverlayKind kind) {
    overlay = sdk.Overlay();
    auto it = std::find_if(overlay.begin(), overlay.end(), [kind](const OverlayItem& i) { return i.kind == kind; });
    return it == overlay.end() ? nullptr : &*it;
  }
  static float CenterX(const Rect& r) { return r.x + r.w / 2; }
  static float CenterY(const Rect& r) { return r.y + r.h / 2; }
  // Down then up at one point; returns whether both were consumed.
  bool Tap(float x, float y) {
    const bool down = sdk.HandlePointer(x, y, PointerPhase::Down);
    const bool up = sdk.HandlePointer(x, y, PointerPhase::Up);
    return down && up;
  }
  bool TapOn(OverlayKind kind) {
    const OverlayItem* item = Find(kind);
    if (!item) {
      ADD_FAILURE() << "no " << ToString(kind) << " on the overlay";
      return false;
    }
    const Rect r = item->rect;
    return Tap(CenterX(r), CenterY(r));
  }

  std::shared_ptr<TestAdNetwork> network =
      std::make_shared<TestAdNetwork>(TestAdNetwork::Settings{FillMode::Fill, 2ms, 30ms});
  MobileAds sdk{network};
  std::vector<std::string> log;
  std::vector<std::string> urls;
  std::vector<OverlayItem> overlay;
  const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace mobileads::testing
