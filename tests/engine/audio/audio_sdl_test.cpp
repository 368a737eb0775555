#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/audio/audio_source.h"
#include "platform/sdl/audio_sdl.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// The SDL2_mixer backend on SDL's "dummy" driver: a real mixer, no loudspeaker.
class SdlAudio : public test::EngineTest {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        EngineTest::SetUp();
    }
    void TearDown() override {
        EngineTest::TearDown();
        dulsdl::ShutdownSdlAudio();
    }
    AudioSource* Source(const std::string& name) { return E().CreateObject(name)->AddComponent<AudioSource>(); }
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
    EXPECT_EQ(Mix_Playing(-1), 1);
    for (int i = 0; i < 3; ++i) a->PlayOneShot(Resources::LoadClip("applause"));
    EXPECT_EQ(Mix_Playing(-1), 4) << "one-shots overlap on channels of their own";

    a->Pause();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_EQ(Mix_Paused(-1), 1);
    a->UnPause();
    EXPECT_TRUE(a->isPlaying());
    EXPECT_EQ(Mix_Paused(-1), 0);
    a->Stop();
    EXPECT_FALSE(a->isPlaying());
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
    EXPECT_EQ(Mix_Paused(-1), 3);
    EXPECT_TRUE(music->isPlaying());
    sfx->PlayOneShot(Resources::LoadClip("pop"));
    EXPECT_EQ(Mix_Playing(-1), 3) << "a one-shot asked for while paused waits for the resume";

    AudioListener::SetPause(false);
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
    dulsdl::ShutdownSdlAudio();
    EXPECT_EQ(a->clip->native, nullptr) << "the sound was freed with the device";
    EXPECT_FALSE(a->isPlaying());
    a->Play();
    a->PlayOneShot(Resources::LoadClip("pop"));
    Step();
    EXPECT_EQ(trace->Details("sound"), (std::vector<std::string>{"mixing loop", "mixing loop", "pop"}));
}

TEST_F(SdlAudio, WithoutADeviceTheGameRunsSilentWithOneWarning) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    std::string saved = was ? was : "";
    setenv("SDL_AUDIODRIVER", "no_such_audio_driver", 1);
    EXPECT_FALSE(dulsdl::InstallSdlAudio(E()));
    EXPECT_FALSE(dulsdl::InstallSdlAudio(E()));
    if (was) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    EXPECT_EQ(LogsMentioning("no sound device"), 1);

    AudioSource* a = Source("Sfx");
    a->clip = Resources::LoadClip("chime");
    a->Play();
    RunFor(1);
    EXPECT_TRUE(a->isPlaying());
    EXPECT_TRUE(trace->Has("sound", "chime"));
}

}  // namespace
}  // namespace dul
