#include "game/shell/settings_button.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "game/ads/ads_manager.h"
#include "game/shell/constants.h"

namespace dulcino {
using namespace dul;

void SettingsButton::Awake() {
    if (GameObject* b = backButton.get()) b->SetActive(false);
    if (GameObject* n = nextButton.get()) n->SetActive(false);
    if (GameObject* cover = blackBg.get()) {
        cover->SetActive(true);
        if (Image* img = cover->GetComponent<Image>()) {
            Ref<GameObject> coverRef(cover);
            Ref<Image> imgRef(img);
            // Once faded, the cover is opaque again, so showing it later covers at once.
            Tweens::Fade(img, 0, 0.5f).OnComplete([coverRef, imgRef] {
                if (GameObject* c = coverRef.get()) c->SetActive(false);
                if (Image* i = imgRef.get()) i->color = {1, 1, 1, 1};
            });
        }
    }
}

void SettingsButton::Start() {
    sfx = Sfx::Find();
    // The gear menu's start steps (the switches' off pictures, the music channel) come with the menu.
    MirrorNextButton();
}

void SettingsButton::MirrorNextButton() {
    Vec3 p = gameObject()->position();
    mirroredFrom_ = p;
    if (GameObject* n = nextButton.get()) n->SetPosition({-p.x, p.y, p.z});
}

// The bar is pinned to a corner of the screen: when a window is resized it moves, and the next
// button follows it to the other side.
void SettingsButton::Update() {
    if (gameObject()->position() != mirroredFrom_) MirrorNextButton();
}

void SettingsButton::PlayButtonSound() {
    if (Sfx* s = sfx.get()) s->PlayButtonSound();
}

void SettingsButton::ShowNextButton(const std::string& scene, bool doAnimate) {
    nextScene = scene;
    GameObject* n = nextButton.get();
    if (n) n->SetActive(true);
    if (AdsManager* service = FindAdsManager()) service->HideBanner();
    if (!doAnimate) return;
    if (n)
        if (auto* tween = n->GetComponent<TransformTween>()) tween->Play();
    if (ParticleSystem* p = successParticles.get()) p->Play();
    if (Sfx* s = sfx.get()) s->PlaySoundEffect(applaudeSound);
}

void SettingsButton::ShowBackButton(const std::string& scene) {
    prevScene = scene;
    if (GameObject* b = backButton.get()) b->SetActive(true);
}

void SettingsButton::HideBackButton() {
    if (GameObject* b = backButton.get()) b->SetActive(false);
}

void SettingsButton::NextClicked() {
    if (ParticleSystem* p = successParticles.get()) p->gameObject()->SetActive(false);
    PlayButtonSound();
    if (GameObject* cover = blackBg.get()) cover->SetActive(true);
    additionalEventOnNextClick.Invoke();
    OpenThroughLoadingScene(nextScene);
}

void SettingsButton::BackClicked() {
    PlayButtonSound();
    additionalEventOnBackClick.Invoke();
    OpenThroughLoadingScene(prevScene);
}

DUL_REGISTER(SettingsButton) {
    // `screenShot` joins the scene data once the snapshot component exists.
    t.field("xFactor", &SettingsButton::xFactor)
        .field("yFactor", &SettingsButton::yFactor)
        .field("settingsButtonImage", &SettingsButton::settingsButtonImage)
        .field("settingsPressedSprite", &SettingsButton::settingsPressedSprite)
        .field("settingsDisabledSprite", &SettingsButton::settingsDisabledSprite)
        .field("music", &SettingsButton::music)
        .field("musicOnSprite", &SettingsButton::musicOnSprite)
        .field("musicOffSprite", &SettingsButton::musicOffSprite)
        .field("sound", &SettingsButton::sound)
        .field("soundOnSprite", &SettingsButton::soundOnSprite)
        .field("soundOffSprite", &SettingsButton::soundOffSprite)
        .field("nextButton", &SettingsButton::nextButton)
        .field("backButton", &SettingsButton::backButton)
        .field("dialogs", &SettingsButton::dialogs)
        .field("successParticles", &SettingsButton::successParticles)
        .field("applaudeSound", &SettingsButton::applaudeSound)
        .field("blackBg", &SettingsButton::blackBg)
        .field("additionalEventOnNextClick", &SettingsButton::additionalEventOnNextClick)
        .field("additionalEventOnBackClick", &SettingsButton::additionalEventOnBackClick)
        .field("canClick", &SettingsButton::canClick)
        .field("isMenuOpen", &SettingsButton::isMenuOpen)
        .method("ShowBackButton", &SettingsButton::ShowBackButton)
        .method("HideBackButton", &SettingsButton::HideBackButton)
        .method("NextClicked", &SettingsButton::NextClicked)
        .method("BackClicked", &SettingsButton::BackClicked)
        .method("ShowNextButton",
                std::function<void(SettingsButton&, const Value&)>(
                    [](SettingsButton& s, const Value& scene) { s.ShowNextButton(scene.AsString(), true); }));
}

}  // namespace dulcino
