/*
 * Runs the splash as timers started together in Start: one freezes the logo, one routine plays the
 * bounce sounds and another blinks the eyes. The last blink opens the menu, so the blink routine
 * alone decides how long the scene lasts.
 */
#include "game/shell/splash_scene.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/render/render_system.h"

namespace dulcino {
using namespace dul;

void SplashScene::Awake() {
    Engine::Current().platform().SetTargetFrameRate(60);
    Engine::Current().platform().SetMultiTouch(false);
}

void SplashScene::Start() {
    sfx = Sfx::Find();
    PlayerPrefs().SetInt("isFromGamePlay", 0);
    // Just ahead of the first blink at 3.1 s, so the logo is still when the eyes appear.
    Invoke("StopAnimation", 3.09f);
    StartCoroutine(PlayBounceSound());
    StartCoroutine(BlinkEyes(3.1));
    // The menu's pictures are made while the logo bounces.
    if (RenderSystem* rs = RenderSystem::Of(Engine::Current())) rs->PrepareScene("MainMenuScene");
}

void SplashScene::Play(const AudioClipPtr& clip) {
    if (sfx) sfx->PlaySoundEffect(clip);
}

// The waits add up: the sounds come at about 0.14, 1.07 and 2.13 s and have to match the logo's
// animation.
Routine SplashScene::PlayBounceSound() {
    co_await Wait(0.14);
    Play(bounceSound);
    co_await Wait(0.93);
    Play(bounceSound);
    co_await Wait(1.06);
    Play(bounceSound);
}

Routine SplashScene::BlinkEyes(double delay) {
    co_await Wait(delay);
    if (GameObject* e = eyes.get()) e->SetActive(true);
    Play(blinkSound);
    co_await Wait(0.1);
    if (GameObject* e = eyes.get()) e->SetActive(false);
    // Each blink starts the next until the count reaches 3. The eyes show at about 3.1, 3.35 and
    // 3.6 s, and the menu is loaded at about 3.85 s.
    ++blinkCount;
    if (blinkCount > 2) Invoke("ReplaceScene", 0.15f);
    else StartCoroutine(BlinkEyes(0.15));
}

void SplashScene::StopAnimation() {
    // Disabled players hold their current pose.
    if (auto* a = logo.get()) a->SetEnabled(false);
    if (auto* a = logoShadow.get()) a->SetEnabled(false);
}

void SplashScene::ReplaceScene() { Engine::Current().LoadScene("MainMenuScene"); }

// Invoke finds StopAnimation and ReplaceScene by these names.
DUL_REGISTER(SplashScene) {
    t.field("logo", &SplashScene::logo)
        .field("logoShadow", &SplashScene::logoShadow)
        .field("eyes", &SplashScene::eyes)
        .field("bounceSound", &SplashScene::bounceSound)
        .field("blinkSound", &SplashScene::blinkSound)
        .method("StopAnimation", &SplashScene::StopAnimation)
        .method("ReplaceScene", &SplashScene::ReplaceScene);
}

}  // namespace dulcino
