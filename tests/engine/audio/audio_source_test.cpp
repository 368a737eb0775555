/*
 * Drives audio sources in a headless engine and checks them from two sides: what a recording
 * backend saw on its channels, and the "sound" entries of the trace. A typical test creates a
 * source, gives it a clip, moves engine time on with Step or RunFor, and then compares both
 * records. The recorder is attached in SetUp, before a test makes its sources or loads a scene, so
 * no play is missed. The parameterized suites run one body over broken files, sources that never
 * woke, timelines of dips, and runs without a backend. The gain ramp test needs no engine and
 * works straight on sample buffers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/gain_ramp.h"
#include "engine/audio/recording_backend.h"
#include "engine/core/engine_internal.h"
#include "engine/core/registry.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

using Strings = std::vector<std::string>;

// A headless engine whose audio goes to a recorder (or, with `device` false, to no backend).
class AudioTest : public test::EngineTest {
protected:
    // The base set-up has to run first, as the recorder is built on the engine. `device` is read
    // here once, so a derived fixture must set it before calling this. With `device` false the
    // recorder still exists but is not attached, so a test can read `rec->played` either way.
    void SetUp() override {
        EngineTest::SetUp();
        rec = std::make_unique<RecordingAudioBackend>(E());
        if (device) AudioSystem::Of(E()).SetBackend(rec.get());
    }

    AudioSource* Source(const std::string& name) {
        return E().CreateObject(name)->AddComponent<AudioSource>();
    }
    static AudioClipPtr Clip(const std::string& name) { return Resources::LoadClip(name); }
    // `loop` is set before Play because the play is traced with the flag it has at that moment, as
    // in "mixing loop".
    void PlayLoop(AudioSource* s, const std::string& clip) {
        s->loop = true;
        s->clip = Clip(clip);
        s->Play();
    }
    // The channel the recorder saw this source's last own-clip play on.
    int ChannelOf(const std::string& clip) const {
        // Goes from the newest play backwards, so a clip played twice gives its latest channel.
        // One-shots are skipped because only an own-clip play counts here; -1 means the recorder
        // saw none.
        for (auto it = rec->played.rbegin(); it != rec->played.rend(); ++it)
            if (!it->oneShot && it->clip == clip) return it->channel;
        return -1;
    }
    Strings Sounds() const { return trace->Details("sound"); }
    // Counts lines, not occurrences, by plain substring. The text looked for must therefore be one
    // that no unrelated log line would contain, hence the long made-up clip names.
    int LogsMentioning(const std::string& what) const {
        auto lines = test::LogLines(*trace);
        return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(what) != l.npos; }));
    }

    bool device = true;
    // The fixture owns the recorder and the audio system gets only a raw pointer, so a test must
    // not replace it while the engine still runs.
    std::unique_ptr<RecordingAudioBackend> rec;
};

// ---- the source's own clip

TEST_F(AudioTest, ANewLoopingClipReplacesTheOneThatPlays) {
    AudioSource* s = Source("Sfx");
    PlayLoop(s, "mixing");
    RunFor(0.5);
    PlayLoop(s, "baking");  // what the sound service does for a new looping effect
    // Nobody calls Stop here: Play itself ends the old clip, and the stop must be traced before
    // the new start.
    EXPECT_EQ(Sounds(), (Strings{"mixing loop", "mixing stop", "baking loop"}));
    int ch = ChannelOf("baking");
    // The source keeps its channel when its clip changes; a second channel would let both loops
    // sound together.
    EXPECT_EQ(ch, ChannelOf("mixing"));
    EXPECT_EQ(rec->ClipOf(ch), "baking");
    EXPECT_TRUE(rec->LoopOf(ch));
    EXPECT_LT(s->time(), 0.05) << "the new clip starts from its beginning";
    RunFor(5);  // past the end of the 4 s clip
    EXPECT_TRUE(s->isPlaying());
    // The position wraps at the clip's length: 5 s after the start of a 4 s loop is 1 s into the
    // second round.
    EXPECT_NEAR(s->time(), 1.0, 0.05);
}

TEST_F(AudioTest, PauseHoldsTheOwnClipAndUnPauseGoesOnFromThere) {
    AudioSource* s = Source("Sfx");
    s->clip = Clip("chime");  // 3 s, once
    s->Play();
    RunFor(1);
    s->Pause();
    double held = s->time();
    EXPECT_NEAR(held, 1.0, 0.02);
    EXPECT_FALSE(s->isPlaying());
    // Only 2 s of the 3 s clip are left, so if the clock ran on during the pause the clip would
    // have ended by now.
    RunFor(3);  // longer than what was left of the clip
    // Compared exactly, unlike the other times: a held position must not move even by one frame.
    EXPECT_DOUBLE_EQ(s->time(), held);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    RunFor(1);
    EXPECT_NEAR(s->time(), held + 1.0, 0.02);
    // Heard in all: 1 s before the pause, then 1 s and 1.5 s after it, which makes 3.5 s of a 3 s
    // clip.
    RunFor(1.5);
    EXPECT_FALSE(s->isPlaying()) << "the rest of the clip has run out";
    // A clip that runs out by itself leaves no "stop" entry; only an explicit end is traced.
    EXPECT_EQ(Sounds(), (Strings{"chime", "chime pause", "chime resume"}));
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheOwnLoop) {
    AudioSource* s = Source("Sfx");
    PlayLoop(s, "mixing");
    AudioClipPtr pop = Clip("pop");  // 0.16 s
    for (int i = 0; i < 3; ++i) s->PlayOneShot(pop);
    Step();
    s->PlayOneShot(Clip("applause"));
    int ch = ChannelOf("mixing");
    // Three pops and the applause make 4; the loop is the channel's own clip and is not counted
    // among them.
    EXPECT_EQ(rec->SoundingOneShots(ch), 4);
    RunFor(0.25);
    EXPECT_EQ(rec->SoundingOneShots(ch), 1) << "the pops have run out, the applause goes on";
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(rec->ClipOf(ch), "mixing") << "one-shots leave the own clip alone";
    EXPECT_EQ(Sounds(), (Strings{"mixing loop", "pop", "pop", "pop", "applause"}));
}

TEST_F(AudioTest, OneShotsKeepTheVolumeOfTheirStartAndTheOwnClipFollowsTheSource) {
    AudioSource* s = Source("Sfx");
    PlayLoop(s, "mixing");
    int ch = ChannelOf("mixing");
    s->volume = 0.5f;
    s->PlayOneShot(Clip("pop"));
    s->PlayOneShot(Clip("pop"), 0.5f);
    Step();  // a fade writes the field every step; the playing clip follows after the frame
    // The own clip is not fixed at its start volume: the 0.5 written after Play reaches the
    // channel with the next step.
    EXPECT_FLOAT_EQ(rec->VolumeOf(ch), 0.5f);
    s->volume = 1;
    s->mute = true;
    s->PlayOneShot(Clip("pop"));
    Step();
    EXPECT_FLOAT_EQ(rec->VolumeOf(ch), 0.f);
    std::vector<float> shots;
    for (auto& p : rec->played)
        if (p.oneShot) shots.push_back(p.volume);
    // A one-shot's volume is the source's volume times its own scale, taken at the call: 0.5, then
    // 0.5 * 0.5 = 0.25, then 0, since mute wins although the volume is back at 1. The later
    // changes to the source do not alter the earlier entries.
    EXPECT_EQ(shots, (std::vector<float>{0.5f, 0.25f, 0.f}));
}

// ---- the global pause

TEST_F(AudioTest, TheGlobalPauseHoldsEverySoundAndResumesWhereItWas) {
    AudioSource* music = Source("Music");
    PlayLoop(music, "music");
    AudioSource* sfx = Source("Sfx");
    PlayLoop(sfx, "mixing");
    // Paused before any step, so its position stays at 0; that is the value checked after the
    // global pause ends.
    sfx->Pause();  // paused on its own before the dialog
    sfx->PlayOneShot(Clip("applause"));  // 2.6 s
    int shots = ChannelOf("mixing");
    RunFor(1);
    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    double musicAt = music->time();
    RunFor(5);
    // The global pause freezes the position but leaves isPlaying true, unlike a source's own
    // Pause, which makes it false.
    EXPECT_DOUBLE_EQ(music->time(), musicAt);
    EXPECT_TRUE(music->isPlaying()) << "held by the global pause, not stopped";
    EXPECT_EQ(rec->SoundingOneShots(shots), 1) << "the applause waits";
    sfx->PlayOneShot(Clip("pop"));  // asked for while paused: it waits too
    RunFor(1);
    EXPECT_EQ(rec->SoundingOneShots(shots), 2);

    AudioListener::SetPause(false);
    // The applause had 1 s before the pause and gets 0.5 s now, so 1.1 s of its 2.6 s remain. The
    // pop needs only 0.16 s and starts to count down here, not when it was asked for.
    RunFor(0.5);
    EXPECT_NEAR(music->time(), musicAt + 0.5, 0.02);
    EXPECT_EQ(rec->SoundingOneShots(shots), 1) << "the pop has played out, the applause has 1.1 s left";
    // IsPlaying speaks of the channel's own clip, so it is false even though a one-shot still
    // sounds on the same channel.
    EXPECT_FALSE(rec->IsPlaying(shots)) << "a clip paused on its own stays paused";
    EXPECT_NEAR(sfx->time(), 0, 1e-9);
    RunFor(1.2);
    EXPECT_EQ(rec->SoundingOneShots(shots), 0);
    sfx->UnPause();
    EXPECT_TRUE(sfx->isPlaying());
    Strings s = Sounds();
    // The global pause is one trace entry for the whole engine, however many sources it holds.
    EXPECT_EQ(std::count(s.begin(), s.end(), "pause all"), 1);
    EXPECT_EQ(std::count(s.begin(), s.end(), "resume all"), 1);
}

// ---- bad input

TEST_F(AudioTest, AMissingClipIsSilentAndLoggedOnce) {
    LoadJson("T", R"({"objects": [{"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "no_such_sound_for_audio_test", "loop": true}]}]})");
    AudioSource* s = Find("Speaker")->GetComponent<AudioSource>();
    // Six requests for the same missing clip, two in each round, must add up to a single log line;
    // a game that asks every frame would otherwise flood the log.
    for (int i = 0; i < 3; ++i) {
        s->Play();
        s->PlayOneShot(s->clip);
        Step();
    }
    EXPECT_TRUE(rec->played.empty());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(LogsMentioning("no_such_sound_for_audio_test"), 1);
    // The game asked for it: the story of the run shows it.
    EXPECT_TRUE(trace->Has("sound", "no_such_sound_for_audio_test loop"));

    // With no clip at all there is no clip name to report, so the log line names the source's
    // object. Again three requests give one line.
    AudioSource* bare = Source("BareSpeaker");
    bare->Play();
    bare->PlayOneShot(nullptr);
    bare->Play();
    EXPECT_EQ(LogsMentioning("BareSpeaker"), 1);
}

struct BrokenClip {
    const char* name;
    std::string bytes;  // the file's content; "@N" takes the first N bytes of the real "music"
};
// GoogleTest finds this by argument type and uses it to print the parameter; without it a failure
// would dump the struct's raw bytes.
void PrintTo(const BrokenClip& c, std::ostream* os) { *os << c.name; }

class BrokenClipFile : public AudioTest, public ::testing::WithParamInterface<BrokenClip> {};

// A sound file that is there but cannot be played: one line naming it, and a clip that plays as
// silence, also without a device (the game's length of a clip comes from the file).
TEST_P(BrokenClipFile, IsSilentAndLoggedOnce) {
    test::TempDir root;
    std::filesystem::create_directories(root.path() + "/sounds");
    std::string bytes = GetParam().bytes;
    // Indexing an empty std::string at 0 is defined and yields a zero character, so the "Empty"
    // case passes through here unchanged.
    if (bytes[0] == '@') {
        std::ifstream in(DULCINO_SOURCE_DIR "/assets/sounds/music.ogg", std::ios::binary);
        // "@200" becomes a buffer of 200 zero bytes, which the read below then overwrites with the
        // start of the real file.
        bytes.assign(std::stoul(bytes.substr(1)), '\0');
        in.read(bytes.data(), std::streamsize(bytes.size()));
    }
    const std::string name = std::string("broken_") + GetParam().name;
    // The stream is a temporary, so it is closed and its bytes are on disk at the end of this
    // statement, before the clip is loaded.
    std::ofstream(root.path() + "/sounds/" + name + ".ogg", std::ios::binary) << bytes;
    // Must come before the first Clip(name), or the name would be looked up under the previous
    // root.
    Resources::SetAssetRoot(root.path());

    AudioSource* s = Source("Speaker");
    s->clip = Clip(name);
    EXPECT_TRUE(s->clip->missing);
    EXPECT_EQ(s->clip->length, 0.f);
    for (int i = 0; i < 3; ++i) {
        s->Play();
        // Loads the clip by name again in each round, so the single log line must also hold across
        // repeated loads and not just repeated plays.
        s->PlayOneShot(Clip(name));
        Step();
    }
    EXPECT_TRUE(rec->played.empty());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(LogsMentioning(name + ".ogg"), 1);
}

// The case with zero bytes in its text passes the length 44 explicitly, because a plain C string
// would end at the first of them.
INSTANTIATE_TEST_SUITE_P(Audio, BrokenClipFile, ::testing::Values(
    BrokenClip{"Empty", std::string()},
    BrokenClip{"Text", "not a sound at all"},
    BrokenClip{"WavInside", std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0"
                                        "data\0\0\0\0", 44)},
    BrokenClip{"CutInItsHeaders", "@200"},
    BrokenClip{"HeadersOnly", "@4000"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(AudioTest, ADisabledSourceStaysSilent) {
    AudioSource* s = Source("Quiet");
    s->SetEnabled(false);
    s->PlayOneShot(Clip("pop"));
    s->clip = Clip("mixing");
    s->Play();
    // A disabled source differs from a missing clip: the request is refused before the trace, so
    // neither record has an entry. Both refusals share one log line.
    EXPECT_TRUE(rec->played.empty());
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(LogsMentioning("Quiet"), 1);
}

// ---- scene data and lifetime

TEST_F(AudioTest, SceneFieldsAndPlayOnAwake) {
    LoadJson("T", R"({"objects": [
        {"name": "Music", "components": [{"type": "AudioSource", "clip": "music", "loop": true,
                                          "volume": 0.4, "playOnAwake": true}]},
        {"name": "Muted", "components": [{"type": "AudioSource", "clip": "chime", "playOnAwake": true, "mute": true}]},
        {"name": "Waiting", "components": [{"type": "AudioSource", "clip": "mixing"}]}]})");
    // Two and not three, as "Waiting" does not ask to play on awake. ASSERT ends the test here if
    // the count is off, so the indexing below stays in range.
    ASSERT_EQ(rec->played.size(), 2u);
    EXPECT_EQ(rec->played[0].clip, "music");
    EXPECT_TRUE(rec->played[0].loop);
    EXPECT_FLOAT_EQ(rec->played[0].volume, 0.4f);
    EXPECT_EQ(rec->played[1].clip, "chime");
    EXPECT_FALSE(rec->played[1].loop);
    // A muted source still starts its clip, at volume 0, and is traced like the others.
    EXPECT_FLOAT_EQ(rec->played[1].volume, 0.f);
    EXPECT_EQ(Sounds(), (Strings{"music loop", "chime"}));
    // Registered operations, as a UI binding or a message calls them.
    EXPECT_TRUE(SendMessage(Find("Waiting"), "Play"));
    // The operation takes the clip by name here, where the C++ calls pass a loaded clip.
    EXPECT_TRUE(SendMessage(Find("Waiting"), "PlayOneShot", Value("pop")));
    EXPECT_TRUE(SendMessage(Find("Music"), "Stop"));
    EXPECT_EQ(Sounds(), (Strings{"music loop", "chime", "mixing", "pop", "music stop"}));
}

class AudioLifetime : public AudioTest, public ::testing::WithParamInterface<bool> {};

// A source that never woke (added while its scene was loading) must still end its loop when it
// goes, or the loop would sound on into the next scene.
TEST_P(AudioLifetime, ALoopEndsWithItsSource) {
    bool woke = GetParam();
    // The object and its component must both be made between BeginLoad and EndLoad to get a source
    // that never woke. Play comes only after the load has ended.
    if (!woke) EngineInternal::BeginLoad(E());
    GameObject* g = E().CreateObject("Sfx");
    AudioSource* s = g->AddComponent<AudioSource>();
    if (!woke) EngineInternal::EndLoad(E());
    PlayLoop(s, "mixing");
    Step();
    ASSERT_TRUE(s->isPlaying());
    E().Destroy(g);
    Step();
    EXPECT_EQ(rec->openChannels(), 0);
    EXPECT_EQ(Sounds(), (Strings{"mixing loop", "mixing stop"}));
}
INSTANTIATE_TEST_SUITE_P(Audio, AudioLifetime, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "Awoken" : "NeverAwoken"; });

// ---- the music's dip under one-shots

struct DuckCase {
    const char* name;
    struct Event {
        double t;
        const char* what;  // a clip for "Sfx" to play once, or "pause" / "resume", or "QUIET:clip"
    };                     // (a muted source) or "MUSIC:clip" (the music's own one-shot)
    // Must be in order of time: the test walks them with one index and never goes back.
    std::vector<Event> events;
    struct Expect {
        double t, loDb, hiDb;  // the music's gain at t, in dB under its own volume
    };
    // Must not be empty, and the latest time must come last, because the last entry decides how
    // long the test runs.
    std::vector<Expect> expect;
};

void PrintTo(const DuckCase& c, std::ostream* os) { *os << c.name; }

class Ducking : public AudioTest, public ::testing::WithParamInterface<DuckCase> {};

// Example, "HeldThroughThePause": the applause plays from 0.2 to 1.0 s, so 1.8 s of its 2.6 s are
// left. It goes on at 4.0 s and ends at 5.8 s. The music is thus still at -6 dB at 5.7 s and,
// after the 300 ms rise, back at 0 dB by 6.2 s.
TEST_P(Ducking, TheMusicDipsUnderOneShotsAndComesBackSmoothly) {
    const DuckCase& c = GetParam();
    AudioSource* music = Source("Music");
    music->volume = 0.55f;
    music->duck = true;
    PlayLoop(music, "music");
    AudioSource* sfx = Source("Sfx");
    AudioSource* quiet = Source("Quiet");
    quiet->mute = true;
    int ch = ChannelOf("music");

    const double t0 = Now(), end = c.expect.back().t + 0.1;
    std::vector<std::pair<double, double>> gains;  // (t, dB) after every frame
    size_t next = 0;
    while (Now() - t0 < end) {
        // Starts every event that is due before the frame is stepped, several in one frame if need
        // be. The small tolerance keeps rounding in the clock from pushing an event to the next
        // frame.
        for (; next < c.events.size() && c.events[next].t <= Now() - t0 + 1e-9; ++next) {
            std::string what = c.events[next].what;
            if (what == "pause") AudioListener::SetPause(true);
            else if (what == "resume") AudioListener::SetPause(false);
            else if (what.rfind("QUIET:", 0) == 0) quiet->PlayOneShot(Clip(what.substr(6)));
            else if (what.rfind("MUSIC:", 0) == 0) music->PlayOneShot(Clip(what.substr(6)));
            else sfx->PlayOneShot(Clip(what));
        }
        Step();
        // Measured against the music's own volume of 0.55: a recorded 0.275 is a ratio of 0.5, or
        // about -6.02 dB, which the 0.05 dB of slack below accepts as -6.
        gains.emplace_back(Now() - t0, 20.0 * std::log10(rec->VolumeOf(ch) / 0.55));
    }
    for (const auto& e : c.expect) {
        // Takes the frame nearest to the expected time, since that time need not fall on a frame.
        auto at = std::min_element(gains.begin(), gains.end(), [&](auto& a, auto& b) {
            return std::abs(a.first - e.t) < std::abs(b.first - e.t);
        });
        EXPECT_GE(at->second, e.loDb - 0.05) << "at " << e.t << " s";
        EXPECT_LE(at->second, e.hiDb + 0.05) << "at " << e.t << " s";
    }
    // Neighbouring frames may differ by less than 3.1 dB, so a dip that jumped the whole 6 dB at
    // once would fail even if every expected level were met.
    for (size_t i = 1; i < gains.size(); ++i)
        EXPECT_LT(std::abs(gains[i].second - gains[i - 1].second), 3.1) << "a step at " << gains[i].first << " s";
    Strings sounds = Sounds();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "music loop"), 1) << "the dip restarts nothing";
}

// pop 0.16 s, applause 2.6 s; the dip is -6 dB, 50 ms down, 300 ms back up.
INSTANTIATE_TEST_SUITE_P(Audio, Ducking, ::testing::Values(
    DuckCase{"OneShort", {{0.5, "pop"}},
             {{0.45, 0, 0}, {0.58, -6, -6}, {0.64, -6, -6}, {0.81, -5.5, -0.5}, {1.0, 0, 0}}},
    DuckCase{"OverlappingHoldUntilTheLastEnds", {{0.2, "applause"}, {1.0, "pop"}},
             {{0.3, -6, -6}, {1.4, -6, -6}, {2.75, -6, -6}, {3.0, -5.5, -0.5}, {3.2, 0, 0}}},
    DuckCase{"AGapDipsAgainFromWhereItWas", {{0.2, "pop"}, {0.5, "pop"}},
             {{0.3, -6, -6}, {0.49, -5.8, -0.5}, {0.6, -6, -6}, {1.05, 0, 0}}},
    DuckCase{"HeldThroughThePause", {{0.2, "applause"}, {1.0, "pause"}, {4.0, "resume"}},
             {{0.5, -6, -6}, {3.9, -6, -6}, {5.7, -6, -6}, {6.2, 0, 0}}},
    DuckCase{"NothingHeardDipsNothing",
             {{0.2, "QUIET:applause"}, {0.3, "MUSIC:pop"}, {0.4, "no_such_sound_for_audio_test"}},
             {{0.25, 0, 0}, {0.5, 0, 0}, {1.0, 0, 0}}}),
    [](const auto& i) { return std::string(i.param.name); });

// The device glides to each new volume within the mixer's buffers: a step of gain is a click.
TEST(GainRampTest, AVolumeChangeGlidesWithoutAStepInEitherFormat) {
    constexpr int kRate = 44100, kFrames = 4410;  // 0.1 s, stereo
    GainRamp ramp;
    ramp.SetRate(kRate);
    ramp.Reset(1.f);
    // A constant signal makes the output a picture of the gain itself: it must slide from 16000 to
    // 8000.
    std::vector<int16_t> pcm(2 * kFrames, 16000);
    ramp.Apply(pcm.data(), kFrames, 2, 0.5f);
    std::vector<float> flt(2 * kFrames, 0.5f);
    GainRamp framp;
    framp.SetRate(kRate);
    framp.Reset(1.f);
    framp.Apply(flt.data(), kFrames, 2, 0.5f);
    for (int i = 1; i < kFrames; ++i) {
        ASSERT_EQ(pcm[2 * i], pcm[2 * i + 1]) << "both sides alike";
        // The whole change is 8000, and 8000 / 200 = 40.
        ASSERT_LE(pcm[2 * i - 2] - pcm[2 * i], 40) << "no sample takes more than 1/200 of the change, at " << i;
        ASSERT_GE(pcm[2 * i], 8000) << "no overshoot";
        // 0.5 * 32000 = 16000 puts the float signal on the scale of the integer one; the tolerance
        // of 1 covers rounding to whole samples.
        ASSERT_NEAR(flt[2 * i] * 32000.f, pcm[2 * i], 1.0f);
    }
    // At 44100 Hz, 44 frames are about 1 ms and 1764 frames are 40 ms; the factor 2 steps over the
    // interleaved channels. 12000 is the halfway level.
    EXPECT_GT(pcm[2 * 44], 12000) << "still on its way after 1 ms";
    EXPECT_NEAR(pcm[2 * 1764], 8000, 5) << "there after 40 ms";
    std::vector<int16_t> held(2 * 100, 16000);
    // The new buffer is filled with 16000 again, so 8000 in its first sample shows that the ramp
    // keeps its gain between calls.
    ramp.Apply(held.data(), 100, 2, 0.5f);
    EXPECT_EQ(held[0], 8000) << "and stays there in the next buffer";
}

// ---- the trace: written on the engine side, so it is the same whatever sounds

class AudioTrace : public AudioTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        // Has to be set before the base set-up, which reads it to decide whether to attach the
        // recorder.
        device = GetParam();
        AudioTest::SetUp();
    }
};

TEST_P(AudioTrace, EveryPlayIsTracedTheSameWithOrWithoutADevice) {
    AudioSource* s = Source("Sfx");
    s->PlayOneShot(Clip("click"));
    double clickAt = Now();
    PlayLoop(s, "mixing");
    // The second Pause, the second Stop and the UnPause after a Stop change nothing, so they must
    // leave no entry in the trace.
    s->Pause();
    s->Pause();
    s->UnPause();
    s->Stop();
    s->Stop();
    s->UnPause();
    s->loop = false;
    s->clip = Clip("chime");
    s->Play();
    RunFor(1);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 1.0, 0.02);
    RunFor(2.5);
    EXPECT_FALSE(s->isPlaying());
    s->Stop();  // it has run out: nothing to stop
    EXPECT_EQ(Sounds(), (Strings{"click", "mixing loop", "mixing pause", "mixing resume", "mixing stop", "chime"}));
    // The entry carries the engine time of the call itself, not that of a later frame.
    EXPECT_DOUBLE_EQ(trace->Of("sound")[0].t, clickAt);
    EXPECT_EQ(rec->played.empty(), !device);
}
INSTANTIATE_TEST_SUITE_P(Audio, AudioTrace, ::testing::Bool(),
                         [](const auto& i) { return i.param ? "Recorder" : "NoBackend"; });

}  // namespace
}  // namespace dul
