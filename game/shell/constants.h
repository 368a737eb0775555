#pragma once
#include <string>

namespace dulcino {

// The run-wide hand-off record read by the loading scene: which scene it opens next, and whether
// an interstitial may be shown on the way. Never persisted; every run starts with it empty.
struct Constants {
    static std::string sceneToLoad;  // kept after the load
    static bool showAdOnLoad;        // only the loading scene clears it
};

// The way every scene change after the splash goes: records the target, sets the ad flag when
// asked (never clears it), and opens "LoadingScene" at the end of the frame.
void OpenThroughLoadingScene(const std::string& target, bool mayShowAd = false);

}  // namespace dulcino
