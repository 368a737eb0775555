/*
 * Keeps sound channels as bookkeeping on a clock, so that play state and position can be answered
 * without a device. Each channel has one own clip and a list of overlapping one-shots; whether a
 * voice has ended is worked out from its clock and length when asked, and nothing ticks. A
 * channel's own pause and the global pause are kept apart, and the own clip's clock runs again
 * only when neither holds it. The recording variant notes a play, then passes it on to the
 * simulated one.
 */
#include "engine/audio/recording_backend.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace dul {

SimulatedAudioBackend::SimulatedAudioBackend(std::function<double()> clock) : clock_(std::move(clock)) {}

// Holds the engine by reference and reads its clock at each query, so the engine must outlive this
// backend.
SimulatedAudioBackend::SimulatedAudioBackend(const Engine& e)
    : clock_([&e] { return const_cast<Engine&>(e).time().unscaledTime; }) {}

// Reuses the lowest closed slot before growing the list. Slots are never erased, so the index of
// an open channel stays valid as its handle.
int SimulatedAudioBackend::OpenChannel() {
    for (size_t i = 0; i < channels_.size(); ++i)
        if (!channels_[i].open) {
            channels_[i] = Channel{};
            channels_[i].open = true;
            return int(i);
        }
    channels_.emplace_back();
    channels_.back().open = true;
    return int(channels_.size() - 1);
}

void SimulatedAudioBackend::CloseChannel(int ch) {
    if (!Valid(ch)) return;
    channels_[ch] = Channel{};
}

// A one-shot leaves the channel's own clip alone. Its `loop` stays false, so it ends once its
// length has passed.
void SimulatedAudioBackend::PlayOneShot(int ch, const AudioClip& clip, float volume) {
    if (!Valid(ch)) return;
    auto& shots = channels_[ch].shots;
    // Finished one-shots make room; the list stays as long as the most that ever overlapped.
    std::erase_if(shots, [this](const Voice& v) { return Ended(v); });
    Voice v;
    v.clip = clip.name;
    v.length = clip.length;
    v.volume = volume;
    v.clock.Start(Now(), !paused_);
    shots.push_back(std::move(v));
}

void SimulatedAudioBackend::StopOneShots(int ch) {
    if (Valid(ch)) channels_[ch].shots.clear();
}

void SimulatedAudioBackend::Play(int ch, const AudioClip& clip, bool loop, float volume) {
    if (!Valid(ch)) return;
    Channel& c = channels_[ch];
    c.started = true;
    c.selfPaused = false;
    c.own.clip = clip.name;
    c.own.length = clip.length;
    c.own.loop = loop;
    c.own.volume = volume;
    c.own.clock.Start(Now(), !paused_);
}

// Holds the own clip only; one-shots on the channel run on.
void SimulatedAudioBackend::Pause(int ch) {
    if (!Valid(ch) || !channels_[ch].started) return;
    channels_[ch].selfPaused = true;
    channels_[ch].own.clock.Hold(Now());
}

void SimulatedAudioBackend::Resume(int ch) {
    if (!Valid(ch) || !channels_[ch].selfPaused) return;
    channels_[ch].selfPaused = false;
    // Under the global pause only the flag is cleared; SetPaused(false) then runs the clock.
    if (!paused_) channels_[ch].own.clock.Run(Now());
}

void SimulatedAudioBackend::Stop(int ch) {
    if (!Valid(ch)) return;
    channels_[ch].started = false;
    channels_[ch].selfPaused = false;
}

void SimulatedAudioBackend::SetVolume(int ch, float volume) {
    if (Valid(ch)) channels_[ch].own.volume = volume;
}

void SimulatedAudioBackend::SetLoop(int ch, bool loop) {
    if (!Valid(ch)) return;
    Voice& v = channels_[ch].own;
    if (v.loop == loop) return;
    // A loop that stops looping finishes the round it is in.
    if (!loop && channels_[ch].started && v.length > 0) {
        // Without this, a clip 2 s long that has looped for 5 s would count as ended at once. Two
        // whole rounds (4 s) come off, which leaves it 1 s into its last round.
        double e = v.clock.Elapsed(Now());
        double rounds = std::floor(e / v.length);
        v.clock.held -= rounds * v.length;
    }
    v.loop = loop;
}

bool SimulatedAudioBackend::IsPlaying(int ch) const {
    if (!Valid(ch)) return false;
    const Channel& c = channels_[ch];
    return c.started && !c.selfPaused && !Ended(c.own);
}

double SimulatedAudioBackend::Time(int ch) const {
    if (!Valid(ch)) return 0;
    const Channel& c = channels_[ch];
    if (!c.started || (!c.selfPaused && Ended(c.own))) return 0;
    double e = c.own.clock.Elapsed(Now());
    // An unknown length is 0, and fmod by 0 would give NaN.
    if (c.own.length <= 0) return 0;
    return c.own.loop ? std::fmod(e, c.own.length) : std::min(e, c.own.length);
}

void SimulatedAudioBackend::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    // One reading serves every channel, so they all hold or run from the same moment.
    double now = Now();
    for (auto& c : channels_) {
        if (!c.open) continue;
        if (paused) {
            c.own.clock.Hold(now);
            for (auto& s : c.shots) s.clock.Hold(now);
        } else {
            // A clip paused by Pause(ch) stays held when the global pause ends.
            if (c.started && !c.selfPaused) c.own.clock.Run(now);
            for (auto& s : c.shots) s.clock.Run(now);
        }
    }
}

int SimulatedAudioBackend::SoundingOneShots(int ch) const {
    if (!Valid(ch)) return 0;
    int n = 0;
    for (auto& s : channels_[ch].shots) n += !Ended(s);
    return n;
}

std::string SimulatedAudioBackend::ClipOf(int ch) const { return Valid(ch) ? channels_[ch].own.clip : std::string(); }
float SimulatedAudioBackend::VolumeOf(int ch) const { return Valid(ch) ? channels_[ch].own.volume : 0.f; }
bool SimulatedAudioBackend::LoopOf(int ch) const { return Valid(ch) && channels_[ch].own.loop; }

int SimulatedAudioBackend::openChannels() const {
    return int(std::count_if(channels_.begin(), channels_.end(), [](const Channel& c) { return c.open; }));
}

// ---- recording

void RecordingAudioBackend::PlayOneShot(int ch, const AudioClip& clip, float volume) {
    // Noted before the base class checks `ch`, so a play on a closed channel is listed although it
    // starts nothing.
    played.push_back({clip.name, true, false, Now(), volume, ch});
    SimulatedAudioBackend::PlayOneShot(ch, clip, volume);
}

void RecordingAudioBackend::Play(int ch, const AudioClip& clip, bool loop, float volume) {
    played.push_back({clip.name, false, loop, Now(), volume, ch});
    SimulatedAudioBackend::Play(ch, clip, loop, volume);
}

}  // namespace dul
