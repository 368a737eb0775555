#pragma once
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace dulcino {

// The sound service on the object named "Sfx": one-shots, delayed one-shots and one looping
// effect on the object's own audio channel. "Sfx" is read at every call, so a switch takes
// effect at once; a non-zero value is off.
class Sfx : public dul::Component {
public:
    dul::AudioClipPtr buttonSound;
    dul::AudioSource* audioSource = nullptr;

    void Awake() override;
    void Start() override;

    void PlayButtonSound();
    void PlayButtonSound(const std::string& logEvent);
    void PlaySoundEffect(const dul::AudioClipPtr& clip);
    void PlaySoundEffect(const dul::AudioClipPtr& clip, float delay);
    void PlaySoundEffect(const dul::AudioClipPtr& clip, bool loop);
    void PlaySoundEffect(const std::string& logEvent, const dul::AudioClipPtr& clip);
    void PauseSoundEffect();
    void ResumeSoundEffect();
    void StopSoundEffect();
    void FadeOutSoundEffect();

    static bool EffectsOn();
    // The service of the scene: the Sfx on the object named "Sfx", or null.
    static Sfx* Find();

private:
    void Bind();
};

}  // namespace dulcino
