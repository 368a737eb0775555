#include "platform/sdl/audio_sdl.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include "engine/audio/audio_backend.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/gain_ramp.h"
#include "engine/core/log.h"

namespace dulsdl {
namespace {
using namespace dul;

// SDL_mixer is loaded with the sound device, on its thread, not at the game's start: with the
// codec libraries it brings (MIDI, MOD, FLAC, Opus, MP3, ...) it took 10 ms before main ran.
constexpr const char* kMixerLibrary = "libSDL2_mixer-2.0.so.0";
struct MixerCalls {
    decltype(&Mix_Init) Init;
    decltype(&Mix_Quit) Quit;
    decltype(&Mix_OpenAudio) OpenAudio;
    decltype(&Mix_CloseAudio) CloseAudio;
    decltype(&Mix_QuerySpec) QuerySpec;
    decltype(&Mix_AllocateChannels) AllocateChannels;
    decltype(&Mix_ReserveChannels) ReserveChannels;
    decltype(&Mix_GroupChannel) GroupChannel;
    decltype(&Mix_GroupChannels) GroupChannels;
    decltype(&Mix_GroupAvailable) GroupAvailable;
    decltype(&Mix_GroupOldest) GroupOldest;
    decltype(&Mix_HaltChannel) HaltChannel;
    decltype(&Mix_ExpireChannel) ExpireChannel;
    decltype(&Mix_Pause) Pause;
    decltype(&Mix_Resume) Resume;
    decltype(&Mix_Playing) Playing;
    decltype(&Mix_Volume) Volume;
    decltype(&Mix_MasterVolume) MasterVolume;
    decltype(&Mix_PlayChannelTimed) PlayChannelTimed;
    decltype(&Mix_RegisterEffect) RegisterEffect;
    decltype(&Mix_UnregisterAllEffects) UnregisterAllEffects;
    decltype(&Mix_LoadWAV_RW) LoadWAV_RW;
    decltype(&Mix_FreeChunk) FreeChunk;
};
MixerCalls mix{};
bool g_mixerLoaded = false;

// Loads SDL_mixer, once a process (it stays loaded); false with `why` when it cannot be had.
bool LoadMixer(std::string& why) {
    if (g_mixerLoaded) return true;
    void* lib = dlopen(kMixerLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* e = dlerror();
        why = e ? e : kMixerLibrary;
        return false;
    }
    std::string missing;
    auto find = [&](auto& call, const char* name) {
        call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(lib, name));
        if (!call) missing += std::string(missing.empty() ? "" : ", ") + name;
    };
    find(mix.Init, "Mix_Init");
    find(mix.Quit, "Mix_Quit");
    find(mix.OpenAudio, "Mix_OpenAudio");
    find(mix.CloseAudio, "Mix_CloseAudio");
    find(mix.QuerySpec, "Mix_QuerySpec");
    find(mix.AllocateChannels, "Mix_AllocateChannels");
    find(mix.ReserveChannels, "Mix_ReserveChannels");
    find(mix.GroupChannel, "Mix_GroupChannel");
    find(mix.GroupChannels, "Mix_GroupChannels");
    find(mix.GroupAvailable, "Mix_GroupAvailable");
    find(mix.GroupOldest, "Mix_GroupOldest");
    find(mix.HaltChannel, "Mix_HaltChannel");
    find(mix.ExpireChannel, "Mix_ExpireChannel");
    find(mix.Pause, "Mix_Pause");
    find(mix.Resume, "Mix_Resume");
    find(mix.Playing, "Mix_Playing");
    find(mix.Volume, "Mix_Volume");
    find(mix.MasterVolume, "Mix_MasterVolume");
    find(mix.PlayChannelTimed, "Mix_PlayChannelTimed");
    find(mix.RegisterEffect, "Mix_RegisterEffect");
    find(mix.UnregisterAllEffects, "Mix_UnregisterAllEffects");
    find(mix.LoadWAV_RW, "Mix_LoadWAV_RW");
    find(mix.FreeChunk, "Mix_FreeChunk");
    if (!missing.empty()) {
        why = std::string(kMixerLibrary) + " lacks " + missing;
        return false;
    }
    g_mixerLoaded = true;
    return true;
}

constexpr int kFrequency = 44100;
constexpr int kMixChannels = 32;
constexpr int kOwnChannels = 8;     // reserved, low end: the sources' own clips
constexpr int kGrowBy = 8;
constexpr int kMaxOwnChannels = 64;
constexpr int kShotGroup = 1;       // every other channel: one-shots
constexpr size_t kMaxPendingShots = 64;

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

int Level(float v) { return int(std::clamp(v, 0.f, 1.f) * MIX_MAX_VOLUME + 0.5f); }

// An own channel's volume, applied sample by sample on the audio thread so that the game's changes
// (a fade, the music's dip) glide instead of stepping at every mixer buffer. `target` is written by
// the game; `ramp` is touched only by the audio thread while the effect is registered.
struct Fader {
    GainRamp ramp;
    std::atomic<float> target{1.f};
    Uint16 format = AUDIO_S16SYS;
    int channels = 2;
};

void FadeEffect(int, void* stream, int len, void* udata) {
    auto* f = static_cast<Fader*>(udata);
    float target = f->target.load(std::memory_order_relaxed);
    if (f->format == AUDIO_S16SYS)
        f->ramp.Apply(static_cast<int16_t*>(stream), len / int(sizeof(int16_t) * f->channels), f->channels, target);
    else if (f->format == AUDIO_F32SYS)
        f->ramp.Apply(static_cast<float*>(stream), len / int(sizeof(float) * f->channels), f->channels, target);
}

void NoChunk(const AudioClip& clip) {
    LogOnce(LogLevel::Warning, "audio:nochunk:" + clip.path,
            Format("sound \"%s\" was loaded before the sound device opened; it stays silent", clip.path.c_str()));
}

// Mixer channels 0 .. reserved-1 are the sources' own channels (a source's channel id is its
// mixer channel); the rest form the one-shot group. The global pause is kept per channel so a
// clip paused on its own stays paused when the game resumes; sounds asked for while paused are
// held back and started at the resume instead of being started and paused, which could let a
// few milliseconds slip out.
class SdlAudioBackend final : public AudioBackend {
public:
    void Init(int total, int reserved) {
        total_ = total;
        reserved_ = reserved;
        own_.assign(reserved, Own{});
        shotOwner_.assign(total, -1);
        pendingShots_.clear();
        pendingShots_.reserve(kMaxPendingShots);
        paused_ = muted_ = false;
        int freq = 0, chans = 0;
        Uint16 fmt = 0;
        if (mix.QuerySpec(&freq, &fmt, &chans) && freq > 0 && chans > 0) {
            rate_ = freq;
            format_ = fmt;
            chans_ = chans;
        }
        fadeable_ = format_ == AUDIO_S16SYS || format_ == AUDIO_F32SYS;
        if (!fadeable_)
            LogWarning(Format("sound device format 0x%x: volume changes step instead of gliding", unsigned(format_)));
        AddFaders();
    }

    ~SdlAudioBackend() override {
        // The audio thread must be done with every fader before they go.
        mix.HaltChannel(-1);
        for (int ch = 0; ch < reserved_; ++ch) mix.UnregisterAllEffects(ch);
    }

    int OpenChannel() override {
        for (int i = 0; i < reserved_; ++i)
            if (!own_[i].open) {
                own_[i] = Own{};
                own_[i].open = true;
                return i;
            }
        if (!Grow()) {
            LogOnce(LogLevel::Warning, "audio:channels",
                    Format("more than %d audio sources at once; the rest stay silent", kMaxOwnChannels));
            return -1;
        }
        return OpenChannel();
    }

    void CloseChannel(int ch) override {
        if (!Valid(ch)) return;
        Stop(ch);
        StopOneShots(ch);
        own_[ch].open = false;
    }

    void PlayOneShot(int ch, const AudioClip& clip, float volume) override {
        if (!Valid(ch)) return;
        auto* chunk = static_cast<Mix_Chunk*>(clip.native);
        if (!chunk) return NoChunk(clip);
        if (paused_) {
            if (pendingShots_.size() < kMaxPendingShots) pendingShots_.push_back({chunk, volume, ch});
            return;
        }
        StartShot(chunk, volume, ch);
    }

    void StopOneShots(int ch) override {
        for (int m = reserved_; m < total_; ++m)
            if (shotOwner_[m] == ch) {
                mix.HaltChannel(m);
                shotOwner_[m] = -1;
            }
        std::erase_if(pendingShots_, [ch](const PendingShot& p) { return p.owner == ch; });
    }

    void Play(int ch, const AudioClip& clip, bool loop, float volume) override {
        if (!Valid(ch)) return;
        Own& o = own_[ch];
        mix.HaltChannel(ch);
        o.chunk = static_cast<Mix_Chunk*>(clip.native);
        o.length = clip.length;
        o.loop = loop;
        o.volume = volume;
        o.selfPaused = false;
        o.pending = false;
        o.started = o.chunk != nullptr;
        if (!o.chunk) return NoChunk(clip);
        o.clock.Start(Now(), !paused_);
        if (paused_) o.pending = true;
        else StartOwn(ch);
    }

    void Pause(int ch) override {
        if (!Valid(ch) || !own_[ch].started || own_[ch].selfPaused) return;
        Own& o = own_[ch];
        o.selfPaused = true;
        o.clock.Hold(Now());
        if (!o.pending) mix.Pause(ch);
    }

    void Resume(int ch) override {
        if (!Valid(ch) || !own_[ch].selfPaused) return;
        Own& o = own_[ch];
        o.selfPaused = false;
        if (paused_) return;  // the global resume starts it
        o.clock.Run(Now());
        if (o.pending) StartOwn(ch);
        else mix.Resume(ch);
    }

    void Stop(int ch) override {
        if (!Valid(ch)) return;
        mix.HaltChannel(ch);
        Own& o = own_[ch];
        o.started = o.pending = o.selfPaused = false;
    }

    void SetVolume(int ch, float volume) override {
        if (!Valid(ch)) return;
        Own& o = own_[ch];
        o.volume = volume;
        if (o.faded) faders_[ch]->target.store(std::clamp(volume, 0.f, 1.f), std::memory_order_relaxed);
        else mix.Volume(ch, Level(volume));
    }

    void SetLoop(int ch, bool loop) override {
        if (!Valid(ch)) return;
        Own& o = own_[ch];
        if (o.loop == loop) return;
        if (!loop && o.started && o.length > 0) {
            // The mixer cannot stop a loop from looping: let it run out at the end of this round.
            double e = o.clock.Elapsed(Now());
            double rounds = std::floor(e / o.length);
            o.clock.held -= rounds * o.length;
            if (!o.pending) mix.ExpireChannel(ch, std::max(1, int((o.length - (e - rounds * o.length)) * 1000)));
            o.loop = false;
        } else if (!o.started || o.pending) {
            o.loop = loop;
        }
        // A clip playing once keeps doing so; looping starts with the next Play.
    }

    bool IsPlaying(int ch) const override {
        if (!Valid(ch)) return false;
        const Own& o = own_[ch];
        return o.started && !o.selfPaused && (o.pending || mix.Playing(ch));
    }

    double Time(int ch) const override {
        if (!Valid(ch)) return 0;
        const Own& o = own_[ch];
        if (!o.started || (!o.selfPaused && !IsPlaying(ch)) || o.length <= 0) return 0;
        double e = o.clock.Elapsed(Now());
        return o.loop ? std::fmod(e, o.length) : std::min(e, o.length);
    }

    void SetPaused(bool paused) override {
        if (paused == paused_) return;
        paused_ = paused;
        double now = Now();
        if (paused) {
            for (auto& o : own_)
                if (o.started && !o.selfPaused) o.clock.Hold(now);
            mix.Pause(-1);
            return;
        }
        for (int m = 0; m < total_; ++m) {
            if (m < reserved_ && own_[m].selfPaused) continue;
            mix.Resume(m);
        }
        for (int ch = 0; ch < reserved_; ++ch) {
            Own& o = own_[ch];
            if (!o.open || !o.started || o.selfPaused) continue;
            o.clock.Run(now);
            if (o.pending) StartOwn(ch);
        }
        for (auto& p : pendingShots_) StartShot(p.chunk, p.volume, p.owner);
        pendingShots_.clear();
    }

    void SetMuted(bool muted) override {
        muted_ = muted;
        mix.MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
    }

    // A chunk is about to be freed: nothing may hold on to it.
    void Forget(Mix_Chunk* chunk) {
        std::erase_if(pendingShots_, [chunk](const PendingShot& p) { return p.chunk == chunk; });
        for (int ch = 0; ch < reserved_; ++ch)
            if (own_[ch].chunk == chunk) {
                Stop(ch);
                own_[ch].chunk = nullptr;
            }
    }

private:
    struct Own {
        bool open = false;
        bool started = false;     // own clip started and not stopped
        bool selfPaused = false;  // by Pause(ch)
        bool pending = false;     // asked for during the global pause: starts at the resume
        bool loop = false;
        bool faded = false;       // its volume goes through its fader (else through Mix_Volume)
        float volume = 1;
        double length = 0;
        Mix_Chunk* chunk = nullptr;
        PlayClock clock;
    };
    struct PendingShot {
        Mix_Chunk* chunk;
        float volume;
        int owner;
    };

    bool Valid(int ch) const { return ch >= 0 && ch < reserved_ && own_[ch].open; }

    void StartOwn(int ch) {
        Own& o = own_[ch];
        o.pending = false;
        // The fader starts at the volume, not gliding from the last clip's. A halted channel's
        // effects are gone already; this clears one left by a play that failed.
        mix.HaltChannel(ch);
        mix.UnregisterAllEffects(ch);
        Fader& f = *faders_[ch];
        float v = std::clamp(o.volume, 0.f, 1.f);
        f.target.store(v, std::memory_order_relaxed);
        f.ramp.Reset(v);
        o.faded = fadeable_ && mix.RegisterEffect(ch, FadeEffect, nullptr, &f) != 0;
        mix.Volume(ch, o.faded ? MIX_MAX_VOLUME : Level(o.volume));
        if (mix.PlayChannelTimed(ch, o.chunk, o.loop ? -1 : 0, -1) < 0) {
            o.started = false;
            LogOnce(LogLevel::Warning, "audio:play", Format("the mixer would not play a sound: %s", SDL_GetError()));
        }
    }

    void StartShot(Mix_Chunk* chunk, float volume, int owner) {
        int m = mix.GroupAvailable(kShotGroup);
        if (m < 0) m = mix.GroupOldest(kShotGroup);  // all busy: the oldest one-shot gives way
        if (m < 0) return;
        mix.HaltChannel(m);
        mix.Volume(m, Level(volume));
        if (mix.PlayChannelTimed(m, chunk, 0, -1) >= 0) shotOwner_[m] = owner;
    }

    // More own channels: the lowest one-shot channels join the reserved block, and as many new
    // one-shot channels are added at the top.
    bool Grow() {
        if (reserved_ + kGrowBy > kMaxOwnChannels) return false;
        int total = mix.AllocateChannels(total_ + kGrowBy);
        if (total < total_ + kGrowBy) return false;
        for (int m = reserved_; m < reserved_ + kGrowBy; ++m) {
            mix.HaltChannel(m);
            mix.GroupChannel(m, -1);
        }
        reserved_ += kGrowBy;
        total_ = total;
        mix.ReserveChannels(reserved_);
        mix.GroupChannels(reserved_, total_ - 1, kShotGroup);
        own_.resize(reserved_);
        AddFaders();
        shotOwner_.assign(total_, -1);
        if (paused_) mix.Pause(-1);
        return true;
    }

    // One per own channel, kept where it is for as long as the device is open.
    void AddFaders() {
        while (int(faders_.size()) < reserved_) {
            auto f = std::make_unique<Fader>();
            f->ramp.SetRate(rate_);
            f->format = format_;
            f->channels = chans_;
            faders_.push_back(std::move(f));
        }
    }

    std::vector<Own> own_;
    std::vector<std::unique_ptr<Fader>> faders_;
    int rate_ = kFrequency, chans_ = 2;
    Uint16 format_ = AUDIO_S16SYS;
    bool fadeable_ = true;
    std::vector<int> shotOwner_;  // per mixer channel: the own channel whose one-shot it plays
    std::vector<PendingShot> pendingShots_;
    int total_ = 0, reserved_ = 0;
    bool paused_ = false, muted_ = false;
};

SdlAudioBackend* g_backend = nullptr;

class SdlAudioLoader final : public AudioLoader {
public:
    void Load(AudioClip& clip, const std::string& file) override {
        Mix_Chunk* c = mix.LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1);
        if (!c) {
            LogOnce(LogLevel::Warning, "clip:" + clip.path,
                    Format("cannot read sound %s (%s); it stays silent", file.c_str(), SDL_GetError()));
            clip.missing = true;
            return;
        }
        clip.native = c;
        int freq = 0, chans = 0;
        Uint16 fmt = 0;
        if (mix.QuerySpec(&freq, &fmt, &chans) && freq > 0 && chans > 0) {
            int bytes = SDL_AUDIO_BITSIZE(fmt) / 8;
            clip.length = float(double(c->alen) / (double(freq) * chans * std::max(1, bytes)));
        }
    }
    void Unload(AudioClip& clip) override {
        auto* c = static_cast<Mix_Chunk*>(clip.native);
        clip.native = nullptr;
        if (!c) return;
        if (g_backend) g_backend->Forget(c);
        mix.FreeChunk(c);
    }
};

struct Device {
    SdlAudioBackend backend;
    SdlAudioLoader loader;
};
Device* g_device = nullptr;

// Engines that use the device; each leaves the list when it goes.
std::vector<Engine*>& Users() {
    static std::vector<Engine*> users;
    return users;
}

// Takes an engine off that list when it goes (one of its services).
struct DeviceUse {
    explicit DeviceUse(Engine& e) : engine(&e) {}
    ~DeviceUse() { std::erase(Users(), engine); }
    DeviceUse(const DeviceUse&) = delete;
    DeviceUse& operator=(const DeviceUse&) = delete;
    Engine* engine;
};

// The mixer's side of opening the device: SDL and SDL_mixer only (no log, no engine), so it may
// run on a thread of its own. Returns the number of mixing channels, 0 with `why` on failure.
int OpenMixer(std::string& why) {
    if (!LoadMixer(why)) return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return 0;
    }
    mix.Init(MIX_INIT_OGG);  // WAV needs nothing; OGG when the library has it
    if (mix.OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = SDL_GetError();
        mix.Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    int total = mix.AllocateChannels(kMixChannels);
    mix.ReserveChannels(kOwnChannels);
    mix.GroupChannels(kOwnChannels, total - 1, kShotGroup);
    return total;
}

void CloseMixer() {
    mix.CloseAudio();
    mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// A device being opened by OpenSdlAudioSoon; its results are read after the join. An SDL thread:
// SDL frees what it keeps per thread (the error text) when its own threads end.
struct Opening {
    SDL_Thread* thread = nullptr;
    int total = 0;
    std::string why;
};
Opening* g_opening = nullptr;

// The opening's results, once it is done; the caller owns the mixer if total > 0.
int JoinOpening(std::string& why) {
    if (!g_opening) return 0;
    if (g_opening->thread) SDL_WaitThread(g_opening->thread, nullptr);
    else g_opening->total = OpenMixer(g_opening->why);  // no thread to be had: here, then
    int total = g_opening->total;
    why = g_opening->why;
    delete g_opening;
    g_opening = nullptr;
    return total;
}

bool OpenDevice(std::string& why) {
    int total = g_opening ? JoinOpening(why) : OpenMixer(why);
    if (total <= 0) return false;
    g_device = new Device();
    g_device->backend.Init(total, kOwnChannels);
    g_backend = &g_device->backend;
    return true;
}
}  // namespace

void OpenSdlAudioSoon() {
    if (g_device || g_opening) return;
    g_opening = new Opening();
    g_opening->thread = SDL_CreateThread(
        [](void* data) {
            auto* op = static_cast<Opening*>(data);
            op->total = OpenMixer(op->why);
            return 0;
        },
        "sound device", g_opening);
}

bool InstallSdlAudio(Engine& e) {
    if (!g_device) {
        std::string why;
        if (!OpenDevice(why)) {
            LogOnce(LogLevel::Warning, "audio:no-device", Format("no sound device (%s): the game runs silent", why.c_str()));
            return false;
        }
    }
    AudioSystem::Of(e).SetBackend(&g_device->backend);
    e.resources().SetAudioLoader(&g_device->loader);
    e.Service<DeviceUse>();
    if (std::find(Users().begin(), Users().end(), &e) == Users().end()) Users().push_back(&e);
    return true;
}

void ShutdownSdlAudio() {
    std::string why;
    if (g_opening && JoinOpening(why) > 0) CloseMixer();  // opened, never taken up
    if (!g_device) return;
    for (Engine* e : Users()) {
        if (AudioSystem* s = AudioSystem::Find(*e)) s->SetBackend(nullptr);
        e->resources().SetAudioLoader(nullptr);  // frees every sound it loaded
    }
    Users().clear();
    g_backend = nullptr;
    delete g_device;
    g_device = nullptr;
    CloseMixer();
}

}  // namespace dulsdl
