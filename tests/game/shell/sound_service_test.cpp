/*
 * Plays the sound effects service and the music and sound switches against a small JSON scene,
 * then runs the shipped splash scene to check its timing. Sounds are judged by the "sound" and
 * "scene" events in the fixture's trace rather than by listening. The tests share two preferences,
 * "Sfx" and "Mfx": 0 means on, and playing treats the other values tried here as off. The switches
 * write these preferences and the service reads them, so the order of a preference write and a
 * play call decides what is heard.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/shell/sfx.h"
#include "game/shell/sound_switches.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// The service sits on the same object as its AudioSource, and its button sound is "click", the
// name the trace reports for it. Both images start on their "on" sprites, matching preferences at
// 0.
const char* kScene = R"({"objects": [
  {"name": "Sfx", "components": [{"type": "AudioSource"}, {"type": "Sfx", "buttonSound": "click"}]},
  {"name": "Canvas", "canvas": true, "children": [
    {"name": "MusicButton", "components": [{"type": "Image", "sprite": "GameImages/MainMenuScene/MusicOn"}]},
    {"name": "SoundButton", "components": [{"type": "Image", "sprite": "GameImages/MainMenuScene/SoundOn"}]}]}
]})";

class SoundService : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadJson("S", kScene);
        Step();
        sfx = Sfx::Find();
        ASSERT_NE(sfx, nullptr);
        music = {Find("MusicButton")->GetComponent<Image>(), Resources::LoadSprite("GameImages/MainMenuScene/MusicOn"),
                 Resources::LoadSprite("GameImages/MainMenuScene/MusicOff")};
        sound = {Find("SoundButton")->GetComponent<Image>(), Resources::LoadSprite("GameImages/MainMenuScene/SoundOn"),
                 Resources::LoadSprite("GameImages/MainMenuScene/SoundOff")};
        // Drops what loading recorded, so that Sounds() holds only what the test itself caused.
        trace->Clear();
    }
    std::vector<std::string> Sounds() { return trace->Details("sound"); }
    AudioClipPtr Clip(const char* n) { return Resources::LoadClip(n); }
    Sfx* sfx = nullptr;
    SwitchButton music, sound;
};

TEST_F(SoundService, EveryOverloadIsSilentWhenEffectsAreOff) {
    // 1 is off: the value reads as a mute flag, not as an enabled flag.
    PlayerPrefs().SetInt("Sfx", 1);
    sfx->PlayButtonSound();
    sfx->PlayButtonSound("Home Clicked");
    sfx->PlaySoundEffect(Clip("pop"));
    sfx->PlaySoundEffect(Clip("pop"), 0.2f);
    sfx->PlaySoundEffect(Clip("mixing"), true);
    sfx->PlaySoundEffect("FbLike Clicked", Clip("pop"));
    // Outlasts the 0.2 s delay above, so a delayed play that slipped past the switch would show up
    // here.
    RunFor(1.0);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(sfx->audioSource->isPlaying());
}

TEST_F(SoundService, ADelayedPlayDecidesAtCallTime) {
    sfx->PlaySoundEffect(Clip("pop"), 0.5f);  // on now: sounds even if switched off meanwhile
    PlayerPrefs().SetInt("Sfx", 1);
    sfx->PlaySoundEffect(Clip("ding"), 0.5f);  // off now: never sounds
    PlayerPrefs().SetInt("Sfx", 0);
    // 0.45 s is just short of the 0.5 s delay; the next 0.1 s crosses it, at 0.55 s.
    RunFor(0.45);
    EXPECT_TRUE(Sounds().empty());
    RunFor(0.1);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"pop"}));
}

TEST_F(SoundService, LoopReplacesTheChannelsClipAndFalseDoesNothing) {
    sfx->PlaySoundEffect(Clip("mixing"), false);
    EXPECT_TRUE(Sounds().empty());
    sfx->PlaySoundEffect(Clip("mixing"), true);
    sfx->PlaySoundEffect(Clip("pop"));  // one-shots overlap the loop
    sfx->PlaySoundEffect(Clip("baking"), true);
    // The one-shot left the channel's clip alone, while the second loop took it over from
    // "mixing".
    EXPECT_EQ(sfx->audioSource->clip->name, "baking");
    EXPECT_TRUE(sfx->audioSource->loop);
    auto s = Sounds();
    ASSERT_GE(s.size(), 3u);
    EXPECT_EQ(s[0], "mixing loop");
    EXPECT_EQ(s[1], "pop");
    EXPECT_EQ(s.back(), "baking loop");
    sfx->PauseSoundEffect();
    sfx->ResumeSoundEffect();
    EXPECT_TRUE(sfx->audioSource->isPlaying());
    sfx->StopSoundEffect();
    EXPECT_FALSE(sfx->audioSource->isPlaying());
}

TEST_F(SoundService, FadeBringsTheVolumeBackToOneWithoutStopping) {
    sfx->PlaySoundEffect(Clip("mixing"), true);
    sfx->FadeOutSoundEffect();
    RunFor(0.1);
    EXPECT_LT(sfx->audioSource->volume, 0.5f);
    // By 0.2 s the fade is over and the volume is restored; left at the faded level, later sounds
    // on this source would be quiet too.
    RunFor(0.1);
    EXPECT_FLOAT_EQ(sfx->audioSource->volume, 1.0f);
    EXPECT_TRUE(sfx->audioSource->isPlaying());
}

TEST_F(SoundService, MusicSwitchOffAndOnRestartsFromTheBeginning) {
    AudioSource* gameMusic = EnsureMusic();
    ASSERT_NE(gameMusic, nullptr);
    EXPECT_EQ(E().FindWithTag("Music")->name, "Music");
    EXPECT_TRUE(gameMusic->isPlaying());
    // Moves the playhead well past 0.05 s, so the time check below can tell a restart from a
    // resume.
    RunFor(1.0);
    MusicClicked(sfx, music, gameMusic);
    EXPECT_EQ(PlayerPrefs().GetInt("Mfx"), 1);
    EXPECT_FALSE(gameMusic->isPlaying());
    EXPECT_EQ(music.image->sprite, music.offSprite);
    MusicClicked(sfx, music, gameMusic);
    EXPECT_TRUE(gameMusic->isPlaying());
    EXPECT_LT(gameMusic->time(), 0.05);
    EXPECT_EQ(music.image->sprite, music.onSprite);
    EXPECT_EQ(EnsureMusic(), gameMusic);  // one music object per run
    EXPECT_EQ(E().FindAllWithTag("Music").size(), 1u);
}

// The preference flips before the click is attempted, and the click obeys the new value: 0 to 1 is
// silent, 1 to 0 gives the single click.
TEST_F(SoundService, SoundSwitchClicksOnlyWhenJustTurnedOn) {
    SoundClicked(sfx, sound);
    EXPECT_EQ(PlayerPrefs().GetInt("Sfx"), 1);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(sound.image->sprite, sound.offSprite);
    SoundClicked(sfx, sound);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"click"}));
    EXPECT_EQ(sound.image->sprite, sound.onSprite);
}

TEST_F(SoundService, AnOddValueCountsAsOffForPlayingButShowsTheOnSprite) {
    // 2 separates the two readings: playing needs exactly 0, whereas the off sprite needs exactly
    // 1, so 2 is silent under an "on" picture.
    PlayerPrefs().SetInt("Sfx", 2);
    PlayerPrefs().SetInt("Mfx", 2);
    ShowSwitchSprites(music, sound);
    EXPECT_EQ(music.image->sprite, music.onSprite);
    EXPECT_EQ(sound.image->sprite, sound.onSprite);
    sfx->PlayButtonSound();
    EXPECT_TRUE(Sounds().empty());
    AudioSource* gameMusic = EnsureMusic();
    EXPECT_FALSE(gameMusic->isPlaying());
    PlayerPrefs().SetInt("Sfx", 1);
    ShowSwitchSprites(music, sound);
    EXPECT_EQ(sound.image->sprite, sound.offSprite);
}

// A null music source is allowed: the preference and the sprite change without it.
TEST_F(SoundService, WithoutMusicObjectTheSwitchStillWritesAndShows) {
    MusicClicked(sfx, music, nullptr);
    EXPECT_EQ(PlayerPrefs().GetInt("Mfx"), 1);
    EXPECT_EQ(music.image->sprite, music.offSprite);
}

// ---- the splash timeline

class Splash : public test::EngineTest {};

TEST_F(Splash, ThreeBouncesThreeBlinksThenTheMenuAt385) {
    LoadScene("SplashScene");
    RunFor(4.5);
    std::vector<test::TraceEvent> sounds;  // the splash's own, before the menu opens
    for (auto& e : trace->events) {
        // The menu may make sounds of its own within the 4.5 s run, so collecting stops at its
        // scene event.
        if (e.kind == "scene" && e.detail == "MainMenuScene") break;
        if (e.kind == "sound") sounds.push_back(e);
    }
    ASSERT_EQ(sounds.size(), 6u);
    double want[6] = {0.14, 1.07, 2.13, 3.10, 3.35, 3.60};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(sounds[i].detail, i < 3 ? "bounce" : "blink");
        EXPECT_NEAR(sounds[i].t, want[i], 2 * dt + 1e-6) << i;
    }
    auto scenes = trace->Of("scene");
    ASSERT_EQ(scenes.size(), 2u);  // the splash itself, then the menu, once
    EXPECT_EQ(scenes[1].detail, "MainMenuScene");
    // Measured from the splash's own scene event, so time spent before the load does not count.
    EXPECT_NEAR(scenes[1].t - scenes[0].t, 3.85, dt + 1e-6);
    EXPECT_EQ(E().platform().targetFrameRate, 60);
    EXPECT_FALSE(E().platform().multiTouch);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs().GetInt("isFromGamePlay", -1), 0);
}

TEST_F(Splash, EyesShowOnlyDuringBlinks) {
    LoadScene("SplashScene");
    GameObject* eyes = FindAny("Eyes");
    int frames = 0;
    // Stops at 3.8 s, before the menu replaces the splash at 3.85 s, so the eyes object is still
    // there to be asked.
    for (int i = 0; i < int(3.8 / dt); ++i) {
        Step();
        if (eyes->activeInHierarchy()) ++frames;
    }
    // 0.3 s is 18 frames at 60 per second; the slack of 3 allows one frame for each blink.
    EXPECT_NEAR(frames, 18, 3);  // 3 × 0.1 s
}

TEST_F(Splash, WithEffectsOffTheTimelineIsTheSameAndSilent) {
    PlayerPrefs().SetInt("Sfx", 1);
    LoadScene("SplashScene");
    // The silence is checked before the menu opens; the further 0.7 s then carries the run past
    // the scene change.
    RunFor(3.8);
    EXPECT_TRUE(trace->Details("sound").empty());
    RunFor(0.7);
    auto scenes = trace->Of("scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_NEAR(scenes[1].t - scenes[0].t, 3.85, dt + 1e-6);
}

}  // namespace
}  // namespace dulcino
