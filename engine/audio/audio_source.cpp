/*
 * Turns calls on a sound source into calls on the backend of the AudioSystem it belongs to.
 * Channel() binds the source to that system on first use and opens its channel; until then
 * Backend() is null, which is why callers test it. state_ holds what was last asked for, while
 * only the backend knows whether a clip has run out, so isPlaying() consults both. Later changes
 * of volume and loop travel through SyncToBackend, which compares them with the values last sent.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"

namespace dul {

DUL_REGISTER(AudioSource) {
    t.field("clip", &AudioSource::clip)
        .field("loop", &AudioSource::loop)
        .field("volume", &AudioSource::volume)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("duck", &AudioSource::duck)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause)
        // From UI bindings: the argument is a sound path.
        .method("PlayOneShot", std::function<void(AudioSource&, const Value&)>([](AudioSource& s, const Value& v) {
                    s.PlayOneShot(Resources::LoadClip(v.AsString()));
                }));
}

AudioSource::~AudioSource() { Release(); }

AudioBackend* AudioSource::Backend() const { return system_ ? &system_->backend() : nullptr; }

float AudioSource::OwnVolume() const {
    // The dip multiplies the clamped volume, so a muted source stays at 0.
    float v = Effective(volume);
    return duck && system_ ? v * system_->duckGain() : v;
}

int AudioSource::Channel() {
    // Bound on first use: a source added while its scene loads may never see Awake.
    if (!system_) {
        if (!Engine::HasCurrent()) return -1;
        system_ = &AudioSystem::Of(Engine::Current());
        system_->Add(this);
    }
    if (channel_ < 0) {
        channel_ = system_->backend().OpenChannel();
        // No real volume is negative, so the next sync is sure to send one to the new channel. A
        // failed open leaves channel_ at -1 and is tried again at the next call.
        sentVolume_ = -1;
    }
    return channel_;
}

bool AudioSource::CanPlay(const char* what, const AudioClip* c) {
    std::string where = gameObject() ? gameObject()->Path() : std::string("?");
    // The clip is tested first because the message for a disabled source uses its name.
    if (!c) {
        LogOnce(LogLevel::Warning, "audio:noclip:" + where,
                Format("AudioSource on \"%s\": %s without a clip; nothing sounds", where.c_str(), what));
        return false;
    }
    if (!isActiveAndEnabled()) {
        LogOnce(LogLevel::Warning, "audio:disabled:" + where,
                Format("AudioSource on \"%s\" is disabled or inactive: %s of \"%s\" stays silent", where.c_str(), what,
                       c->name.c_str()));
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("Play", clip.get())) return;
    int ch = Channel();
    AudioBackend* b = Backend();
    // A paused clip still counts as sounding. One that ran out leaves state_ at Playing, so the
    // backend is asked, and no stop is traced for it.
    bool sounding = state_ == State::Paused || (state_ == State::Playing && ch >= 0 && b && b->IsPlaying(ch));
    if (sounding && playing_ && playing_ != clip) Trace("sound", playing_->name + " stop");
    Trace("sound", loop ? clip->name + " loop" : clip->name);
    playing_ = clip;
    state_ = State::Playing;
    sentLoop_ = loop;
    // Remembering what Play is given keeps the next sync from sending it again.
    sentVolume_ = OwnVolume();
    if (ch < 0 || !b) return;
    // A missing clip plays as silence (it was reported when it loaded).
    if (clip->missing) b->Stop(ch);
    else b->Play(ch, *clip, loop, sentVolume_);
}

void AudioSource::Stop() {
    if (state_ == State::Stopped) return;
    // Has to be read before state_ changes, since isPlaying() depends on it.
    bool sounding = state_ == State::Paused || isPlaying();
    state_ = State::Stopped;
    if (sounding && playing_) Trace("sound", playing_->name + " stop");
    if (channel_ >= 0 && Backend()) Backend()->Stop(channel_);
}

void AudioSource::Pause() {
    // Passing this test also proves that the channel and the backend exist, so they are used below
    // without checks.
    if (!isPlaying()) return;
    state_ = State::Paused;
    Trace("sound", playing_->name + " pause");
    Backend()->Pause(channel_);
}

void AudioSource::UnPause() {
    if (state_ != State::Paused) return;
    state_ = State::Playing;
    if (playing_) Trace("sound", playing_->name + " resume");
    if (channel_ >= 0 && Backend()) Backend()->Resume(channel_);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (!CanPlay("PlayOneShot", oneShot.get())) return;
    Trace("sound", oneShot->name);
    if (oneShot->missing) return;
    // Channel() may be what binds system_, so it has to run before the test below; otherwise a
    // source's first one-shot would cause no dip.
    int ch = Channel();
    // The product is clamped, not the factors: volume 0.8 with scale 2 plays at 1.
    float v = Effective(volume * volumeScale);
    // A sound nobody hears dips nothing; nor does a ducked source's own one-shot.
    if (system_ && v > 0 && !duck) system_->NoteOneShot(oneShot->length);
    if (ch >= 0 && Backend()) Backend()->PlayOneShot(ch, *oneShot, v);
}

bool AudioSource::isPlaying() const {
    return state_ == State::Playing && channel_ >= 0 && Backend() && Backend()->IsPlaying(channel_);
}

double AudioSource::time() const {
    if (state_ == State::Stopped || channel_ < 0 || !Backend()) return 0;
    return Backend()->Time(channel_);
}

void AudioSource::OnEnable() {
    // Testing the clip here keeps a source without one from logging a warning each time it is
    // enabled.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
    // Stop() ends only the own clip, so the one-shots are stopped separately.
    if (channel_ >= 0 && Backend()) Backend()->StopOneShots(channel_);
}

void AudioSource::OnDestroy() { Release(); }

void AudioSource::SyncToBackend() {
    if (channel_ < 0 || !Backend()) return;
    float v = OwnVolume();
    if (v != sentVolume_) {
        sentVolume_ = v;
        Backend()->SetVolume(channel_, v);
    }
    if (loop != sentLoop_) {
        sentLoop_ = loop;
        Backend()->SetLoop(channel_, loop);
    }
}

// system_ is kept, so the next Channel() call opens a channel on whichever backend is current by
// then. The clip does not restart by itself.
void AudioSource::DropChannel() {
    if (channel_ >= 0 && Backend()) Backend()->CloseChannel(channel_);
    channel_ = -1;
    state_ = State::Stopped;
}

void AudioSource::Release() {
    // Both OnDestroy and the destructor come here; the second call finds system_ null and does
    // nothing.
    if (!system_) return;
    // A looping clip ends with its source, also when the source never woke.
    Stop();
    if (channel_ >= 0) system_->backend().CloseChannel(channel_);
    channel_ = -1;
    system_->Remove(this);
    // Cleared last, because Stop() and the close above reach the backend through it.
    system_ = nullptr;
}

}  // namespace dul
