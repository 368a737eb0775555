/*
 * Plays the game's effects through a single AudioSource that Bind finds or adds. Each play call
 * checks the preference and its clip first and is silently dropped if either fails. Pause, resume,
 * stop and fade skip the preference, so they still work on a sound that began before the switch
 * was turned off.
 */
#include "game/shell/sfx.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/tween/tween.h"

namespace dulcino {
using namespace dul;

// A missing key reads as 0, so effects are on until the player turns them off.
bool Sfx::EffectsOn() { return PlayerPrefs().GetInt("Sfx", 0) == 0; }

Sfx* Sfx::Find() {
    GameObject* g = Engine::Current().Find("Sfx");
    return g ? g->GetComponent<Sfx>() : nullptr;
}

// Bound at creation as well as at scene start: other components call the service from their own
// scene start, which may run before this one's.
void Sfx::Awake() { Bind(); }
void Sfx::Start() { Bind(); }

// Can run repeatedly: the call from Start finds the channel that Awake's call added, so no second
// one is made.
void Sfx::Bind() {
    audioSource = gameObject()->GetComponent<AudioSource>();
    if (!audioSource) audioSource = gameObject()->AddComponent<AudioSource>();
}

void Sfx::PlayButtonSound() {
    if (EffectsOn() && audioSource && buttonSound) audioSource->PlayOneShot(buttonSound);
}

void Sfx::PlayButtonSound(const std::string&) { PlayButtonSound(); }

void Sfx::PlaySoundEffect(const AudioClipPtr& clip) {
    if (EffectsOn() && audioSource && clip) audioSource->PlayOneShot(clip);
}

// Write the delay as a float: a plain 1 or 0.5 converts equally well to the bool overload and does
// not compile.
void Sfx::PlaySoundEffect(const AudioClipPtr& clip, float delay) {
    // Decided now: a switch turned on or off during the delay does not change this play.
    if (!EffectsOn() || !clip) return;
    Ref<Sfx> self(this);
    Tweens::DelayedCall(delay, [self, clip] {
        if (Sfx* s = self.get(); s && s->audioSource) s->audioSource->PlayOneShot(clip);
    }, gameObject());
}

// With loop false this does nothing; it is not a one-shot. A started loop replaces the channel's
// clip and keeps the loop flag set.
void Sfx::PlaySoundEffect(const AudioClipPtr& clip, bool loop) {
    if (!EffectsOn() || !loop || !audioSource || !clip) return;
    audioSource->loop = true;
    audioSource->clip = clip;
    audioSource->Play();
}

void Sfx::PlaySoundEffect(const std::string&, const AudioClipPtr& clip) { PlaySoundEffect(clip); }

void Sfx::PauseSoundEffect() {
    if (audioSource) audioSource->Pause();
}
void Sfx::ResumeSoundEffect() {
    if (audioSource) audioSource->UnPause();
}
void Sfx::StopSoundEffect() {
    if (audioSource) audioSource->Stop();
}

// The volume returns to 1 at the end because later sounds use the same channel and would otherwise
// be silent.
void Sfx::FadeOutSoundEffect() {
    Ref<Sfx> self(this);
    Tweens::Value(1.f, 0.f, 0.15f, [self](float v) {
        if (Sfx* s = self.get(); s && s->audioSource) s->audioSource->volume = v;
    }, gameObject())
        .OnComplete([self] {
            if (Sfx* s = self.get(); s && s->audioSource) s->audioSource->volume = 1;
        });
}

DUL_REGISTER(Sfx) {
    t.order(-100)
        .field("buttonSound", &Sfx::buttonSound)
        .method("PlayButtonSound", static_cast<void (Sfx::*)()>(&Sfx::PlayButtonSound))
        .method("PlayButtonSoundFor", static_cast<void (Sfx::*)(const std::string&)>(&Sfx::PlayButtonSound))
        .method("PauseSoundEffect", &Sfx::PauseSoundEffect)
        .method("ResumeSoundEffect", &Sfx::ResumeSoundEffect)
        .method("StopSoundEffect", &Sfx::StopSoundEffect)
        .method("FadeOutSoundEffect", &Sfx::FadeOutSoundEffect);
}

}  // namespace dulcino
