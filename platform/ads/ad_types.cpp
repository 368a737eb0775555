/*
 * Gives ad formats and overlay kinds printable names, and filters a request configuration so that
 * malformed test device ids are dropped and an unknown rating becomes the default.
 */
#include "platform/ads/ad_types.h"

#include "platform/ads/overlay.h"

namespace mobileads {

const char* ToString(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Native: return "native";
  }
  // Reached only by a value outside the enumerators. With no default label, a compiler can warn
  // when a new format lacks a case.
  return "ad";
}

const char* ToString(OverlayKind kind) {
  switch (kind) {
    case OverlayKind::Banner: return "Banner";
    case OverlayKind::Backdrop: return "Backdrop";
    case OverlayKind::Interstitial: return "Interstitial";
    case OverlayKind::Rewarded: return "Rewarded";
    case OverlayKind::CtaButton: return "CtaButton";
    case OverlayKind::CloseButton: return "CloseButton";
    case OverlayKind::Label: return "Label";
    case OverlayKind::Countdown: return "Countdown";
  }
  return "?";
}

bool IsValidTestDeviceId(const std::string& id) {
  if (id.size() != 32) return false;
  for (char c : id) {
    // Lower-case digits are refused, so an id ending in "af" fails where "AF" passes.
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  }
  return true;
}

bool IsValidContentRating(const std::string& rating) {
  return rating == "G" || rating == "PG" || rating == "T" || rating == "MA";
}

RequestConfiguration SanitizeConfiguration(const RequestConfiguration& config,
                                           const std::function<void(std::string)>& log) {
  // Starts from the defaults, which is how an unknown rating ends up as "G". A field added to
  // RequestConfiguration must be copied here too, or the caller's value is lost.
  RequestConfiguration out;
  out.tagForChildDirectedTreatment = config.tagForChildDirectedTreatment;
  for (const auto& id : config.testDeviceIds) {
    if (IsValidTestDeviceId(id)) {
      out.testDeviceIds.push_back(id);
    } else if (log) {
      log("Ads: ignoring test device id '" + id + "': expected 32 upper-case hexadecimal digits");
    }
  }
  if (IsValidContentRating(config.maxAdContentRating)) {
    out.maxAdContentRating = config.maxAdContentRating;
  } else if (log) {
    log("Ads: unknown maximum ad content rating '" + config.maxAdContentRating + "'; using G");
  }
  return out;
}

}  // namespace mobileads
