// What the engine draws above the scene for the ads that are on screen. The SDK draws nothing.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ads/ad_types.h"

namespace mobileads {

enum class OverlayKind {
  Banner,        // the banner creative
  Backdrop,      // a full-screen ad's opaque background: a plain fill, no picture
  Interstitial,  // the interstitial creative
  Rewarded,      // the rewarded creative
  CtaButton,     // a full-screen ad's call-to-action button, with its text
  CloseButton,   // a full-screen ad's close button
  Label,         // the "Test Ad" badge: a filled box with text
  Countdown,     // the rewarded ad's countdown: text only
};

const char* ToString(OverlayKind kind);

struct OverlayItem {
  OverlayKind kind = OverlayKind::Label;
  std::string resource;  // picture path under assets/Resources without extension; empty: none
  Rect rect;             // screen pixels from the bottom left
  std::string text;      // drawn centred in rect; empty: none
  float textHeight = 0;  // pixels
  std::uint32_t fillRgba = 0;  // drawn under the picture and text; 0: no fill
  std::uint32_t textRgba = 0;
  // > 0: the picture keeps this width ÷ height, as large as fits and centred in rect (the fill
  // shows around it); 0: the picture fills rect.
  float pictureAspect = 0;
};

// Where a picture of `aspect` (width ÷ height; 0: any) goes inside `rect`.
Rect PictureRect(const OverlayItem& item);

enum class PointerPhase { Down, Move, Up };

}  // namespace mobileads
