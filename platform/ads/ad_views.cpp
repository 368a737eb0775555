/*
 * Implements banner, full-screen and native ads on top of AdObject. LoadAd sends a request and
 * OnLoadResult keeps the content or reports the error; banners and full-screen ads then lay their
 * content out as overlay items, each tagged with the action that Perform handles. Events that
 * follow from Show, Close or Perform are posted with PostSelf, so handlers run at a later drain
 * and not inside the caller. Native ads lay out nothing: objects are registered for their assets,
 * and clicks are passed in by object id. Destroying an ad drops its handlers and any content it
 * holds.
 */
#include "platform/ads/ad_views.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/ads/sdk_core.h"

namespace mobileads {

using detail::LaidOutItem;
using detail::OverlayAction;
using detail::Screen;

namespace {

// Colours are RGBA with alpha in the lowest byte, as fillRgba takes them: kCream is red FF, green
// F4, blue E0, alpha FF.
constexpr std::uint32_t kCream = 0xFFF4E0FF;
constexpr std::uint32_t kButter = 0xFFD45CFF;
constexpr std::uint32_t kBrown = 0x5B3A29FF;
constexpr std::uint32_t kBand = 0xF4FBFFFF;  // around a banner picture narrower than its slot

OverlayItem Picture(OverlayKind kind, std::string resource, const Rect& rect) {
  OverlayItem item;
  item.kind = kind;
  item.resource = std::move(resource);
  item.rect = rect;
  return item;
}

// The fallback covers both an empty image list and a first image without a resource path. Later
// images are not tried.
std::string FirstImage(const AdContent& content, const char* fallback) {
  return content.images.empty() || content.images.front().resource.empty() ? fallback
                                                                           : content.images.front().resource;
}

// The largest rect of the picture's aspect inside the region, centred; the region itself when the
// picture has no size.
Rect Fit(const Rect& region, const AdTexture& picture) {
  if (picture.width <= 0 || picture.height <= 0) return region;
  const float aspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
  // Tries the full width first and turns to the full height if that is too tall. A 300 by 200
  // picture in a 600 by 600 region becomes 600 by 400, moved up by 100; in a 600 by 300 region 400
  // is too tall, so it becomes 450 by 300, moved right by 75.
  float w = region.w;
  float h = w / aspect;
  if (h > region.h) {
    h = region.h;
    w = h * aspect;
  }
  return {region.x + (region.w - w) / 2, region.y + (region.h - h) / 2, w, h};
}

// "Test Ad" in the top-left corner of a creative.
OverlayItem TestAdLabel(const Rect& creative, float scale) {
  // The dp sizes are capped by the creative so that the label does not swamp a small picture: at
  // scale 2, a creative 100 pixels high gets a label of min(44, 40) = 40 and an inset of min(12,
  // 10) = 10.
  const float h = std::min(22 * scale, creative.h * 0.4f);
  const float w = std::min(72 * scale, creative.w);
  const float inset = std::min(6 * scale, creative.h * 0.1f);
  // With y pointing up, the top edge is at y + h, so both the inset and the label's own height are
  // subtracted from it.
  return {OverlayKind::Label, "", {creative.x + inset, creative.y + creative.h - inset - h, w, h},
          creatives::kTestAdLabel, h * 0.7f, kButter, kBrown};
}

// On the banner the label goes in the cream space its picture leaves at the left.
OverlayItem BannerLabel(const Rect& banner) {
  // Fractions of the picture, so the label scales with it: on 320 by 50 it is 83.2 by 28, starting
  // 9.6 from the left and 11 from the bottom, which also leaves 11 above.
  Rect r{banner.x + banner.w * 0.03f, banner.y + banner.h * 0.22f, banner.w * 0.26f, banner.h * 0.56f};
  return {OverlayKind::Label, "", r, creatives::kTestAdLabel, r.h * 0.55f, 0, kBrown};
}

const char* ToString(NativeAsset asset) {
  switch (asset) {
    case NativeAsset::Image: return "image";
    case NativeAsset::AdChoicesLogo: return "ad-choices logo";
    case NativeAsset::Icon: return "icon";
    case NativeAsset::Headline: return "headline";
    case NativeAsset::Body: return "body";
    case NativeAsset::Advertiser: return "advertiser";
    case NativeAsset::CallToAction: return "call to action";
  }
  return "asset";
}

}  // namespace

// Does the same fitting as Fit, but from the aspect stored in the item. An aspect of zero or less
// means the picture takes the whole rect. The banner uses this to put its label on the picture and
// not on the band beside it.
Rect PictureRect(const OverlayItem& item) {
  const Rect& r = item.rect;
  if (item.pictureAspect <= 0 || r.w <= 0 || r.h <= 0) return r;
  float w = r.w, h = w / item.pictureAspect;
  if (h > r.h) {
    h = r.h;
    w = h * item.pictureAspect;
  }
  return {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
}

// ---------------------------------------------------------------------------------------------
// Banner

struct BannerView::Key {};

// Key is defined only in this source file, so other code cannot make one and has to go through
// Create, while make_shared can still reach the constructor.
BannerView::BannerView(Key, MobileAds& sdk, std::string adUnitId, AdSize size, AdPosition position)
    : AdObject(sdk, AdFormat::Banner, std::move(adUnitId)), size_(size), position_(position) {}

std::shared_ptr<BannerView> BannerView::Create(MobileAds& sdk, std::string adUnitId, AdSize size,
                                               AdPosition position) {
  auto banner = std::make_shared<BannerView>(Key{}, sdk, std::move(adUnitId), size, position);
  // Done after make_shared, since an object has no shared owner yet while its constructor runs.
  banner->Track();
  return banner;
}

BannerView::~BannerView() { DestroyNow(true); }

void BannerView::LoadAd(const AdRequest& request) { StartLoad(request); }

void BannerView::Show() {
  if (IsDestroyed()) return;
  visible_ = true;
  Log("Ads: " + Describe() + " shown");
}

void BannerView::Hide() {
  if (IsDestroyed()) return;
  visible_ = false;
  Log("Ads: " + Describe() + " hidden");
}

void BannerView::Destroy() { DestroyNow(false); }

void BannerView::DestroyNow(bool quiet) {
  // Makes a second call harmless, as when the destructor follows an explicit Destroy. Marking
  // comes before clearing, so a Fire in progress, which works on a copy of the handlers, stops at
  // its next check.
  if (!MarkDestroyed(quiet)) return;
  content_.reset();
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdClosed.Clear();
  OnAdLeavingApplication.Clear();
}

void BannerView::OnLoadResult(LoadResult result) {
  if (result.ok()) {
    content_ = std::move(result.content);  // a failed reload keeps the ad already there
    // The content is stored before this, so a handler finds the banner loaded. Nothing is touched
    // afterwards, because a handler may destroy the banner.
    Fire(OnAdLoaded);
  } else {
    Fire(OnAdFailedToLoad, result.error);
  }
}

Rect BannerView::Layout(const Screen& screen) const {
  const float s = screen.scale;
  // A width of zero or less, such as FullWidth, takes the whole screen; a fixed width is converted
  // from dp to pixels and capped at the screen.
  float w = size_.width > 0 ? std::min(screen.width, size_.width * s) : screen.width;
  float h;
  if (size_.adaptive) {
    // Roughly the network's adaptive heights: about a sixth of the width, 50 to 90 dp, and never
    // more than 15 % of the screen's height.
    float hDp = std::clamp(std::round(w / s / 6.4f), 50.f, 90.f);
    // On a 1080 by 1920 screen at scale 3, 360 dp / 6.4 rounds to 56 dp, the limit is 96 dp, and
    // the banner is 168 pixels high. At 1920 by 1080 and scale 2, 150 is clamped to 90 and the
    // limit cuts it to 81 dp. The limit itself does not go below 32 dp, so on a very low screen
    // the banner can exceed the 15 %.
    hDp = std::min(hDp, std::max(32.f, std::floor(0.15f * screen.height / s)));
    h = hDp * s;
  } else {
    h = std::max(1, size_.height) * s;
  }
  h = std::min(h, screen.height);
  const float x = (screen.width - w) / 2;
  const float y = position_ == AdPosition::Top ? screen.height - h : 0;
  return {x, y, w, h};
}

Rect BannerView::ScreenRect() const {
  const Screen& screen = core_->screen;
  // Empty until the screen has a size. Otherwise the rect is given even while the banner is hidden
  // or not loaded.
  if (screen.width <= 0 || screen.height <= 0) return {};
  return Layout(screen);
}

std::string BannerView::PictureResource() const {
  return IsLoaded() ? FirstImage(*content_, creatives::kBanner) : std::string();
}

// The slot spans the screen's width; the creative keeps its own shape in the middle of it (a
// landscape slot is far wider than any banner picture), on a plain band.
void BannerView::AppendOverlay(const Screen& screen, std::vector<LaidOutItem>& out) {
  if (!IsLoaded() || !visible_) return;
  const Rect rect = Layout(screen);
  // Each laid-out item owns a share of the ad, so the ad lives at least as long as the list it was
  // put into.
  auto self = shared_from_this();
  OverlayItem slot = Picture(OverlayKind::Banner, FirstImage(*content_, creatives::kBanner), rect);
  const AdTexture picture = content_->images.empty() ? AdTexture{} : content_->images.front();
  if (picture.width > 0 && picture.height > 0) {
    slot.pictureAspect = static_cast<float>(picture.width) / static_cast<float>(picture.height);
    slot.fillRgba = kBand;
  }
  out.push_back({slot, self, OverlayAction::Open});
  // The label carries Open as well, so a click on it counts like one on the picture.
  out.push_back({BannerLabel(PictureRect(slot)), self, OverlayAction::Open});
}

void BannerView::Perform(OverlayAction action) {
  // Items laid out earlier still hold the ad after Destroy, which has emptied content_; a late
  // click then ends here.
  if (action != OverlayAction::Open || !content_) return;
  Log("Ads: " + Describe() + " clicked");
  OpenUrl(content_->clickUrl);
  // No return to the game is seen on a desktop, so the ad counts as closed right away.
  PostSelf([](AdObject& ad) {
    auto& self = static_cast<BannerView&>(ad);
    // Fire checks for destruction before each handler, so if an opening handler destroys the
    // banner, the two events after it reach nobody.
    self.Fire(self.OnAdOpening);
    self.Fire(self.OnAdLeavingApplication);
    self.Fire(self.OnAdClosed);
  });
}

// ---------------------------------------------------------------------------------------------
// Full-screen ads

FullScreenAd::FullScreenAd(MobileAds& sdk, AdFormat format, std::string adUnitId)
    : AdObject(sdk, format, std::move(adUnitId)) {}

void FullScreenAd::LoadAd(const AdRequest& request, LoadCallback done) {
  if (IsDestroyed()) {
    // `done` is dropped without being called, so a caller must not wait for it on a destroyed ad.
    StartLoad(request);  // logs and ignores
    return;
  }
  pendingDone_ = std::move(done);  // a newer load supersedes the callback of an older one
  StartLoad(request);
}

void FullScreenAd::OnLoadResult(LoadResult result) {
  // Moved out before it is called, because the callback may call LoadAd again and store a new one,
  // which clearing afterwards would erase. The explicit null is needed since a moved-from
  // std::function has no specified value.
  auto done = std::move(pendingDone_);
  pendingDone_ = nullptr;
  if (result.ok()) {
    content_ = std::move(result.content);
    shown_ = false;
    // A null error means success. The callback runs ahead of the event handlers and may destroy
    // the ad, hence the check that follows.
    if (done) done(nullptr);
    if (!IsDestroyed()) Fire(OnAdLoaded);
  } else {
    // The pointer refers to the local result and is valid only during the call; a callback that
    // needs the error later has to copy it.
    if (done) done(&result.error);
    if (!IsDestroyed()) Fire(OnAdFailedToLoad, result.error);
  }
}

void FullScreenAd::Show() {
  if (IsDestroyed()) return;
  AdError error;
  // Checked before ClaimFullScreen, because a successful claim takes the screen, and an ad with
  // nothing to show must not hold it.
  if (!IsLoaded()) {
    error = {AdErrorCode::NotReady, "The ad is not loaded yet."};
  } else if (!ClaimFullScreen()) {
    error = {AdErrorCode::AlreadyShowing, "Another full-screen ad is showing."};
  } else {
    shown_ = true;
    showing_ = true;
    // Lets a subclass reset what belongs to one showing; RewardedAd restarts its countdown here.
    OnShown();
    Log("Ads: showing " + Describe());
    PostSelf([](AdObject& ad) {
      auto& self = static_cast<FullScreenAd&>(ad);
      self.Fire(self.OnAdOpening);
    });
    return;
  }
  Log("Ads: " + Describe() + " failed to show: " + error.message);
  // The error is captured by value, since the local one is gone by the time the posted function
  // runs.
  PostSelf([error](AdObject& ad) {
    auto& self = static_cast<FullScreenAd&>(ad);
    self.Fire(self.OnAdFailedToShow, error);
  });
}

void FullScreenAd::Close() {
  // Only a showing ad releases the screen, so a repeated close neither posts OnAdClosed twice nor
  // gives up a claim held by another ad.
  if (!showing_) return;
  showing_ = false;
  ReleaseFullScreen();
  Log("Ads: " + Describe() + " closed");
  PostSelf([](AdObject& ad) {
    auto& self = static_cast<FullScreenAd&>(ad);
    self.Fire(self.OnAdClosed);
  });
}

void FullScreenAd::Destroy() { DestroyNow(false); }

void FullScreenAd::DestroyNow(bool quiet) {
  if (!MarkDestroyed(quiet)) return;
  // An ad destroyed while showing sends no OnAdClosed: its handlers are cleared below, and posted
  // functions skip destroyed ads.
  showing_ = false;
  content_.reset();
  pendingDone_ = nullptr;
  // Virtual, so a subclass can clear its own events along with the shared ones.
  ReleaseHandlers();
}

void FullScreenAd::ReleaseHandlers() {
  OnAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
  OnAdOpening.Clear();
  OnAdFailedToShow.Clear();
  OnAdClosed.Clear();
}

// Gives the items the ad would show, without showing it: it calls LayOut directly, past the
// showing_ check in AppendFullScreen. Owners and actions are left out. The list is empty if the ad
// is not loaded or the screen has no size.
std::vector<OverlayItem> FullScreenAd::PlannedOverlay() {
  std::vector<OverlayItem> items;
  const Screen& screen = core_->screen;
  if (!IsLoaded() || screen.width <= 0 || screen.height <= 0) return items;
  std::vector<LaidOutItem> out;
  LayOut(screen, Format() == AdFormat::Rewarded ? OverlayKind::Rewarded : OverlayKind::Interstitial, out);
  for (auto& i : out) items.push_back(std::move(i.item));
  return items;
}

void FullScreenAd::AppendFullScreen(const Screen& screen, OverlayKind creativeKind, std::vector<LaidOutItem>& out) {
  if (!showing_ || !content_) return;
  LayOut(screen, creativeKind, out);
}

void FullScreenAd::LayOut(const Screen& screen, OverlayKind creativeKind, std::vector<LaidOutItem>& out) {
  const float s = screen.scale;
  const float W = screen.width, H = screen.height;
  const float margin = 16 * s;
  // The dp sizes are capped by a share of the screen, so on a small screen the buttons shrink and
  // leave room for the creative.
  const float close = std::min(48 * s, std::min(W, H) / 4);
  const float ctaH = std::min(56 * s, H / 8);
  const float ctaW = std::min(240 * s, W - 2 * margin);
  auto self = shared_from_this();

  // Covers the whole screen beneath the items that follow. Perform has no branch for Block, so a
  // click beside the creative neither opens nor closes the ad.
  out.push_back({{OverlayKind::Backdrop, "", {0, 0, W, H}, "", 0, kCream, 0}, self, OverlayAction::Block});

  // The four margins lie below and above the action button, and below and above the close button.
  // On 1080 by 1920 at scale 3, margin is 48, ctaH 168 and close 144, so the region starts at y
  // 264 and is 1416 high. It ends at 1680, one margin below the close button's lower edge at 1728.
  Rect region{margin, 2 * margin + ctaH, W - 2 * margin, H - (4 * margin + ctaH + close)};
  // When margins and buttons use up the screen, the creative takes all of it and lies under them.
  if (region.w <= 0 || region.h <= 0) region = {0, 0, W, H};
  const AdTexture picture = content_->images.empty() ? AdTexture{} : content_->images.front();
  const Rect creative = Fit(region, picture);
  const char* fallback = creativeKind == OverlayKind::Rewarded ? creatives::kRewarded : creatives::kInterstitial;
  const std::string picturePath = FirstImage(*content_, fallback);
  out.push_back({Picture(creativeKind, picturePath, creative), self, OverlayAction::Open});
  out.push_back({TestAdLabel(creative, s), self, OverlayAction::Open});
  // Our test pictures leave a white panel for the title: in the middle of the interstitial, near
  // the top of the rewarded one (fractions of the picture, from its bottom left).
  if (picturePath == fallback && !content_->headline.empty()) {
    const bool rewarded = creativeKind == OverlayKind::Rewarded;
    // The interstitial's panel runs from 0.521 - 0.104 = 0.417 to 0.625 of the picture's height,
    // the rewarded one's from about 0.656 to 0.844. New test pictures with another layout need new
    // fractions.
    const float centre = rewarded ? 0.75f : 0.521f, height = rewarded ? 0.1875f : 0.208f;
    const Rect panel{creative.x + creative.w * 0.094f, creative.y + creative.h * (centre - height / 2),
                     creative.w * 0.8125f, creative.h * height};
    out.push_back({{OverlayKind::Label, "", panel, content_->headline, panel.h * 0.4f, 0, kBrown}, self,
                   OverlayAction::Open});
  }

  // A screen no wider than two margins leaves no room for the button, so it is left out.
  if (ctaW > 0) {
    out.push_back({{OverlayKind::CtaButton, creatives::kCtaButton, {(W - ctaW) / 2, margin, ctaW, ctaH},
                    content_->callToAction, ctaH * 0.45f, 0, kBrown},  // 4.8 : 1 on the button's darkest green
                   self, OverlayAction::Open});
  }
  // The hook for a subclass's own items; RewardedAd adds its countdown here, in the row of the
  // close button placed next.
  AppendChrome(screen, out);
  const Rect closeRect{W - margin - close, H - margin - close, close, close};
  out.push_back({Picture(OverlayKind::CloseButton, creatives::kCloseX, closeRect), self, OverlayAction::Close});
}

// ---------------------------------------------------------------------------------------------
// Interstitial

struct InterstitialAd::Key {};

InterstitialAd::InterstitialAd(Key, MobileAds& sdk, std::string adUnitId)
    : FullScreenAd(sdk, AdFormat::Interstitial, std::move(adUnitId)) {}

std::shared_ptr<InterstitialAd> InterstitialAd::Create(MobileAds& sdk, std::string adUnitId) {
  auto ad = std::make_shared<InterstitialAd>(Key{}, sdk, std::move(adUnitId));
  ad->Track();
  return ad;
}

std::shared_ptr<InterstitialAd> InterstitialAd::Load(MobileAds& sdk, std::string adUnitId, const AdRequest& request,
                                                     LoadCallback done) {
  auto ad = Create(sdk, std::move(adUnitId));
  // The result comes later, so the ad is returned before it is loaded. The caller has to keep the
  // pointer: results hold an ad only weakly, and `done` is stored in the ad and goes with it.
  ad->LoadAd(request, std::move(done));
  return ad;
}

// Each final class does this in its own destructor. In a base destructor the virtual
// ReleaseHandlers would resolve to the base version and pass over the subclass's event.
InterstitialAd::~InterstitialAd() { DestroyNow(true); }

void InterstitialAd::ReleaseHandlers() {
  FullScreenAd::ReleaseHandlers();
  OnAdLeavingApplication.Clear();
}

void InterstitialAd::AppendOverlay(const Screen& screen, std::vector<LaidOutItem>& out) {
  AppendFullScreen(screen, OverlayKind::Interstitial, out);
}

void InterstitialAd::Perform(OverlayAction action) {
  if (action == OverlayAction::Close) {
    Close();
  } else if (action == OverlayAction::Open && content_) {
    Log("Ads: " + Describe() + " clicked");
    OpenUrl(content_->clickUrl);
    // A click leaves the ad on screen; it still has to be closed through the Close action.
    PostSelf([](AdObject& ad) {
      auto& self = static_cast<InterstitialAd&>(ad);
      self.Fire(self.OnAdLeavingApplication);
    });
  }
}

// ---------------------------------------------------------------------------------------------
// Rewarded

struct RewardedAd::Key {};

RewardedAd::RewardedAd(Key, MobileAds& sdk, std::string adUnitId)
    : FullScreenAd(sdk, AdFormat::Rewarded, std::move(adUnitId)) {}

std::shared_ptr<RewardedAd> RewardedAd::Create(MobileAds& sdk, std::string adUnitId) {
  auto ad = std::make_shared<RewardedAd>(Key{}, sdk, std::move(adUnitId));
  ad->Track();
  return ad;
}

std::shared_ptr<RewardedAd> RewardedAd::Load(MobileAds& sdk, std::string adUnitId, const AdRequest& request,
                                             LoadCallback done) {
  auto ad = Create(sdk, std::move(adUnitId));
  ad->LoadAd(request, std::move(done));
  return ad;
}

RewardedAd::~RewardedAd() { DestroyNow(true); }

void RewardedAd::ReleaseHandlers() {
  FullScreenAd::ReleaseHandlers();
  OnUserEarnedReward.Clear();
}

std::optional<Reward> RewardedAd::GetReward() const {
  // Empty before the first load and after Destroy. A value tells what the ad offers, not that it
  // has been earned.
  if (!content_) return std::nullopt;
  return content_->reward;
}

void RewardedAd::OnShown() {
  // Set for each showing, so an ad that is loaded and shown again counts down from the start and
  // can pay its reward again.
  secondsLeft_ = kCountdownSeconds;
  rewarded_ = false;
}

void RewardedAd::AppendOverlay(const Screen& screen, std::vector<LaidOutItem>& out) {
  AppendFullScreen(screen, OverlayKind::Rewarded, out);
}

void RewardedAd::AppendChrome(const Screen& screen, std::vector<LaidOutItem>& out) {
  const float s = screen.scale;
  const float margin = 16 * s;
  // Must match the close button's size in LayOut, or the countdown no longer lines up with it.
  const float close = std::min(48 * s, std::min(screen.width, screen.height) / 4);
  // Rounded up, so 4.2 seconds left reads 5, and 0 does not appear while time remains.
  const int seconds = static_cast<int>(std::ceil(secondsLeft_));
  // Leaves a margin at each side and one before the close button: at 1080 wide and scale 3, 1080 -
  // 144 - 144 = 792, so the text spans 48 to 840 and the button starts at 888.
  const float w = screen.width - 3 * margin - close;
  if (w <= 0) return;
  out.push_back({{OverlayKind::Countdown, "", {margin, screen.height - margin - close, w, close},
                  "Reward in " + std::to_string(seconds), close * 0.5f, 0, kBrown},
                 shared_from_this(), OverlayAction::None});
}

void RewardedAd::Perform(OverlayAction action) {
  if (action == OverlayAction::Close) {
    // Closing early is allowed and forfeits the reward: Close clears showing_, so Advance stops
    // counting.
    if (!rewarded_) Log("Ads: " + Describe() + " closed before the reward");
    Close();
  } else if (action == OverlayAction::Open && content_) {
    Log("Ads: " + Describe() + " clicked");
    OpenUrl(content_->clickUrl);
  }
}

void RewardedAd::Advance(double seconds) {
  // Time counts only while the ad is on screen, and rewarded_ keeps the reward to one per showing.
  if (!showing_ || rewarded_) return;
  secondsLeft_ -= seconds;
  if (secondsLeft_ > 0) return;
  // A long step can overshoot: 0.3 seconds left and a step of 1.0 give -0.7, which is set back to
  // 0 for the countdown text.
  secondsLeft_ = 0;
  rewarded_ = true;
  const Reward reward = content_ ? content_->reward : Reward{};
  Log("Ads: " + Describe() + " earned " + std::to_string(reward.amount) + " " + reward.type);
  // Queued before Close queues OnAdClosed. The reward is copied into the closure, because content_
  // may have been replaced by the time it runs.
  PostSelf([reward](AdObject& ad) {
    auto& self = static_cast<RewardedAd&>(ad);
    self.Fire(self.OnUserEarnedReward, reward);
  });
  Close();
}

// ---------------------------------------------------------------------------------------------
// Native

std::shared_ptr<UnifiedNativeAd> UnifiedNativeAd::Create(MobileAds& sdk, AdContent content, std::string adUnitId) {
  return std::make_shared<UnifiedNativeAd>(sdk.core_, std::move(content), std::move(adUnitId));
}

// Not an AdObject: it keeps the core itself for logging and opening links, is not put on the SDK's
// list, and lives as long as someone holds its pointer.
UnifiedNativeAd::UnifiedNativeAd(std::shared_ptr<detail::Core> core, AdContent content, std::string adUnitId)
    : core_(std::move(core)), content_(std::move(content)), adUnitId_(std::move(adUnitId)) {}

bool UnifiedNativeAd::Register(NativeAsset asset, const AdAssetObject& object) {
  // An id of 0 stands for no object.
  if (object.id == 0) {
    core_->Log("Ads: native '" + adUnitId_ + "': no object given for the " + ToString(asset));
    return false;
  }
  // Keyed by object id, so an object has one asset at a time: registering object 7 as the headline
  // and then as the icon leaves it the icon alone.
  registered_[object.id] = {asset, object.rect};
  return true;
}

bool UnifiedNativeAd::RegisterImageGameObjects(const std::vector<AdAssetObject>& objects) {
  // A new list replaces the old one, and this happens before the check, so an empty list still
  // removes the earlier images.
  std::erase_if(registered_, [](const auto& entry) { return entry.second.asset == NativeAsset::Image; });
  if (objects.empty()) {
    core_->Log("Ads: native '" + adUnitId_ + "': no objects given for the images");
    return false;
  }
  bool all = true;
  // Register stands left of && so that it runs for every object even after a failure. Ids 5, 0 and
  // 9 register 5 and 9 and return false.
  for (const auto& object : objects) all = Register(NativeAsset::Image, object) && all;
  return all;
}

bool UnifiedNativeAd::RegisterSingle(NativeAsset asset, const AdAssetObject& object) {
  // Keeps one object per asset. The old one is removed even if the new one has no id and is then
  // refused.
  std::erase_if(registered_, [asset](const auto& entry) { return entry.second.asset == asset; });
  return Register(asset, object);
}

bool UnifiedNativeAd::RegisterAdChoicesLogoGameObject(const AdAssetObject& object) {
  return RegisterSingle(NativeAsset::AdChoicesLogo, object);
}
bool UnifiedNativeAd::RegisterIconImageGameObject(const AdAssetObject& object) {
  return RegisterSingle(NativeAsset::Icon, object);
}
bool UnifiedNativeAd::RegisterHeadlineTextGameObject(const AdAssetObject& object) {
  return RegisterSingle(NativeAsset::Headline, object);
}
bool UnifiedNativeAd::RegisterBodyTextGameObject(const AdAssetObject& object) {
  return RegisterSingle(NativeAsset::Body, object);
}
bool UnifiedNativeAd::RegisterAdvertiserTextGameObject(const AdAssetObject& object) {
  return RegisterSingle(NativeAsset::Advertiser, object);
}
bool UnifiedNativeAd::RegisterCallToActionGameObject(const AdAssetObject& object) {
  return RegisterSingle(NativeAsset::CallToAction, object);
}

std::optional<NativeAsset> UnifiedNativeAd::RegisteredAsset(std::uint64_t objectId) const {
  auto it = registered_.find(objectId);
  if (it == registered_.end()) return std::nullopt;
  return it->second.asset;
}

std::optional<Rect> UnifiedNativeAd::RegisteredRect(std::uint64_t objectId) const {
  auto it = registered_.find(objectId);
  if (it == registered_.end()) return std::nullopt;
  // The rect as given at registration; an object that moves has to be registered again for this to
  // follow it.
  return it->second.rect;
}

bool UnifiedNativeAd::PerformClick(std::uint64_t objectId) {
  auto asset = RegisteredAsset(objectId);
  // Unregistered objects are ignored without a log line. Every registered asset leads to the same
  // click address, and the asset's name matters only for the log.
  if (!asset) return false;
  core_->Log("Ads: native '" + adUnitId_ + "' clicked on its " + ToString(*asset));
  core_->OpenUrl(content_.clickUrl);
  return true;
}

struct AdLoader::Key {};

AdLoader::AdLoader(Key, MobileAds& sdk, std::string adUnitId, bool unified)
    : AdObject(sdk, AdFormat::Native, std::move(adUnitId)), unified_(unified) {}

std::shared_ptr<AdLoader> AdLoader::Builder::Build() const {
  // The builder is left unchanged, so it can build further loaders, each with its own handlers.
  auto loader = std::make_shared<AdLoader>(Key{}, sdk_, adUnitId_, unified_);
  loader->Track();
  return loader;
}

AdLoader::~AdLoader() { DestroyNow(true); }

void AdLoader::LoadAd(const AdRequest& request) {
  // Without an ad type no request is sent. The error is posted, not fired here, so handlers do not
  // run inside LoadAd. A destroyed loader goes on to StartLoad, which logs and ignores it.
  if (!unified_ && !IsDestroyed()) {
    AdError error{AdErrorCode::InvalidRequest, "The ad loader was built for no ad type."};
    Log("Ads: " + Describe() + " failed to load: " + error.message);
    PostSelf([error](AdObject& ad) {
      auto& self = static_cast<AdLoader&>(ad);
      self.Fire(self.OnAdFailedToLoad, error);
    });
    return;
  }
  StartLoad(request);
}

void AdLoader::Destroy() { DestroyNow(false); }

void AdLoader::DestroyNow(bool quiet) {
  if (!MarkDestroyed(quiet)) return;
  OnUnifiedNativeAdLoaded.Clear();
  OnAdFailedToLoad.Clear();
}

void AdLoader::OnLoadResult(LoadResult result) {
  if (result.ok()) {
    // The loader keeps no content: each filled load makes a new native ad, which is gone once Fire
    // returns unless a handler has kept its pointer.
    UnifiedNativeAdEventArgs args{std::make_shared<UnifiedNativeAd>(core_, std::move(*result.content), AdUnitId())};
    Fire(OnUnifiedNativeAdLoaded, args);
  } else {
    Fire(OnAdFailedToLoad, result.error);
  }
}

}  // namespace mobileads
