/*
 * Runs the bar of a gameplay scene from the fade-in to the way out. A caller names the
 * neighbouring scene when it shows the back or next button, and the click handlers read that name
 * later, so the Show call has to come first. The gear moves the bar's children by steps from where
 * they stand, with canClick and clickLocked_ keeping a second click out until they have arrived.
 * The snapshot hides the bar, and a subscription to its cross brings it back.
 */
#include "game/shell/settings_button.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/core/settings.h"
#include "engine/tween/hash_tween.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "game/ads/ads_manager.h"
#include "game/sharing/screenshot_script.h"
#include "game/shell/constants.h"
#include "game/shell/outbound_link.h"
#include "game/shell/sound_switches.h"

namespace dulcino {
using namespace dul;

namespace {
constexpr float kMenuMoveTime = 0.25f;
// Each click moves the buttons from where they stand, so the gear stays locked for 0.4 s against
// moves of 0.25 s. Raise this together with kMenuMoveTime.
constexpr float kClickLock = 0.4f;  // longer than the moves
// Counted from the end, so the order of the bar's children matters: with ten children, 0 to 6 are
// moved by the gear and 7 to 9 are left out.
constexpr int kNotOpenedByMenu = 3;  // the last children: back, next, the gear
constexpr const char* kDefaultSocialPage = "https://www.facebook.com/dulcino.games";
}  // namespace

// The navigation buttons stay hidden until a Show call gives them a scene. The cover is switched
// on here whatever the scene data says; its fade callback checks its Refs, as the objects may be
// gone by then.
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

// The gear's lock is a routine of this object: hiding the bar (the snapshot does) ends it, and the
// gear must not come back locked for good.
void SettingsButton::OnDisable() {
    // canClick is also a registered field and can be false for other reasons; clickLocked_ tells
    // these apart, so only a lock taken by SettingsClicked is lifted here.
    if (!clickLocked_) return;
    clickLocked_ = false;
    canClick = true;
}

void SettingsButton::Start() {
    sfx = Sfx::Find();
    ShowSwitchSprites({music.get(), musicOnSprite, musicOffSprite}, {sound.get(), soundOnSprite, soundOffSprite});
    MirrorNextButton();
    if (GameObject* m = Engine::Current().Find("Music")) gameMusic = m->GetComponent<AudioSource>();
    // Scenes take the snapshot from its template beside the bar; the data need not name it.
    if (!screenShot) screenShot = Engine::Current().FindObjectOfType<ScreenShotScript>();
}

// Negating the world x puts the button opposite the bar, which counts on x = 0 being the middle of
// the screen: a bar at -300 gives a button at 300. The position is kept for Update to compare
// with.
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

// doAnimate governs the pop-in, the particles and the applause; the pulse starts either way. It
// comes last so that PulseNextButton can see whether the pop-in is playing.
void SettingsButton::ShowNextButton(const std::string& scene, bool doAnimate) {
    nextScene = scene;
    GameObject* n = nextButton.get();
    if (n) n->SetActive(true);
    if (AdsManager* service = FindAdsManager()) service->HideBanner();
    auto* pop = n ? n->GetComponent<TransformTween>() : nullptr;
    if (pop && doAnimate) pop->Play();
    if (doAnimate) {
        if (ParticleSystem* p = successParticles.get()) p->Play();
        if (Sfx* s = sfx.get()) s->PlaySoundEffect(applaudeSound);
    }
    if (n) PulseNextButton(n, pop);
}

// The next button breathes while it waits, so a child sees where to go: from its rest scale to
// 6 % bigger and back, after its pop-in (if one is running) has ended.
void SettingsButton::PulseNextButton(GameObject* n, const TransformTween* pop) {
    // During a pop-in the current scale is a passing value, so the tween's end scale is taken as
    // the rest and the pulse waits for delay plus duration: 0.2 s and 0.5 s give a start after 0.7
    // s. A relative tween's end value is no absolute scale, so it is not used.
    Vec3 rest = n->localScale;
    float after = 0;
    if (pop && pop->property == TransformTween::Property::Scale && !pop->relative && pop->IsPlaying()) {
        rest = pop->to;
        after = pop->delay + pop->duration;
    }
    pulse_.Kill();
    Ref<GameObject> button(n);
    // With a rest scale of 1, v = 0.5 gives 1.03 and v = 1 gives 1.06. The handle is kept so that
    // the next call can kill this endless loop; two of them would write the same scale.
    pulse_ = Tweens::Value(0, 1, kNextPulseSeconds, [button, rest](float v) {
                 if (GameObject* b = button.get()) b->localScale = rest * (1 + (kNextPulse - 1) * v);
             }, n)
                 .SetDelay(after)
                 .SetLoops(-1, LoopType::Yoyo);
}

void SettingsButton::ShowBackButton(const std::string& scene) {
    prevScene = scene;
    if (GameObject* b = backButton.get()) b->SetActive(true);
}

void SettingsButton::HideBackButton() {
    if (GameObject* b = backButton.get()) b->SetActive(false);
}

// The cover hides the scene at once, since the finished fade in Awake left it opaque. Listeners
// run before nextScene is read and the loading scene is asked for.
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

// ---- the gear menu

void SettingsButton::SettingsClicked() {
    if (!canClick) return;
    PlayButtonSound();
    // Steps grow by one factor per button. With both factors at 100, the first two go to x + 100
    // and x + 200, the next five to y - 100 down to y - 500; closing takes the same steps back.
    // Targets are relative to the present position, so a click during a move would shift the menu
    // for good.
    float xStep = xFactor, yStep = yFactor;
    canClick = false;
    GameObject* bar = gameObject();
    const bool opening = !isMenuOpen;
    const int buttons = bar->childCount() - kNotOpenedByMenu;
    for (int i = 0; i < buttons; ++i) {
        GameObject* b = bar->GetChild(i);
        b->SetActive(true);
        Vec3 p = b->localPosition();
        TweenArgs args{{"islocal", true}, {"time", kMenuMoveTime}};
        float sign = opening ? 1.f : -1.f;
        if (i < 2) {
            args.Set("x", p.x + sign * xStep);
            xStep += xFactor;
        } else {
            args.Set("y", p.y - sign * yStep);
            yStep += yFactor;
        }
        if (opening) {
            args.Set("easetype", "easeOutBack");
        } else {
            args.Set("easetype", "easeInBack");
            // Called by name on the bar, so the string has to match the method registered below.
            args.Set("oncomplete", "HideButton");
            args.Set("oncompletetarget", Value(static_cast<Object*>(bar)));
            args.Set("oncompleteparams", Value(static_cast<Object*>(b)));
        }
        HashTween::MoveTo(b, args);
    }
    // The back button steps below the open column and back, and is never hidden by this.
    if (GameObject* back = backButton.get()) {
        float y = back->localPosition().y;
        // yStep has been raised once more than the last button used, hence the yFactor taken off:
        // after five buttons at 100 it is 600, and the back button moves 600 - 100 + 6 = 506, just
        // past the lowest button. Closing adds the same 506.
        float to = opening ? y - yStep + yFactor - 6 : y + yStep - yFactor + 6;
        HashTween::MoveTo(back, {{"y", to}, {"islocal", true}, {"time", kMenuMoveTime},
                                 {"easetype", opening ? "easeOutBack" : "easeInBack"}});
    }
    isMenuOpen = !isMenuOpen;
    if (Image* gear = settingsButtonImage.get()) gear->SetSprite(isMenuOpen ? settingsPressedSprite : settingsDisabledSprite);
    clickLocked_ = true;
    StartCoroutine(EnableClick(kClickLock));
}

Routine SettingsButton::EnableClick(float seconds) {
    co_await Wait(seconds);
    canClick = true;
    clickLocked_ = false;
}

void SettingsButton::HideButton(GameObject* btn) {
    if (btn) btn->SetActive(false);
}

void SettingsButton::HomeClicked() {
    if (Sfx* s = sfx.get()) s->PlayButtonSound("Home Clicked");
    if (DialogsScript* d = dialogs.get()) d->ShowMainMenuDialog();
}

void SettingsButton::RestartClicked() {
    if (Sfx* s = sfx.get()) s->PlayButtonSound("Restart Clicked");
}

void SettingsButton::CamerClicked() {
    if (Sfx* s = sfx.get()) s->PlayButtonSound("Camera from Settings Clicked");
    ScreenShotScript* shot = screenShot.get();
    // One subscription is enough to bring the bar back, however many pictures are taken.
    if (shot && !crossSubscription_) {
        // The handler holds a Ref, so a cross clicked after the bar is gone does nothing.
        Ref<SettingsButton> self(this);
        crossSubscription_ = shot->OnCrossClicked.Subscribe([self] {
            if (SettingsButton* b = self.get()) b->ActiveSettingsButton();
        });
    }
    gameObject()->SetActive(false);
    if (shot) shot->ScreenshotButtonClicked();
}

void SettingsButton::RateClicked() {
    if (Sfx* s = sfx.get()) s->PlayButtonSound("Rate from Settings Clicked");
    if (DialogsScript* d = dialogs.get()) d->RateClicked();
}

void SettingsButton::FBLikeClicked() {
    if (Sfx* s = sfx.get()) s->PlayButtonSound("FbLike Clicked");
    OpenOutboundLink(Settings::GetString("socialPage", kDefaultSocialPage));
}

void SettingsButton::MusicClicked() {
    // The qualifier is needed: inside the class the plain name finds this member, which takes no
    // arguments.
    dulcino::MusicClicked(sfx.get(), {music.get(), musicOnSprite, musicOffSprite}, gameMusic.get());
}

void SettingsButton::SoundClicked() {
    dulcino::SoundClicked(sfx.get(), {sound.get(), soundOnSprite, soundOffSprite});
}

void SettingsButton::ActiveSettingsButton() { gameObject()->SetActive(true); }

// By-name calls reach the class through these strings, so renaming one breaks them without a
// compile error. ShowNextButton takes the scene name alone here and always animates.
DUL_REGISTER(SettingsButton) {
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
        .field("screenShot", &SettingsButton::screenShot)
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
        .method("SettingsClicked", &SettingsButton::SettingsClicked)
        .method("HomeClicked", &SettingsButton::HomeClicked)
        .method("RestartClicked", &SettingsButton::RestartClicked)
        .method("CamerClicked", &SettingsButton::CamerClicked)
        .method("RateClicked", &SettingsButton::RateClicked)
        .method("FBLikeClicked", &SettingsButton::FBLikeClicked)
        .method("MusicClicked", &SettingsButton::MusicClicked)
        .method("SoundClicked", &SettingsButton::SoundClicked)
        .method("ActiveSettingsButton", &SettingsButton::ActiveSettingsButton)
        .method("HideButton", &SettingsButton::HideButton)
        .method("ShowNextButton",
                std::function<void(SettingsButton&, const Value&)>(
                    [](SettingsButton& s, const Value& scene) { s.ShowNextButton(scene.AsString(), true); }));
}

}  // namespace dulcino
