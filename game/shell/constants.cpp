#include "game/shell/constants.h"

#include "engine/core/engine.h"

namespace dulcino {

std::string Constants::sceneToLoad;
bool Constants::showAdOnLoad = false;

namespace {
// A record of one run: every run starts with no target and no ad asked for.
[[maybe_unused]] const bool g_resetEachRun = (dul::Engine::AddRunReset([] {
    Constants::sceneToLoad.clear();
    Constants::showAdOnLoad = false;
}), true);
}  // namespace

void OpenThroughLoadingScene(const std::string& target, bool mayShowAd) {
    Constants::sceneToLoad = target;
    if (mayShowAd) Constants::showAdOnLoad = true;
    dul::Engine::Current().LoadScene("LoadingScene");
}

}  // namespace dulcino
