/*
 * Keeps the sources of one engine, the backend they play on and the gain that dips ducked sources
 * under one-shots. Of() creates the service when first needed and hooks Sync into PostUpdate,
 * where the sound clock advances, the dip moves and the sources are brought up to date, in that
 * order. The sound clock stands still during the global pause, so a dip waits along with the sound
 * that caused it.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/audio/audio_source.h"
#include "engine/audio/recording_backend.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace dul {
AudioSystem& AudioSystem::Of(Engine& e) {
    if (AudioSystem* s = e.FindService<AudioSystem>()) return *s;
    AudioSystem& sys = e.AddService<AudioSystem>(e);
    e.AddSystem(Phase::PostUpdate, [&sys] { sys.Sync(); });
    return sys;
}

AudioSystem* AudioSystem::Find(const Engine& e) { return e.FindService<AudioSystem>(); }

AudioSystem::AudioSystem(Engine& e) : engine_(e), silent_(std::make_unique<SimulatedAudioBackend>(e)) {
    current_ = silent_.get();
    lastNow_ = e.time().unscaledTime;
}

AudioSystem::~AudioSystem() {
    // Sources that outlive the engine's audio forget it; their channels close here.
    for (auto* s : sources_) {
        if (s->channel_ >= 0) current_->CloseChannel(s->channel_);
        s->channel_ = -1;
        // With this null, a later Release() on the source returns at once and does not touch the
        // destroyed system.
        s->system_ = nullptr;
        s->state_ = AudioSource::State::Stopped;
    }
    sources_.clear();
}

void AudioSystem::SetBackend(AudioBackend* b) {
    if (b == installed_) return;
    auto sources = sources_;
    // Must happen while current_ is still the old backend, because the channels are closed there.
    for (auto* s : sources) s->DropChannel();
    installed_ = b;
    current_ = b ? b : silent_.get();
    // The new backend has not heard of earlier pause and mute calls, so it is told both.
    current_->SetPaused(paused_);
    current_->SetMuted(muted_);
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    // Time up to now has to be counted under the old pause state before it flips.
    AdvanceClock();
    paused_ = paused;
    current_->SetPaused(paused);
    Trace("sound", paused ? "pause all" : "resume all");
}

void AudioSystem::SetMuted(bool muted) {
    muted_ = muted;
    current_->SetMuted(muted);
}

void AudioSystem::Add(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) == sources_.end()) sources_.push_back(s);
}

void AudioSystem::Remove(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::AdvanceClock() {
    double now = engine_.time().unscaledTime;
    if (!paused_) soundTime_ += now - lastNow_;
    // Moves on during a pause too, so the paused stretch is not added after the resume.
    lastNow_ = now;
}

double AudioSystem::SoundNow() const {
    return soundTime_ + (paused_ ? 0.0 : engine_.time().unscaledTime - lastNow_);
}

void AudioSystem::NoteOneShot(double seconds) {
    // The later end wins: after a 2 s sound at 10, a 0.5 s sound at 11 leaves the end at 12.
    effectsUntil_ = std::max(effectsUntil_, SoundNow() + std::max(seconds, 0.0));
}

void AudioSystem::Sync() {
    double before = soundTime_;
    AdvanceClock();
    double step = soundTime_ - before;
    if (soundTime_ < effectsUntil_) duck_ = std::min(1.0, duck_ + step / kDuckAttack);
    else duck_ = std::max(0.0, duck_ - step / kDuckRelease);
    // Eases the linear 0..1 position at both ends: 0.25 becomes about 0.16, and 0.5 stays 0.5.
    double s = duck_ * duck_ * (3.0 - 2.0 * duck_);
    duckGain_ = float(std::pow(10.0, kDuckDb * s / 20.0));
    for (size_t i = 0; i < sources_.size(); ++i) sources_[i]->SyncToBackend();
}

// ---- AudioListener

bool AudioListener::pause() {
    // Asking uses Find, so it creates no audio system; without one the answer is false.
    AudioSystem* s = AudioSystem::Find(Engine::Current());
    return s && s->paused();
}
// Setting uses Of, so a pause made before the first source exists is remembered.
void AudioListener::SetPause(bool paused) { AudioSystem::Of(Engine::Current()).SetPaused(paused); }
bool AudioListener::mute() {
    AudioSystem* s = AudioSystem::Find(Engine::Current());
    return s && s->muted();
}
void AudioListener::SetMute(bool muted) { AudioSystem::Of(Engine::Current()).SetMuted(muted); }

}  // namespace dul
