#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "game/ads/ads_manager.h"

namespace dulcino {

// The loading screen every scene change passes through: the banner goes, the native ad and the
// spinner show for 4 s, an interstitial follows if the hand-off record asks for one, and the
// target scene opens 0.05 s later. A target that cannot be opened (missing, broken) is reported
// and the main menu opens instead.
class LoadingScene : public dul::Component {
public:
    dul::Ref<dul::Image> loading;
    std::vector<dul::SpritePtr> loadingSprites;
    int frameRate = 3;
    // The ad service, when the run has one; without it the ad calls are skipped.
    dul::Ref<AdsManager> adsManager;

    void Start() override;
    dul::Routine ReplaceScene();

private:
    // Once the interstitial the wait ends with has loaded, its pictures are made during the wait.
    dul::Routine PrepareInterstitial();
    void StartSpinner();
    dul::Tween spinner_;
};

}  // namespace dulcino
