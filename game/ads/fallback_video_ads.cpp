/*
 * Makes the fallback video components loadable from scene data and callable by name. The codec
 * turns JSON into a text that may be none, and it stands above the registrations because a
 * specialization must be declared before its first use.
 */
#include "game/ads/fallback_video_ads.h"

#include <nlohmann/json.hpp>

#include "engine/core/registry.h"

namespace dul {
// A text that may be none: JSON null (or no value at all) is none.
template <>
struct FieldCodec<std::optional<std::string>> {
    // Null clears whatever default the field had, while "" is kept as an empty text.
    static void Read(const json& j, std::optional<std::string>& m, LoadContext& ctx) {
        if (j.is_null()) {
            m.reset();
            return;
        }
        std::string s;
        FieldCodec<std::string>::Read(j, s, ctx);
        m = std::move(s);
    }
};
}  // namespace dul

namespace dulcino {
using namespace dul;

// Folds an empty zone into none, so after Start there is a single way to say that no zone is set.
void RewardedVideoButton::Start() {
    if (zoneId && zoneId->empty()) zoneId.reset();
}

// Called by name, ShowAd takes the game object as its sender and always asks for a rewarded ad.
DUL_REGISTER(FallbackVideoAds) {
    t.field("iosGameId", &FallbackVideoAds::iosGameId)
        .field("androidGameId", &FallbackVideoAds::androidGameId)
        .field("zoneId", &FallbackVideoAds::zoneId)
        .field("enableTestMode", &FallbackVideoAds::enableTestMode)
        .field("callSender", &FallbackVideoAds::callSender)
        .method("ShowAd", [](FallbackVideoAds& f, const Value& v) { f.ShowAd(v.AsGameObject(), true); });
}

DUL_REGISTER(RewardedVideoButton) {
    t.field("zoneId", &RewardedVideoButton::zoneId)
        .field("rewardQty", &RewardedVideoButton::rewardQty)
        .method("ShowAd", &RewardedVideoButton::ShowAd);
}

}  // namespace dulcino
