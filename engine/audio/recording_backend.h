#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_backend.h"

namespace dul {

class Engine;

// Channels kept on a clock without making a sound: what runs when no device is installed, so
// that `isPlaying` and `time` still mean what they mean on the desktop. Clips run for their
// length (from the file's header); a clip of unknown length runs out at once unless it loops.
class SimulatedAudioBackend : public AudioBackend {
public:
    // `clock`: seconds of real (unscaled) time, the clock sounds run on.
    explicit SimulatedAudioBackend(std::function<double()> clock);
    // On the engine's unscaled clock.
    explicit SimulatedAudioBackend(const Engine& e);

    int OpenChannel() override;
    void CloseChannel(int ch) override;
    void PlayOneShot(int ch, const AudioClip& clip, float volume) override;
    void StopOneShots(int ch) override;
    void Play(int ch, const AudioClip& clip, bool loop, float volume) override;
    void Pause(int ch) override;
    void Resume(int ch) override;
    void Stop(int ch) override;
    void SetVolume(int ch, float volume) override;
    void SetLoop(int ch, bool loop) override;
    bool IsPlaying(int ch) const override;
    double Time(int ch) const override;
    void SetPaused(bool paused) override;
    void SetMuted(bool muted) override { muted_ = muted; }

    // --- what tests look at
    int SoundingOneShots(int ch) const;  // started and not yet run out (paused ones count)
    std::string ClipOf(int ch) const;    // name of the own clip, "" when none has played
    float VolumeOf(int ch) const;        // of the own clip
    bool LoopOf(int ch) const;
    bool paused() const { return paused_; }
    bool muted() const { return muted_; }
    int openChannels() const;

protected:
    struct Voice {
        std::string clip;
        double length = 0;
        float volume = 1;
        bool loop = false;
        PlayClock clock;
    };
    struct Channel {
        bool open = false;
        bool started = false;     // own clip started and not stopped
        bool selfPaused = false;  // by Pause(ch)
        Voice own;
        std::vector<Voice> shots;
    };
    double Now() const { return clock_(); }
    bool Valid(int ch) const { return ch >= 0 && ch < int(channels_.size()) && channels_[ch].open; }
    bool Ended(const Voice& v) const { return !v.loop && v.clock.Elapsed(Now()) >= v.length; }

    std::function<double()> clock_;
    std::vector<Channel> channels_;
    bool paused_ = false;
    bool muted_ = false;
};

// The simulated channels plus a record of every play that reached the device, in order.
class RecordingAudioBackend : public SimulatedAudioBackend {
public:
    using SimulatedAudioBackend::SimulatedAudioBackend;

    struct Played {
        std::string clip;  // the clip's name
        bool oneShot = false;
        bool loop = false;
        double time = 0;   // on the backend's clock
        float volume = 1;
        int channel = -1;
    };
    std::vector<Played> played;

    void PlayOneShot(int ch, const AudioClip& clip, float volume) override;
    void Play(int ch, const AudioClip& clip, bool loop, float volume) override;
};

}  // namespace dul
