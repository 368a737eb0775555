#include "game/shell/loading_scene.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/render_system.h"
#include "game/shell/constants.h"

namespace dulcino {
using namespace dul;

namespace {
const char* const kMainMenu = "MainMenuScene";
}  // namespace

void LoadingScene::Start() {
    adsManager = FindAdsManager();
    if (AdsManager* a = adsManager.get()) {
        a->HideBanner();
        a->ShowNativeAd();
    }
    StartSpinner();
    StartCoroutine(ReplaceScene());
    if (Constants::showAdOnLoad && adsManager.get()) StartCoroutine(PrepareInterstitial());
    // The 4 s wait makes the next scene's pictures.
    if (RenderSystem* rs = RenderSystem::Of(Engine::Current())) rs->PrepareScene(Constants::sceneToLoad);
}

void LoadingScene::StartSpinner() {
    Image* img = loading.get();
    if (!img || loadingSprites.empty()) return;
    if (frameRate <= 0) {
        LogWarning(Format("LoadingScene: frameRate %d is not a speed; the spinner runs at 3 frames a second",
                          frameRate));
        frameRate = 3;
    }
    spinner_ = Tweens::SpriteFrames(img, loadingSprites, 1.f / float(frameRate)).SetLoops(-1);
}

Routine LoadingScene::PrepareInterstitial() {
    // The flag goes at the end of the wait; an ad that loads later shows another time.
    while (Constants::showAdOnLoad) {
        AdsManager* a = adsManager.get();
        if (!a || a->PrepareInterstitial()) co_return;
        co_await NextFrame();
    }
}

Routine LoadingScene::ReplaceScene() {
    co_await Wait(4.0);
    if (AdsManager* a = adsManager.get()) {
        a->DismissNativeAd();
        if (Constants::showAdOnLoad) a->ShowAdmobInterstitial();
    }
    Constants::showAdOnLoad = false;
    co_await Wait(0.05);
    const std::string target = Constants::sceneToLoad;
    Engine::Current().LoadScene(target);
    // The scene opens at the end of this frame, and this screen goes with the old one. Still here
    // a frame later, the target could not be opened: the player goes back to the main menu
    // rather than watching the spinner for good.
    co_await NextFrame();
    if (target == kMainMenu) {
        LogError("the main menu could not be opened; the loading screen stays");
        co_return;
    }
    LogError(Format("scene \"%s\" could not be opened; back to the main menu", target.c_str()));
    Constants::sceneToLoad = kMainMenu;
    Engine::Current().LoadScene(kMainMenu);
}

DUL_REGISTER(LoadingScene) {
    t.field("loading", &LoadingScene::loading)
        .field("loadingSprites", &LoadingScene::loadingSprites)
        .field("frameRate", &LoadingScene::frameRate);
}

}  // namespace dulcino
