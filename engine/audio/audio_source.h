#pragma once
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/resources.h"

namespace dul {

// An audio channel on an object: its own clip (once or looping; paused, resumed, stopped, its
// volume changed while it plays) and any number of overlapping one-shots, which keep the volume
// the source had when they started. The global pause (AudioListener) holds all of it.
//
// Scene data: "clip" (sound path), "loop", "volume" (0..1), "playOnAwake" (play the clip each
// time the source is enabled; default false), "mute", "duck" (the own clip dips while any other
// source's one-shot sounds: for the music; see AudioSystem). Writing `clip`, `loop`, `volume` or
// `mute` directly is fine: volume, mute and loop reach a playing clip after the frame's tweens, and
// a new `clip` takes over at the next Play().
//
// Every play is traced as "sound" whether or not a device is there: a one-shot or a clip played
// once as its name, a looping clip as "NAME loop", and "NAME stop", "NAME pause", "NAME resume"
// for the own clip. A disabled source, or one without a clip, stays silent with one log line.
class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    float volume = 1;
    bool playOnAwake = false;
    bool mute = false;
    bool duck = false;

    ~AudioSource() override;

    // Starts `clip` from its beginning; a clip this source played before stops.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // Overlaps whatever plays; at `volume` × `volumeScale` as of now.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1);

    bool isPlaying() const;  // the own clip sounds (the global pause leaves this true)
    double time() const;     // seconds into the own clip while it plays or is paused

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Called by AudioSystem.
    void SyncToBackend();
    void DropChannel();  // the backend changed or went away

private:
    enum class State { Stopped, Playing, Paused };
    bool CanPlay(const char* what, const AudioClip* c);
    int Channel();
    AudioBackend* Backend() const;
    float Effective(float v) const { return mute ? 0.f : (v < 0 ? 0.f : v > 1 ? 1.f : v); }
    float OwnVolume() const;  // what the own clip plays at, with the dip
    void Release();

    AudioSystem* system_ = nullptr;
    int channel_ = -1;
    State state_ = State::Stopped;
    AudioClipPtr playing_;  // the clip handed to the backend
    float sentVolume_ = -1;
    bool sentLoop_ = false;

    friend class AudioSystem;
};

}  // namespace dul
