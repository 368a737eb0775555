/*
 * Runs audio sources against a real SDL2_mixer device and checks what the mixer reports, what
 * samples it puts out and how bad devices or files are handled. Clips loaded after the install
 * carry a native sound in the mixer, and sources play them on its channels; without a device the
 * same calls still work and are traced, but nothing is heard. The mixer runs on its own thread in
 * real time, while the engine moves only when a test steps it. Captured samples are therefore
 * shared under a lock and waited for, not counted in frames.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/audio_source.h"
#include "engine/core/resources.h"
#include "platform/sdl/audio_sdl.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// The SDL2_mixer backend on SDL's "dummy" driver: a real mixer, no loudspeaker.
class SdlAudio : public test::EngineTest {
protected:
    void SetUp() override {
        // The last argument keeps a driver already chosen in the environment. SDL reads the
        // variable when the device is opened, so it has to be set before any install.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        EngineTest::SetUp();
    }
    void TearDown() override {
        // The engine goes first, while the mixer is still open; the device is closed after it.
        EngineTest::TearDown();
        dulsdl::ShutdownSdlAudio();
    }
    AudioSource* Source(const std::string& name) { return E().CreateObject(name)->AddComponent<AudioSource>(); }
    // Counts lines, so a text that appears twice in one line counts once.
    int LogsMentioning(const std::string& what) const {
        auto lines = test::LogLines(*trace);
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != l.npos; }));
    }
};

TEST_F(SdlAudio, ClipsLoadIntoTheMixerAndSourcesPlayThroughIt) {
    ASSERT_TRUE(dulsdl::InstallSdlAudio(E()));
    AudioClipPtr mixing = Resources::LoadClip("mixing");
    ASSERT_NE(mixing->native, nullptr);
    EXPECT_NEAR(mixing->length, 2.0, 0.01);

    AudioSource* a = Source("Music");
    a->loop = true;
    a->clip = mixing;
    a->Play();
    EXPECT_TRUE(a->isPlaying());
    // Channel -1 asks about all channels together. Paused channels still count as playing here,
    // which is why pauses are checked through Mix_Paused.
    EXPECT_EQ(Mix_Playing(-1), 1);
    for (int i = 0; i < 3; ++i) a->PlayOneShot(Resources::LoadClip("applause"));
    EXPECT_EQ(Mix_Playing(-1), 4) << "one-shots overlap on channels of their own";

    a->Pause();
    EXPECT_FALSE(a->isPlaying());
    // Only the source's own clip is paused; the three one-shots run on.
    EXPECT_EQ(Mix_Paused(-1), 1);
    a->UnPause();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(Mix_Paused(-1), 0);
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
    // Stop ends the source's clip and leaves its one-shots to finish.
    EXPECT_EQ(Mix_Playing(-1), 3);
}

TEST_F(SdlAudio, TheGlobalResumeLeavesAClipPausedOnItsOwn) {
    ASSERT_TRUE(dulsdl::InstallSdlAudio(E()));
    AudioSource* music = Source("Music");
    music->loop = true;
    music->clip = Resources::LoadClip("music");
    music->Play();
    AudioSource* sfx = Source("Sfx");
    sfx->loop = true;
    sfx->clip = Resources::LoadClip("mixing");
    sfx->Play();
    sfx->Pause();
    sfx->PlayOneShot(Resources::LoadClip("applause"));

    AudioListener::SetPause(true);
    // Three channels: the music, the clip paused on its own and the applause. The global pause
    // holds them all, yet a source held only by it still reports that it is playing.
    EXPECT_EQ(Mix_Paused(-1), 3);
    EXPECT_TRUE(music->isPlaying());
    // A clip of seconds: the mixer runs in real time, and a short one could be over before the
    // count on a loaded machine.
    sfx->PlayOneShot(Resources::LoadClip("chime"));
    EXPECT_EQ(Mix_Playing(-1), 3) << "a one-shot asked for while paused waits for the resume";

    AudioListener::SetPause(false);
    // The waiting chime starts now, which makes four; one of them stays paused because its own
    // Pause is still in force.
    EXPECT_EQ(Mix_Playing(-1), 4);
    EXPECT_EQ(Mix_Paused(-1), 1) << "the clip that was paused on its own";
    EXPECT_FALSE(sfx->isPlaying());
    sfx->UnPause();
    EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(SdlAudio, ShuttingDownLeavesTheGameSilentButRunning) {
    ASSERT_TRUE(dulsdl::InstallSdlAudio(E()));
    AudioSource* a = Source("Sfx");
    a->loop = true;
    a->clip = Resources::LoadClip("mixing");
    a->Play();
    // Closed in the middle of a loop, so the source is left with a clip whose sound is gone.
    dulsdl::ShutdownSdlAudio();
    EXPECT_EQ(a->clip->native, nullptr) << "the sound was freed with the device";
    EXPECT_FALSE(a->isPlaying());
    a->Play();
    a->PlayOneShot(Resources::LoadClip("pop"));
    Step();
    // The trace records each request to play, with or without a device: the loop before the
    // shutdown, the loop after it, then the one-shot.
    EXPECT_EQ(trace->Details("sound"), (std::vector<std::string>{"mixing loop", "mixing loop", "pop"}));
}

// A headless run times every clip from its file; the device plays what it decoded. They agree, for
// every clip (a decoder that pads or drops samples would put the two apart).
TEST_F(SdlAudio, TheDeviceAndAHeadlessRunGiveEveryClipTheSameLength) {
    std::map<std::string, float> fromFile;
    // Measured before the install, because afterwards LoadClip gives the length the device decoded
    // and the comparison would be with itself.
    for (const auto& f : std::filesystem::directory_iterator(DULCINO_SOURCE_DIR "/assets/sounds"))
        if (f.path().extension() == ".ogg") fromFile[f.path().stem().string()] = Resources::LoadClip(f.path().stem())->length;
    // Without this an empty folder would let the loop below pass with nothing compared.
    ASSERT_GT(fromFile.size(), 40u);
    ASSERT_TRUE(dulsdl::InstallSdlAudio(E()));
    for (const auto& [name, length] : fromFile) {
        AudioClipPtr c = Resources::LoadClip(name);
        ASSERT_NE(c->native, nullptr) << name;
        EXPECT_GT(length, 0.f) << name;
        // Half a millisecond is about 22 samples at 44.1 kHz, tight enough to show a decoder's
        // padding.
        EXPECT_NEAR(c->length, length, 0.0005) << name;
    }
}

// What the mixer hands the device (left channel), captured after everything is mixed.
struct Capture {
    std::mutex m;
    std::vector<int16_t> left;
    // The mixer calls this on its audio thread, hence the lock. The length is in bytes and the
    // samples are interleaved 16-bit stereo, so 1024 bytes are 512 values, of which every second
    // one, 256 in all, is the left channel.
    static void PostMix(void* udata, Uint8* stream, int len) {
        auto* c = static_cast<Capture*>(udata);
        const auto* s = reinterpret_cast<const int16_t*>(stream);
        std::lock_guard<std::mutex> lock(c->m);
        for (int i = 0; i + 1 < len / 2; i += 2) c->left.push_back(s[i]);
    }
    // Waits (real time) until the newest `n` samples all satisfy `ok`; false after 30 s, a bound
    // that only a broken mixer reaches, however loaded the machine.
    template <class F>
    bool WaitFor(size_t n, F ok) {
        // The lock belongs to the loop body and is released before the sleep, so the audio thread
        // can add samples between two looks.
        for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
             std::chrono::steady_clock::now() < until; std::this_thread::sleep_for(std::chrono::milliseconds(5))) {
            std::lock_guard<std::mutex> lock(m);
            if (left.size() >= n && std::all_of(left.end() - long(n), left.end(), ok)) return true;
        }
        return false;
    }
    size_t Size() {
        std::lock_guard<std::mutex> lock(m);
        return left.size();
    }
};

// An own channel's volume reaches the device through its fader: it glides to each new value with
// no step, and a clip played again on the channel is faded once, not twice.
TEST_F(SdlAudio, AnOwnClipsVolumeGlidesAndAReplayKeepsIt) {
    ASSERT_TRUE(dulsdl::InstallSdlAudio(E()));
    int freq = 0, chans = 0;
    Uint16 fmt = 0;
    // The capture reads the stream as signed 16-bit stereo, and the raw clip below is built that
    // way too, so any other device format would make the numbers meaningless.
    ASSERT_TRUE(Mix_QuerySpec(&freq, &fmt, &chans));
    ASSERT_EQ(fmt, AUDIO_S16SYS);
    ASSERT_EQ(chans, 2);
    // A constant level turns every sample into a direct reading of the volume: 10000 at full, 5000
    // at half. At 44.1 kHz this is 4410 frames, or 8820 values.
    std::vector<int16_t> dc(size_t(freq / 10) * 2, 10000);  // 0.1 s of a steady level
    auto clip = std::make_shared<AudioClip>();
    clip->name = "dc";
    clip->length = 0.1f;
    // The chunk points into dc without copying it, so dc must outlive the chunk.
    clip->native = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(dc.data()), Uint32(dc.size() * 2));
    ASSERT_NE(clip->native, nullptr);
    Capture cap;
    Mix_SetPostMix(Capture::PostMix, &cap);

    AudioSource* s = Source("Music");
    s->loop = true;
    s->clip = clip;
    s->Play();
    // A steady run at full level first, so that the glide has a known starting point.
    EXPECT_TRUE(cap.WaitFor(2000, [](int16_t v) { return v == 10000; }));

    // Marked before the volume changes, so the sample just before it is certain to be at the old
    // level.
    size_t from = cap.Size();
    s->volume = 0.5f;
    Step();
    EXPECT_TRUE(cap.WaitFor(2000, [](int16_t v) { return std::abs(v - 5000) <= 1; }));
    {
        // The callback goes on appending and may move the vector's storage, so the lock is held
        // for the whole walk.
        std::lock_guard<std::mutex> lock(cap.m);
        ASSERT_EQ(cap.left[from - 1], 10000);
        for (size_t i = from; i < cap.left.size(); ++i) {
            ASSERT_LE(cap.left[i], cap.left[i - 1]) << "straight down, at " << i - from;
            // With at most 30 per sample, the way from 10000 to 5000 takes at least 167 samples; a
            // jump straight to the new volume would fail at once.
            ASSERT_LE(cap.left[i - 1] - cap.left[i], 30) << "no step, at " << i - from;
        }
    }

    s->Stop();
    s->Play();
    // If the volume were applied twice, to the samples and again by the fader, the level would
    // settle at 2500.
    EXPECT_TRUE(cap.WaitFor(2000, [](int16_t v) { return std::abs(v - 5000) <= 1; }))
        << "played again at the same volume";
    s->Stop();
    // The callback is removed before the capture goes out of scope, and the source is stopped
    // before its chunk is freed. The pointer is then cleared because the source still holds the
    // clip.
    Mix_SetPostMix(nullptr, nullptr);
    Mix_FreeChunk(static_cast<Mix_Chunk*>(clip->native));
    clip->native = nullptr;
}

TEST_F(SdlAudio, WithoutADeviceTheGameRunsSilentWithOneWarning) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    // Copied, because the setenv below may invalidate the pointer that getenv returned.
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    EXPECT_FALSE(dulsdl::InstallSdlAudio(E()));
    // A second failed install must not log the warning again.
    EXPECT_FALSE(dulsdl::InstallSdlAudio(E()));
    if (was) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(LogsMentioning("no sound device"), 1);

    AudioSource* a = Source("Sfx");
    a->clip = Resources::LoadClip("chime");
    a->Play();
    RunFor(1);
    // The source keeps its playing state and the sound is traced, so game logic that waits on a
    // clip behaves as it does with a device.
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(trace->Has("sound", "chime"));
}

// The device opened on a thread while the window comes up: taken up by the install, or closed
// by the shutdown when no install came.
TEST_F(SdlAudio, ADeviceOpenedAheadIsTakenUpByTheInstallOrClosedByTheShutdown) {
    struct Row {
        const char* driver;
        bool install, opens;
    };
    // The three outcomes: opened and taken up, failed to open but installed anyway, and opened
    // with no install to claim it.
    const Row rows[] = {{"dummy", true, true}, {"no_such_audio_driver", true, false}, {"dummy", false, false}};
    const char* was = std::getenv("SDL_AUDIODRIVER");
    std::string saved = was ? was : "";
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.driver) + (row.install ? ", installed" : ", never installed"));
        setenv("SDL_AUDIODRIVER", row.driver, 1);
        // The trace grows from row to row, so each row compares against the count it started with.
        int warnings = LogsMentioning("no sound device");
        dulsdl::OpenSdlAudioSoon();
        dulsdl::OpenSdlAudioSoon();  // once is enough
        if (row.install) {
            EXPECT_EQ(dulsdl::InstallSdlAudio(E()), row.opens);
            AudioClipPtr chime = Resources::LoadClip("chime");
            EXPECT_EQ(chime->native != nullptr, row.opens) << "clips load into the device taken up";
            EXPECT_EQ(LogsMentioning("no sound device") - warnings, row.opens ? 0 : 1);
            if (row.opens) {
                AudioSource* a = Source("Sfx");
                a->clip = chime;
                a->Play();
                EXPECT_EQ(Mix_Playing(-1), 1);
            }
        }
        dulsdl::ShutdownSdlAudio();
        // SDL's audio subsystem is down after every row, so the next one starts from a closed
        // device.
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing of the device is left open";
    }
    if (was) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

// RIFF/WAVE bytes made of the given chunks: id, the size it claims, the bytes that follow.
struct Chunk {
    // The claimed size is kept apart from the bytes, so that a header can promise more than
    // follows it.
    std::string id;
    uint32_t claims;
    std::string bytes;
};
std::string Wav(const std::vector<Chunk>& chunks) {
    // RIFF numbers are little-endian: 8820, which is 0x2274, becomes the bytes 74 22 00 00.
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    std::string body = "WAVE";
    for (auto& c : chunks) body += c.id + le32(c.claims) + c.bytes;
    // The outer size is always the true one; only the chunks inside can claim something false.
    return "RIFF" + le32(uint32_t(body.size())) + body;
}
// The 16 bytes of a PCM format chunk, where the leading 1 means uncompressed. The defaults give
// frames of 2 bytes and 88200 bytes a second; with 0 channels both of these become 0.
std::string Fmt(uint16_t channels = 1, uint32_t rate = 44100, uint16_t bits = 16) {
    auto le16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    auto le32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    uint16_t align = uint16_t(channels * bits / 8);
    return le16(1) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

TEST_F(SdlAudio, ASoundWhoseHeaderLiesStaysSilentAndNeverReachesTheMixer) {
    test::TempDir assets;
    std::filesystem::create_directories(assets.path() + "/sounds");
    Resources::SetAssetRoot(assets.path());
    const std::string pcm(8820, '\0');  // 0.1 s of 44.1 kHz mono 16-bit
    std::string ogg;  // a real clip: the OGG reader finds it behind a lying WAV header
    ASSERT_TRUE(ReadWholeFile(DULCINO_SOURCE_DIR "/assets/sounds/pop.ogg", ogg));
    // The name serves as file stem and clip name. A length of 0 stands for the whole rejected
    // outcome: marked missing, no native sound, no length and one log line naming the file.
    struct Row {
        const char* name;
        std::string bytes;
        float length;  // 0: silent
        const char* ext = ".wav";
    } rows[] = {
        {"fmt_claims_4gib", Wav({{"fmt ", 0xFFFFFFF0u, Fmt() + std::string(100, 'x')}}), 0},
        {"fmt_too_short", Wav({{"fmt ", 8, Fmt().substr(0, 8)}, {"data", 8820, pcm}}), 0},
        {"no_channels", Wav({{"fmt ", 16, Fmt(0)}, {"data", 8820, pcm}}), 0},
        {"rate_of_one", Wav({{"fmt ", 16, Fmt(1, 1, 8)}, {"data", 8820, pcm}}), 0},
        {"data_before_fmt", Wav({{"data", 8820, pcm}, {"fmt ", 16, Fmt()}}), 0},
        {"no_data", Wav({{"fmt ", 16, Fmt()}, {"LIST", 4, "abcd"}}), 0},
        {"chunk_past_the_end", Wav({{"fmt ", 16, Fmt()}, {"LIST", 0x7FFFFFFFu, "ab"}, {"data", 8820, pcm}}), 0},
        {"not_a_wav", "OggS and then some bytes that are no sound", 0},
        // The mixer reads what the bytes are, whatever the name says.
        {"wav_named_ogg", Wav({{"fmt ", 16, Fmt()}, {"data", 0xA9FFFFFFu, pcm}}) + ogg, 0, ".ogg"},
        {"ogg_behind_junk", "junk before the first page " + ogg, 0, ".ogg"},
        {"ogg", ogg, 0.16f, ".ogg"},
        {"neither", "ID3 a tag and no sound at all", 0, ".ogg"},
        {"empty", "", 0},
        {"cut_short", Wav({{"fmt ", 16, Fmt()}, {"data", 0xFFFFFFF0u, pcm}}), 0},  // the mixer would take 4 GiB
        {"good", Wav({{"fmt ", 16, Fmt()}, {"data", 8820, pcm}}), 0.1f},
    };
    // Each stream is a temporary that closes at the end of its statement, so every file is
    // complete before it is loaded. Binary mode keeps the bytes exactly as built.
    for (auto& r : rows) std::ofstream(assets.path() + "/sounds/" + r.name + r.ext, std::ios::binary) << r.bytes;
    ASSERT_TRUE(dulsdl::InstallSdlAudio(E()));
    for (auto& r : rows) {
        // Cleared for each file, so the log count below belongs to this one alone.
        trace->Clear();
        AudioClipPtr c = Resources::LoadClip(r.name);
        EXPECT_EQ(c->missing, r.length == 0) << r.name;
        EXPECT_EQ(c->native != nullptr, r.length > 0) << r.name;
        EXPECT_NEAR(c->length, r.length, 0.002) << r.name;
        // The message must name the file with its extension, and a clip that loads must log
        // nothing about itself.
        EXPECT_EQ(LogsMentioning(std::string(r.name) + r.ext), r.length > 0 ? 0 : 1) << r.name;
    }
}

}  // namespace
}  // namespace dul
