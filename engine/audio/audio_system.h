#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace dul {

class Engine;
class AudioSource;
class SimulatedAudioBackend;

// The engine's audio: the backend that sounds (a device, a recorder, or none: silent), the global
// pause and the master mute. One per engine, made on first use, gone with the engine. After the
// frame's updates and tweens it hands changed source volumes and loop flags to the backend, so a
// fade that writes `volume` every step is heard at once.
//
// Ducking: while any one-shot sounds, the own clips of sources marked `duck` (the music) dip by
// kDuckDb, going down over kDuckAttack and back over kDuckRelease seconds after the last one-shot
// ends, on an S-curve. The dip runs on the sounds' clock: it holds through the global pause, as the
// one-shots do.
class AudioSystem {
public:
    static AudioSystem& Of(Engine& e);
    static AudioSystem* Find(const Engine& e);  // null when none was made
    explicit AudioSystem(Engine& e);
    ~AudioSystem();

    // Not owned; must outlive its use. Null: silent (channels still run on the game's real-time
    // clock, so `isPlaying` and `time` behave). Sources playing on the old backend go quiet.
    void SetBackend(AudioBackend* b);
    AudioBackend& backend() { return *current_; }
    bool hasBackend() const { return installed_ != nullptr; }

    // The global pause (while a dialog is up): every source and one-shot holds where it is.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void SetMuted(bool muted);
    bool muted() const { return muted_; }

    static constexpr double kDuckDb = -6.0;
    static constexpr double kDuckAttack = 0.05;
    static constexpr double kDuckRelease = 0.3;
    // A one-shot of `seconds` starts now (called by AudioSource).
    void NoteOneShot(double seconds);
    // The gain that ducked sources play at now: 1, or down to kDuckDb under one-shots.
    float duckGain() const { return duckGain_; }

    // Sources that hold a channel.
    void Add(AudioSource* s);
    void Remove(AudioSource* s);
    void Sync();

private:
    Engine& engine_;
    AudioBackend* installed_ = nullptr;
    std::unique_ptr<SimulatedAudioBackend> silent_;
    AudioBackend* current_ = nullptr;
    std::vector<AudioSource*> sources_;
    bool paused_ = false;
    bool muted_ = false;

    // The sounds' clock: unscaled seconds, stopped during the global pause.
    void AdvanceClock();
    double SoundNow() const;
    double soundTime_ = 0;
    double lastNow_ = 0;
    double effectsUntil_ = 0;  // when the last one-shot known to sound ends
    double duck_ = 0;          // 0 .. 1 along the dip
    float duckGain_ = 1;
};

// The global switches of the current engine's audio, for game code.
struct AudioListener {
    static bool pause();
    static void SetPause(bool paused);
    static bool mute();
    static void SetMute(bool muted);
};

}  // namespace dul
