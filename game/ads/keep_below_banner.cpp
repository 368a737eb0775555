/*
 * Start records the scene position, and Update works out the placement afresh from it, so shifts
 * do not add up and the object returns once the banner height is 0.
 */
#include "game/ads/keep_below_banner.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/ads/ads_manager.h"

namespace dulcino {
using namespace dul;

void KeepBelowBanner::Start() { rest_ = gameObject()->anchoredPosition(); }

void KeepBelowBanner::Update() {
    Engine& e = Engine::Current();
    AdsManager* ads = FindAdsManager();
    float banner = ads ? ads->TopBannerHeight() : 0;  // pixels
    GameObject* g = gameObject();
    Vec2 p = rest_;
    if (banner > 0) {
        // Where the rect's top edge would be on the screen with the object at rest.
        g->SetAnchoredPosition(rest_);
        Rect r = g->localRect();
        float top = e.WorldToScreen(g->TransformPoint({0, r.y + r.h})).y;
        float limit = e.platform().ScreenSize().y - banner - gap * e.CanvasScale();
        // The overlap is in pixels, the position in canvas units: at scale 2, a top 30 pixels over
        // the limit lowers the object by 15.
        if (top > limit) p.y -= (top - limit) / e.CanvasScale();
    }
    g->SetAnchoredPosition(p);
}

DUL_REGISTER(KeepBelowBanner) { t.field("gap", &KeepBelowBanner::gap); }

}  // namespace dulcino
