/*
 * Carries the life cycle that the ad kinds share and the MobileAds front end, both working on one
 * Core. A load goes out to the network, returns as a task on the executor and reaches OnLoadResult
 * when RunPendingOnMainThread drains it. Core also holds a weak list of ads, a single full-screen
 * slot and the current press. Layout turns the ads into one ordered item list that serves both
 * drawing and hit testing, so nothing can be drawn or tapped until SetScreen has been given a
 * valid size.
 */
#include "platform/ads/mobile_ads.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <utility>

#include "platform/ads/sdk_core.h"
#include "platform/ads/test_ad_network.h"

namespace mobileads {

namespace detail {

// Items come out back to front: the full-screen ad is held back and appended last, so it covers
// the others and HandlePointer, which searches from the end, meets it first.
std::vector<LaidOutItem> Core::Layout() {
  std::vector<LaidOutItem> out;
  std::erase_if(ads, [](const std::weak_ptr<AdObject>& w) { return w.expired(); });
  const bool haveScreen = screen.width > 0 && screen.height > 0;
  const Screen& target = haveScreen ? screen : Screen{640, 960, 1};  // only to see if anything would show
  auto fs = fullScreen.lock();
  if (fs && fs->IsDestroyed()) fs.reset();
  for (const auto& weak : ads) {
    auto ad = weak.lock();
    if (!ad || ad == fs || ad->IsDestroyed()) continue;
    ad->AppendOverlay(target, out);
  }
  if (fs) fs->AppendOverlay(target, out);
  // Without a screen the items were laid out only to decide on the warning, which is logged once;
  // they are then discarded, so taps find nothing either.
  if (!haveScreen) {
    if (!out.empty() && !warnedNoScreen) {
      warnedNoScreen = true;
      Log("Ads: the screen size is not set; ads are not drawn");
    }
    out.clear();
  }
  return out;
}

// ---------------------------------------------------------------------------------------------

AdObject::AdObject(MobileAds& sdk, AdFormat format, std::string adUnitId)
    : core_(sdk.core_), format_(format), adUnitId_(std::move(adUnitId)) {}

AdObject::~AdObject() = default;

// Needs a shared_ptr to own the ad already: inside a constructor weak_from_this() is empty, and
// the entry would be pruned as expired.
void AdObject::Track() {
  std::erase_if(core_->ads, [](const std::weak_ptr<AdObject>& w) { return w.expired(); });
  core_->ads.push_back(weak_from_this());
}

std::string AdObject::Describe() const { return std::string(ToString(format_)) + " '" + adUnitId_ + "'"; }

void AdObject::Log(const std::string& line) const { core_->Log(line); }

void AdObject::OpenUrl(const std::string& url) const { core_->OpenUrl(url); }

void AdObject::StartLoad(const AdRequest& request) {
  if (destroyed_) {
    Log("Ads: " + Describe() + " is destroyed; load ignored");
    return;
  }
  // The newest load wins. If loads 1 and 2 are both in flight, result 1 meets loadSeq_ 2 in
  // Complete and is dropped, and loading_ stays true until result 2 arrives.
  const std::uint64_t seq = ++loadSeq_;
  loading_ = true;
  if (adUnitId_.empty()) {
    PostSelf([seq](AdObject& self) {
      self.Complete(seq, LoadResult::Failed(AdErrorCode::InvalidRequest, kEmptyAdUnitMessage));
    });
    return;
  }
  Log("Ads: loading " + Describe());
  // Runs on the network's thread: it only forwards a weak reference to the main thread.
  core_->network->Load(format_, adUnitId_, request, core_->config,
                       [executor = core_->executor, weak = weak_from_this(), seq](LoadResult result) {
                         // The weak reference is locked only inside the posted task, so the
                         // network's thread never holds what might be the last strong reference
                         // and cannot end up running the ad's destructor.
                         executor->Post([weak, seq, result = std::move(result)]() mutable {
                           auto self = weak.lock();
                           if (!self || self->destroyed_) return;
                           self->Complete(seq, std::move(result));
                         });
                       });
}

void AdObject::Complete(std::uint64_t seq, LoadResult result) {
  if (seq != loadSeq_) {
    Log("Ads: " + Describe() + ": dropped the result of an earlier load");
    return;
  }
  loading_ = false;
  if (result.ok()) {
    Log("Ads: " + Describe() + " loaded");
  } else {
    Log("Ads: " + Describe() + " failed to load: " + result.error.message);
  }
  OnLoadResult(std::move(result));
}

// The queued task does not keep the ad alive, but self does while fn runs, even if a handler drops
// the last outside reference. fn takes the ad as a parameter so that it need not capture a raw
// this.
void AdObject::PostSelf(std::function<void(AdObject&)> fn) {
  core_->executor->Post([weak = weak_from_this(), fn = std::move(fn)] {
    auto self = weak.lock();
    if (!self || self->destroyed_) return;
    fn(*self);
  });
}

// Returns true only the first time, which tells the caller whether its own teardown is still to be
// done.
bool AdObject::MarkDestroyed(bool quiet) {
  if (destroyed_) return false;
  destroyed_ = true;
  loading_ = false;
  ReleaseFullScreen();
  if (!quiet) Log("Ads: " + Describe() + " destroyed");
  return true;
}

bool AdObject::AnotherFullScreenAdShowing() const {
  auto fs = core_->fullScreen.lock();
  return fs && fs.get() != this && !fs->IsDestroyed();
}

// An expired or destroyed holder counts as free, and an ad that already holds the slot may claim
// it again.
bool AdObject::ClaimFullScreen() {
  if (AnotherFullScreenAdShowing()) return false;
  core_->fullScreen = weak_from_this();
  return true;
}

void AdObject::ReleaseFullScreen() {
  auto fs = core_->fullScreen.lock();
  // In an ad's own destructor the weak reference no longer locks, hence the test for null; a slot
  // held by another live ad is left alone.
  if (!fs || fs.get() == this) core_->fullScreen.reset();
}

}  // namespace detail

// ---------------------------------------------------------------------------------------------

MobileAds::MobileAds(std::shared_ptr<AdNetwork> network) : core_(std::make_shared<detail::Core>()) {
  core_->network = network ? std::move(network) : std::make_shared<TestAdNetwork>();
}

MobileAds::~MobileAds() = default;

MobileAds& MobileAds::Shared() {
  static MobileAds shared;
  return shared;
}

void MobileAds::SetRequestConfiguration(const RequestConfiguration& config) {
  core_->config = SanitizeConfiguration(config, [this](std::string line) { core_->Log(line); });
  const auto& c = core_->config;
  core_->Log("Ads: request configuration: " + std::to_string(c.testDeviceIds.size()) + " test device(s), " +
             (c.tagForChildDirectedTreatment ? "child-directed" : "not child-directed") +
             ", maximum rating " + c.maxAdContentRating);
}

const RequestConfiguration& MobileAds::GetRequestConfiguration() const { return core_->config; }

void MobileAds::Initialize(InitCallback onComplete) {
  core_->Log("Ads: initialising " + core_->network->Name());
  // The completion runs directly on whichever thread the network calls it from. The flag is set
  // first, so IsInitialized() is already true inside onComplete, and exceptions are caught so that
  // they do not unwind into the network's code. Core is held weakly because MobileAds may be gone
  // by then.
  core_->network->Initialize(
      core_->config, [executor = core_->executor, flag = core_->initialized, weakCore = std::weak_ptr(core_),
                      onComplete = std::move(onComplete)](const InitializationStatus& status) {
        flag->store(true);
        std::string failure;
        try {
          if (onComplete) onComplete(status);
        } catch (const std::exception& e) {
          failure = e.what();
        } catch (...) {
          failure = "unknown exception";
        }
        std::string line = "Ads: initialised " + status.network + " (" + status.description + ")";
        if (!failure.empty()) line += "; the completion callback threw: " + failure;
        // Logging belongs to the main thread.
        executor->Post([weakCore, line = std::move(line)] {
          if (auto core = weakCore.lock()) core->Log(line);
        });
      });
}

bool MobileAds::IsInitialized() const { return core_->initialized->load(); }

MainThreadExecutor& MobileAds::Executor() { return *core_->executor; }

std::size_t MobileAds::RunPendingOnMainThread() {
  return core_->executor->RunPending(
      [this](const std::string& what) { core_->Log("Ads: a main-thread task threw: " + what); });
}

void MobileAds::Tick(double seconds) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative steps.
  if (!(seconds > 0) || !std::isfinite(seconds)) return;
  auto fs = core_->fullScreen.lock();
  if (fs && !fs->IsDestroyed()) fs->Advance(seconds);
}

void MobileAds::SetScreen(int widthPx, int heightPx, float dpi) {
  if (widthPx <= 0 || heightPx <= 0) {
    core_->Log("Ads: ignoring screen size " + std::to_string(widthPx) + "x" + std::to_string(heightPx));
    return;
  }
  // 160 dpi is scale 1, so 320 dpi gives 2. An unusable density falls back to 1 and the new size
  // still applies, whereas a bad size above leaves the previous screen in place.
  float scale = dpi / 160.f;
  if (!(scale > 0) || !std::isfinite(scale)) {
    core_->Log("Ads: ignoring screen density " + std::to_string(dpi) + "; using 160 dpi");
    scale = 1;
  }
  core_->screen = {static_cast<float>(widthPx), static_cast<float>(heightPx), scale};
}

std::vector<OverlayItem> MobileAds::Overlay() const {
  std::vector<OverlayItem> out;
  for (auto& laid : core_->Layout()) out.push_back(std::move(laid.item));
  return out;
}

// Returns true when the ads consume the event. A press that began on an ad owns the gesture until
// release, even if the pointer slides off, so the game never sees half of it.
bool MobileAds::HandlePointer(float x, float y, PointerPhase phase) {
  auto& press = core_->press;
  if (phase == PointerPhase::Move) return press.active;

  auto items = core_->Layout();
  const detail::LaidOutItem* hit = nullptr;
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    // Items without an action are passed over, so they do not block a tappable item beneath them.
    if (it->action != detail::OverlayAction::None && it->item.rect.Contains(x, y)) {
      hit = &*it;
      break;
    }
  }
  if (phase == PointerPhase::Down) {
    if (!hit) {
      press = {};
      return false;
    }
    press = {true, hit->owner, hit->action};
    return true;
  }
  if (!press.active) return false;
  // The strong reference keeps the ad alive through Perform, and the press is cleared beforehand
  // so that nothing Perform triggers sees it as still active. The hit comes from a fresh layout,
  // so an item that vanished since the press does not count.
  auto owner = press.owner.lock();
  const auto action = press.action;
  press = {};
  // A tap: released on the same part of the same ad it went down on.
  if (hit && owner && hit->owner == owner && hit->action == action && !owner->IsDestroyed()) {
    owner->Perform(action);
  }
  return true;
}

bool MobileAds::IsShowingFullScreenAd() const {
  auto fs = core_->fullScreen.lock();
  return fs && !fs->IsDestroyed();
}

// The key is consumed whenever a full-screen ad is up, whatever the ad does with the Close action.
bool MobileAds::HandleBackKey() {
  auto fs = core_->fullScreen.lock();
  if (!fs || fs->IsDestroyed()) return false;
  fs->Perform(detail::OverlayAction::Close);
  return true;
}

void MobileAds::SetUrlOpener(UrlOpener opener) { core_->urlOpener = std::move(opener); }

void MobileAds::SetLogSink(LogSink sink) { core_->logSink = std::move(sink); }

AdNetwork& MobileAds::Network() { return *core_->network; }

// Null when a different kind of network was passed to the constructor.
TestAdNetwork* MobileAds::TestNetwork() { return dynamic_cast<TestAdNetwork*>(core_->network.get()); }

bool MobileAds::SetTestFillMode(std::string_view name) {
  auto* test = TestNetwork();
  if (!test) {
    core_->Log("Ads: ad mode '" + std::string(name) + "' ignored: not on the test network");
    return false;
  }
  auto mode = ParseFillMode(name);
  if (!mode) {
    core_->Log("Ads: unknown ad mode '" + std::string(name) + "' (fill, no-fill, fail or slow); keeping " +
               ToString(test->GetSettings().mode));
    return false;
  }
  test->SetMode(*mode);
  core_->Log(std::string("Ads: test network mode ") + ToString(*mode));
  return true;
}

}  // namespace mobileads
