#pragma once
#include <string>

#include "engine/anim/particle_system.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_component.h"
#include "engine/ui/image.h"
#include "game/shell/dialogs_script.h"
#include "game/shell/sfx.h"

namespace dulcino {

class ScreenShotScript;

// The settings bar of a gameplay scene: the gear with its menu of buttons, the back button in
// the bar's column, the next button mirrored to the other side of the screen, and the black
// cover that fades the scene in and covers it again on the way out.
//
// Children of the bar's object, in this order: the seven menu buttons (the first two open
// sideways, the rest downwards), then the three that the menu never moves by itself: the back
// button, the next button and the gear. Closed, the menu buttons are hidden at the gear; the gear
// opens them with a short overshooting move and closes them the same way, each hidden when its
// move ends, and the back button steps down below the open column.
class SettingsButton : public dul::Component {
public:
    // --- the gear menu (its handlers come with the menu)
    float xFactor = 100;
    float yFactor = 100;
    dul::Ref<dul::Image> settingsButtonImage;
    dul::SpritePtr settingsPressedSprite;
    dul::SpritePtr settingsDisabledSprite;
    dul::Ref<dul::Image> music;
    dul::SpritePtr musicOnSprite, musicOffSprite;
    dul::Ref<dul::Image> sound;
    dul::SpritePtr soundOnSprite, soundOffSprite;
    // --- step navigation
    dul::Ref<dul::GameObject> nextButton;
    dul::Ref<dul::GameObject> backButton;
    dul::Ref<DialogsScript> dialogs;
    dul::Ref<ScreenShotScript> screenShot;
    dul::Ref<dul::ParticleSystem> successParticles;
    dul::AudioClipPtr applaudeSound;
    dul::Ref<dul::GameObject> blackBg;
    dul::EventList additionalEventOnNextClick;
    dul::EventList additionalEventOnBackClick;
    bool canClick = true;
    bool isMenuOpen = false;
    dul::Ref<Sfx> sfx;
    std::string prevScene;
    std::string nextScene;
    dul::Ref<dul::AudioSource> gameMusic;

    void Awake() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    // --- step navigation
    // Shown, the next button keeps a gentle pulse (6 % bigger and back, 1.6 s a round).
    void ShowNextButton(const std::string& scene, bool doAnimate);
    static constexpr float kNextPulse = 1.06f, kNextPulseSeconds = 0.8f;
    void ShowBackButton(const std::string& scene);
    void HideBackButton();
    void NextClicked();
    void BackClicked();

    // --- the gear menu
    void SettingsClicked();
    void HomeClicked();
    void RestartClicked();
    void CamerClicked();
    void RateClicked();
    void FBLikeClicked();
    void MusicClicked();
    void SoundClicked();
    void ActiveSettingsButton();
    void HideButton(dul::GameObject* btn);

private:
    void PlayButtonSound();
    void MirrorNextButton();
    void PulseNextButton(dul::GameObject* n, const dul::TransformTween* pop);
    dul::Vec3 mirroredFrom_;  // the bar's world position when the next button was last placed
    dul::Routine EnableClick(float seconds);

    int crossSubscription_ = 0;  // ActiveSettingsButton on the snapshot's cross, once
    bool clickLocked_ = false;   // EnableClick is waiting
    dul::Tween pulse_;           // the next button's, while it waits
};

}  // namespace dulcino
