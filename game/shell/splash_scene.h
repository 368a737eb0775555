#pragma once
#include "engine/anim/animation.h"
#include "engine/core/component.h"
#include "game/shell/sfx.h"

namespace dulcino {

// The first code of the game: run-wide settings, the logo's entry with three bounces and three
// blinks, then the main menu, opened directly.
class SplashScene : public dul::Component {
public:
    dul::Ref<dul::Animation> logo;
    dul::Ref<dul::Animation> logoShadow;
    dul::Ref<dul::GameObject> eyes;
    dul::AudioClipPtr bounceSound;
    dul::AudioClipPtr blinkSound;
    Sfx* sfx = nullptr;
    int blinkCount = 0;

    void Awake() override;
    void Start() override;
    void StopAnimation();
    void ReplaceScene();

private:
    dul::Routine PlayBounceSound();
    dul::Routine BlinkEyes(double delay);
    void Play(const dul::AudioClipPtr& clip);
};

}  // namespace dulcino
