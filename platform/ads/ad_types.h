// Plain data of the mobile-ads layer: requests, configuration, errors, rewards, sizes, creatives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace mobileads {

// Screen rectangle in pixels, origin at the bottom left, y up.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  bool operator==(const Rect&) const = default;
};

enum class AdFormat { Banner, Interstitial, Rewarded, Native };
const char* ToString(AdFormat format);

// One ad request. A plain request carries no keywords, extras or targeting.
struct AdRequest {
  std::vector<std::string> keywords;
  std::map<std::string, std::string> extras;

  AdRequest& AddKeyword(std::string keyword) {
    keywords.push_back(std::move(keyword));
    return *this;
  }
  AdRequest& AddExtra(std::string key, std::string value) {
    extras[std::move(key)] = std::move(value);
    return *this;
  }
};

// Applies to every request made after it is set. The defaults suit a game for young children.
struct RequestConfiguration {
  std::vector<std::string> testDeviceIds;  // each 32 upper-case hexadecimal digits
  bool tagForChildDirectedTreatment = true;
  std::string maxAdContentRating = "G";  // "G", "PG", "T" or "MA"
};

bool IsValidTestDeviceId(const std::string& id);
bool IsValidContentRating(const std::string& rating);
// Drops malformed test device ids and replaces an unknown rating by "G", one log line each.
RequestConfiguration SanitizeConfiguration(const RequestConfiguration& config,
                                           const std::function<void(std::string)>& log);

enum class AdErrorCode { Internal, InvalidRequest, NetworkError, NoFill, NotReady, AlreadyShowing };

inline constexpr const char* kEmptyAdUnitMessage = "Ad unit id is empty.";

struct AdError {
  AdErrorCode code = AdErrorCode::Internal;
  std::string message;
};

struct Reward {
  std::string type;
  double amount = 0;
};

enum class AdPosition { Top, Bottom };

// Banner size in density-independent pixels (1 dp = dpi / 160 screen pixels).
struct AdSize {
  static constexpr int FullWidth = -1;

  int width = 320;
  int height = 50;        // ignored when adaptive: follows from the width and the screen
  bool adaptive = false;

  static AdSize Banner() { return {320, 50, false}; }
  // The anchored adaptive size for the current orientation; FullWidth spans the whole screen.
  static AdSize CurrentOrientationAnchoredAdaptive(int widthDp = FullWidth) { return {widthDp, 0, true}; }
};

// A picture of an ad, by resource path under assets/Resources (no extension), with its drawn size.
struct AdTexture {
  std::string resource;
  int width = 0;
  int height = 0;
  bool operator==(const AdTexture&) const = default;
};

// What a network delivers for one filled request.
struct AdContent {
  std::vector<AdTexture> images;  // the main creative(s); banners and full-screen ads use the first
  AdTexture icon;
  AdTexture adChoices;
  std::string headline;
  std::string body;
  std::string advertiser;
  std::string callToAction;
  std::string clickUrl;
  Reward reward;  // rewarded ads only
};

struct InitializationStatus {
  std::string network;
  bool ready = false;
  std::string description;
};

// Pictures of the test network and the SDK's own chrome.
namespace creatives {
inline constexpr const char* kBanner = "GameImages/Ads/Banner";
inline constexpr const char* kInterstitial = "GameImages/Ads/Interstitial";
inline constexpr const char* kRewarded = "GameImages/Ads/Rewarded";
inline constexpr const char* kNativeImage = "GameImages/Ads/NativeImage";
inline constexpr const char* kNativeIcon = "GameImages/Ads/NativeIcon";
inline constexpr const char* kAdChoices = "GameImages/Ads/AdChoices";
inline constexpr const char* kCloseX = "GameImages/Ads/CloseX";
inline constexpr const char* kCtaButton = "GameImages/Ads/CtaButton";
inline constexpr const char* kTestAdLabel = "Test Ad";
}  // namespace creatives

// Handlers run in subscription order. There is no unsubscribe: destroying the ad drops them all.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  Event& operator+=(Handler handler) {
    if (handler) handlers_.push_back(std::move(handler));
    return *this;
  }
  std::size_t Size() const { return handlers_.size(); }
  void Clear() { handlers_.clear(); }
  // A copy, so a handler may subscribe or destroy the ad while the others are being called.
  std::vector<Handler> Handlers() const { return handlers_; }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace mobileads
