#include "game/shell/loading_scene.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "game/shell/constants.h"

namespace dulcino {
using namespace dul;

void LoadingScene::Start() {
    adsManager = FindAdsManager();
    if (AdsManager* a = adsManager.get()) {
        a->HideBanner();
        a->ShowNativeAd();
    }
    StartSpinner();
    StartCoroutine(ReplaceScene());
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

Routine LoadingScene::ReplaceScene() {
    co_await Wait(4.0);
    if (AdsManager* a = adsManager.get()) {
        a->DismissNativeAd();
        if (Constants::showAdOnLoad) a->ShowAdmobInterstitial();
    }
    Constants::showAdOnLoad = false;
    co_await Wait(0.05);
    Engine::Current().LoadScene(Constants::sceneToLoad);
}

DUL_REGISTER(LoadingScene) {
    t.field("loading", &LoadingScene::loading)
        .field("loadingSprites", &LoadingScene::loadingSprites)
        .field("frameRate", &LoadingScene::frameRate);
}

}  // namespace dulcino
