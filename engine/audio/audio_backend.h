#pragma once
#include "engine/core/resources.h"

namespace dul {

// What the engine asks of a sound device. Each audio source owns one channel, which plays the
// source's own clip (once or looping; paused, resumed, stopped, its volume changed while it plays)
// and any number of overlapping one-shots, each keeping the volume it started with.
//
// The global pause holds every channel and every one-shot where it is; resuming goes on from
// there. Sounds started while paused wait for the resume. A channel paused by Pause(ch) stays
// paused through a global pause and resume. Master mute keeps everything running, unheard.
//
// Volumes are 0..1. A backend only sounds: the engine side traces every play, so the desktop,
// the headless runs and the tests tell the same story.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A new channel, or -1 when none can be had (its plays are then silent).
    virtual int OpenChannel() = 0;
    // Stops everything on the channel (own clip and one-shots) and frees it.
    virtual void CloseChannel(int ch) = 0;

    virtual void PlayOneShot(int ch, const AudioClip& clip, float volume) = 0;
    virtual void StopOneShots(int ch) = 0;

    // The channel's own clip, from its start; replaces whatever the channel played before.
    virtual void Play(int ch, const AudioClip& clip, bool loop, float volume) = 0;
    virtual void Pause(int ch) = 0;
    virtual void Resume(int ch) = 0;
    virtual void Stop(int ch) = 0;
    virtual void SetVolume(int ch, float volume) = 0;  // the own clip's; one-shots keep theirs
    // May take effect only at the next Play (the mixer cannot change a running loop).
    virtual void SetLoop(int ch, bool loop) = 0;
    // The own clip has started and has neither been stopped, paused by Pause(ch) nor run out.
    // The global pause leaves it true.
    virtual bool IsPlaying(int ch) const = 0;
    // Seconds into the own clip (wrapping when it loops) while it plays or is paused; else 0.
    virtual double Time(int ch) const = 0;

    virtual void SetPaused(bool paused) = 0;  // the global pause
    virtual void SetMuted(bool muted) = 0;    // master mute
};

// Play position of a sound that runs, holds and runs again, on an outside clock in seconds.
struct PlayClock {
    double held = 0;   // seconds played before `since`
    double since = 0;  // when the current running stretch began
    bool running = false;

    void Start(double now, bool run) {
        held = 0;
        since = now;
        running = run;
    }
    void Hold(double now) {
        if (!running) return;
        held += now - since;
        running = false;
    }
    void Run(double now) {
        if (running) return;
        since = now;
        running = true;
    }
    double Elapsed(double now) const { return held + (running ? now - since : 0); }
};

}  // namespace dul
