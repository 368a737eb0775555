#include "game/shell/constants.h"

#include "engine/core/engine.h"

namespace dulcino {

std::string Constants::sceneToLoad;
bool Constants::showAdOnLoad = false;

void OpenThroughLoadingScene(const std::string& target, bool mayShowAd) {
    Constants::sceneToLoad = target;
    if (mayShowAd) Constants::showAdOnLoad = true;
    dul::Engine::Current().LoadScene("LoadingScene");
}

}  // namespace dulcino
