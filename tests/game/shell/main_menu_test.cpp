/*
 * Checks the main menu at two levels. The fixture tests load the scene inside the test process,
 * press its buttons through the engine's input and read the menu object, stored preferences,
 * Constants, trace and audio state directly. The later tests launch the built game as a child
 * process with a timed input script and judge it only by its exit status, its trace on standard
 * output and its messages on standard error. Preferences and Constants link the steps: the menu's
 * Play button writes them, and the loading scene and the next visit to the menu act on them.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/settings.h"
#include "engine/ui/button.h"
#include "game/ads/ads_runtime.h"
#include "game/sharing/show_toast.h"
#include "game/shell/constants.h"
#include "game/shell/dialogs_script.h"
#include "game/shell/main_menu_scene.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;
namespace fs = std::filesystem;

// Call Open() before using menu, dialogs or IsUp(). Both pointers belong to the scene loaded at
// that moment, so a test that travels through other scenes has to fetch them again.
class MainMenu : public test::EngineTest {
protected:
    // The settings file is read first, the overrides follow, and the ads are installed last, when
    // their mode is already set.
    void SetUp() override {
        EngineTest::SetUp();
        Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        // No creatives: an interstitial would cover the station until someone closes it.
        Settings::Override("adsMode", "\"no-fill\"");
        Settings::Override("parentalGate", "false");  // links open at once, with no gate
        InstallJavaBridge(E(), {.offAndroid = false, .settle = true});
        InstallAds(E(), {.network = nullptr, .settleLoads = true});
    }
    // Can be called repeatedly in one test. Each call loads the scene anew and looks the objects
    // up again, so nothing is held over from the previous visit.
    void Open() {
        LoadScene("MainMenuScene");
        Step();
        menu = E().FindObjectOfType<MainMenuScene>();
        ASSERT_NE(menu, nullptr);
        dialogs = menu->dialogs.get();
        ASSERT_NE(dialogs, nullptr);
    }
    // The position is read once, before the press, so the release lands on the same point even if
    // the press moves or resizes the button.
    void Tap(const std::string& name) {
        Vec2 p = ScreenOf(name);
        Down(p);
        Up(p);
    }
    // The key is only queued by PushInput; the frame stepped after it is what lets the scene react
    // before the test looks.
    void Back() {
        E().PushInput({InputEvent::Type::KeyDown, {}, Key::Escape});
        Step();
    }
    // Runs on until the game time since the menu loaded is `seconds`.
    void RunUntilSceneTime(double seconds) {
        while (Time::timeSinceLevelLoad() < seconds - 1e-6) Step();
    }
    // A dialog with no object counts as not up, and so does one whose own object is on but sits
    // under an inactive parent.
    bool IsUp(DialogsScript::Dialog d) {
        GameObject* g = dialogs->DialogObject(d);
        return g && g->activeInHierarchy();
    }
    // Walks over the objects instead of using Find, which returns a single match and so could not
    // reveal a duplicate.
    int CountNamed(const std::string& name) {
        int n = 0;
        E().ForEachObject([&](GameObject* g) { n += g->name == name; });
        return n;
    }

    MainMenuScene* menu = nullptr;
    DialogsScript* dialogs = nullptr;
};

using D = DialogsScript::Dialog;

// Object identity is compared as well as the count: destroying the music and making it again would
// still leave one object, but not the same pointer.
TEST_F(MainMenu, MakesTheMusicAndTheAdServiceOnceAndKeepsThemAcrossVisits) {
    Open();
    GameObject* music = E().FindWithTag("Music");
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->name, "Music");
    AudioSource* channel = music->GetComponent<AudioSource>();
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_EQ(menu->gameMusic.get(), channel);
    GameObject* ads = E().Find("AdsManager");
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(menu->adsManager.get(), ads->GetComponent<AdsManager>());
    RunFor(1.0);
    const double playedFor = channel->time();

    Open();
    EXPECT_EQ(E().FindAllWithTag("Music").size(), 1u);
    EXPECT_EQ(E().FindWithTag("Music"), music);
    EXPECT_TRUE(channel->isPlaying());
    EXPECT_GE(channel->time(), playedFor) << "the second visit does not restart the music";
    EXPECT_EQ(CountNamed("AdsManager"), 1);
    EXPECT_EQ(E().Find("AdsManager"), ads);
}

// Mfx holds 1 for off and 0 for on. It is stored before Open() because the menu decides at its
// start whether the music plays.
TEST_F(MainMenu, MusicOffAtFirstStartMakesSilentMusicThatOnePressStartsFromTheBeginning) {
    PlayerPrefs().SetInt("Mfx", 1);
    Open();
    AudioSource* channel = menu->gameMusic.get();
    ASSERT_NE(channel, nullptr);
    EXPECT_FALSE(channel->isPlaying());
    EXPECT_EQ(menu->music->sprite, menu->musicOffSprite);
    EXPECT_EQ(menu->sound->sprite, menu->soundOnSprite);
    RunFor(1.0);
    Tap("MusicButton");
    EXPECT_EQ(PlayerPrefs().GetInt("Mfx"), 0);
    EXPECT_TRUE(channel->isPlaying());
    // A second has passed since the menu opened, so a channel that had been running unheard would
    // stand near 1.0 here.
    EXPECT_LT(channel->time(), 0.05);
    EXPECT_EQ(menu->music->sprite, menu->musicOnSprite);
}

// Sfx is inverted like Mfx: 1 is off. The click follows the new state, so switching off is silent
// and switching on is heard. The trace is cleared first so that the click found at the end can
// only come from these two presses.
TEST_F(MainMenu, SoundSwitchShowsAndStoresItsState) {
    Open();
    trace->Clear();
    Tap("SoundButton");
    EXPECT_EQ(PlayerPrefs().GetInt("Sfx"), 1);
    EXPECT_EQ(menu->sound->sprite, menu->soundOffSprite);
    EXPECT_FALSE(trace->Has("sound", "click"));
    Tap("SoundButton");
    EXPECT_EQ(PlayerPrefs().GetInt("Sfx"), 0);
    EXPECT_TRUE(trace->Has("sound", "click"));
}

TEST_F(MainMenu, PlayWritesTheFlagAndGoesThroughTheLoadingSceneAskingForAnAd) {
    Open();
    Tap("PlayButton");
    EXPECT_EQ(PlayerPrefs().GetInt("isFromGamePlay"), 1);
    EXPECT_EQ(Constants::sceneToLoad, "CakeMakingScene");
    EXPECT_TRUE(Constants::showAdOnLoad);
    EXPECT_EQ(E().ActiveSceneName(), "LoadingScene");
    EXPECT_TRUE(trace->Has("sound", "click"));
}

// The two times bracket the two-second mark, at 1.95 and 2.05. The run with 0 shows that the delay
// alone is not enough to bring up the dialog.
TEST_F(MainMenu, AsksForARatingTwoSecondsAfterAReturnFromAGameOnly) {
    for (int fromGame : {0, 1}) {
        SCOPED_TRACE(fromGame);
        PlayerPrefs().SetInt("isFromGamePlay", fromGame);
        Open();
        RunUntilSceneTime(1.95);
        EXPECT_FALSE(IsUp(D::Rate));
        RunUntilSceneTime(2.05);
        EXPECT_EQ(IsUp(D::Rate), fromGame == 1);
        EXPECT_EQ(AudioSystem::Of(E()).paused(), fromGame == 1);
        EXPECT_EQ(PlayerPrefs().GetInt("isFromGamePlay"), fromGame) << "the menu only reads it";
        if (fromGame) dialogs->NoClicked();
    }
}

// The presses at 3.4 and 3.6 bracket the limit of 3.5 seconds. The early press must also not be
// remembered, or the dialog would already be waiting.
TEST_F(MainMenu, BackKeyOpensTheExitDialogOnlyAfterThreeAndAHalfSecondsAndYesQuits) {
    Open();
    RunUntilSceneTime(3.4);
    Back();
    EXPECT_FALSE(IsUp(D::Exit));
    RunUntilSceneTime(3.6);
    Back();
    EXPECT_TRUE(IsUp(D::Exit));
    Back();
    EXPECT_TRUE(IsUp(D::Exit)) << "a second back shows it again";
    EXPECT_FALSE(E().platform().quitRequested);
    RunFor(0.4);
    Tap("YesButton");
    EXPECT_TRUE(E().platform().quitRequested);
    EXPECT_FALSE(AudioSystem::Of(E()).paused());
}

TEST_F(MainMenu, RateButtonOutsideDialogsResumesAudioAndOpensTheStorePage) {
    Open();
    // Pauses the game by hand with no dialog opened, so the checks after the tap show that the
    // button itself lifts the pause.
    dialogs->Pause();
    AudioSystem::Of(E()).SetPaused(true);
    Tap("RateButton");
    EXPECT_EQ(E().platform().openedUrls.back(), "market://details?id=" + Settings::GetString("packageName", ""));
    EXPECT_FALSE(AudioSystem::Of(E()).paused());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(trace->Details("url").size(), 1u);
}

TEST_F(MainMenu, MoreGamesOpensTheMakersGamesWithTheNameUrlEncoded) {
    // The override is JSON text, so a string value carries its own inner quotes.
    Settings::Override("publisherName", "\"Dulcino & Co. Kids/Games\"");
    Open();
    Tap("MoreGamesButton");
    EXPECT_EQ(E().platform().openedUrls.back(),
              Settings::GetString("storeSearchWeb", "") + "pub:Dulcino%20%26%20Co.%20Kids%2FGames");
    EXPECT_EQ(UrlEncode("a-b_c.d~e"), "a-b_c.d~e");
    // Encoding works on UTF-8 bytes, not characters: the single é is two bytes and becomes two
    // escapes.
    EXPECT_EQ(UrlEncode("café"), "caf%C3%A9");
}

// Every button of the menu and of its dialogs, in device pixels turned into dp.
TEST_F(MainMenu, EveryTargetFitsASmallFingerOnPhonesAndTablets) {
    struct Device {
        const char* name;
        Vec2 px;
        float dpi;
    };
    const Device devices[] = {
        {"small phone", {720, 1280}, 320},   {"phone", {1080, 1920}, 480}, {"long phone", {1080, 2400}, 440},
        {"dense phone", {1440, 3200}, 560},  {"tablet", {1200, 1920}, 240}, {"wide tablet", {1536, 2048}, 320},
    };
    for (const Device& d : devices) {
        SCOPED_TRACE(d.name);
        // Screen and density are set before Open(), so each device gets a freshly loaded menu.
        E().platform().screen = d.px;
        E().platform().dpi = d.dpi;
        Open();
        std::vector<Button*> buttons;
        for (GameObject* r : E().Roots()) r->GetComponentsInChildren(buttons, true);
        // Five buttons of the menu and two in each of four dialogs make at least 13. Without this
        // check the loop below would pass on an empty list.
        ASSERT_GE(buttons.size(), 5u + 4 * 2);
        for (Button* b : buttons) {
            GameObject* g = b->gameObject();
            Vec2 size = g->rectSize();
            Vec3 scale = g->lossyScale();
            // The shorter side counts. Rect size times object scale gives canvas units, the canvas
            // scale turns them into pixels, and 160 / dpi turns pixels into dp: at 480 dpi, 144 px
            // are 48 dp.
            float dp = std::min(size.x * scale.x, size.y * scale.y) * E().CanvasScale() * 160.f / d.dpi;
            EXPECT_GE(dp, 48.f) << g->Path();
            const bool main = g->name == "PlayButton" || g->name == "YesButton" || g->name == "NoButton";
            if (main) {
                EXPECT_GE(dp, 80.f) << g->Path();
            }
        }
    }
}

TEST_F(MainMenu, HomeFromAStationComesBackToTheMenuWhichAsksForARating) {
    Open();
    Tap("PlayButton");
    // Covers the loading scene's wait of about 4.05 s with a little to spare. No ad is loaded here
    // that could hold the station back.
    RunFor(4.2);
    ASSERT_EQ(E().ActiveSceneName(), "CakeMakingScene");
    EXPECT_FALSE(Constants::showAdOnLoad) << "the loading scene cleared it";
    // The station's own dialogs, as its gear menu will use them.
    GameObject* made = Find("Dialogs");
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->GetComponent<DialogsScript>(), nullptr);
    made->GetComponent<DialogsScript>()->ShowMainMenuDialog();
    RunFor(0.4);
    Tap("YesButton");
    EXPECT_EQ(E().ActiveSceneName(), "LoadingScene");
    EXPECT_TRUE(Constants::showAdOnLoad);
    RunFor(4.2);
    ASSERT_EQ(E().ActiveSceneName(), "MainMenuScene");
    // The menu opened at the start went away with its scene, so both pointers are fetched again
    // before IsUp() is used.
    menu = E().FindObjectOfType<MainMenuScene>();
    dialogs = menu->dialogs.get();
    RunUntilSceneTime(1.9);
    EXPECT_FALSE(IsUp(D::Rate));
    RunUntilSceneTime(2.1);
    EXPECT_TRUE(IsUp(D::Rate));
    EXPECT_EQ(E().FindAllWithTag("Music").size(), 1u);
    EXPECT_EQ(CountNamed("AdsManager"), 1);
}

// ---- the game as a program

struct GameRun {
    // rc is the raw result of std::system: 0 means success, but another value need not be the
    // program's plain exit code.
    std::string out, err;
    int rc = -1;
};

// Runs the game with its script, saved data and output in a temporary directory of its own, so
// runs share no preferences. args goes into the shell command unquoted, so it can hold several
// options, and callers quote any path in it themselves. The output is read into strings before the
// directory goes out of scope.
GameRun RunGame(const std::string& args, const std::string& input) {
    test::TempDir dir;
    const std::string script = dir.path() + "/run.input";
    std::ofstream(script) << input;
    const std::string out = dir.path() + "/out", err = dir.path() + "/err";
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '") + DULCINO_BIN +
                            "' --headless --trace --data-dir '" + dir.path() + "/data' --input '" + script + "' " +
                            args + " >'" + out + "' 2>'" + err + "'";
    GameRun r;
    r.rc = std::system(cmd.c_str());
    auto slurp = [](const std::string& f) {
        std::stringstream ss;
        ss << std::ifstream(f).rdbuf();
        return ss.str();
    };
    r.out = slurp(out);
    r.err = slurp(err);
    return r;
}

struct Line {
    double t;
    std::string kind, detail;
};

// Splits "t=5.10 scene LoadingScene" into 5.1, "scene" and "LoadingScene". Lines in another format
// are skipped, and a line with a kind alone gets an empty detail.
std::vector<Line> TraceLines(const std::string& out) {
    std::vector<Line> lines;
    std::istringstream in(out);
    for (std::string l; std::getline(in, l);) {
        double t;
        int n = 0;
        // %n stores how many characters were read, 7 in "t=5.10 ", and is not counted in sscanf's
        // result. n stays 0 if the scan stops before it.
        if (std::sscanf(l.c_str(), "t=%lf %n", &t, &n) != 1 || n == 0) continue;
        std::string rest = l.substr(n);
        auto sp = rest.find(' ');
        lines.push_back({t, rest.substr(0, sp), sp == std::string::npos ? "" : rest.substr(sp + 1)});
    }
    return lines;
}

TEST(MainMenuRun, FromLaunchToTheFirstStation) {
    // The interstitial after Play covers the loading scene's end; the back key closes it at 10 s.
    GameRun r = RunGame("--frames 700", "5.0 down @PlayButton\n5.1 up @PlayButton\n10.0 key escape\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    std::vector<Line> scenes, prefs;
    int adLines = 0;
    for (const Line& l : TraceLines(r.out)) {
        if (l.kind == "scene") scenes.push_back(l);
        if (l.kind == "pref" && l.detail.rfind("isFromGamePlay=", 0) == 0) prefs.push_back(l);
        adLines += l.kind == "ad";
    }
    // Has to stop the test on failure, since the lines below index four scenes.
    ASSERT_EQ(scenes.size(), 4u) << r.out;
    const char* order[] = {"SplashScene", "MainMenuScene", "LoadingScene", "CakeMakingScene"};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(scenes[i].detail, order[i]);
    EXPECT_NEAR(scenes[1].t, 3.85, 0.05);
    EXPECT_NEAR(scenes[2].t, 5.1, 0.05);
    // The game waits behind the interstitial (from 9.15 s): the station opens 0.05 s after it closes.
    EXPECT_NEAR(scenes[3].t, 10.05, 0.05);
    ASSERT_EQ(prefs.size(), 2u);
    EXPECT_EQ(prefs[0].detail, "isFromGamePlay=0");
    EXPECT_LT(prefs[0].t, scenes[1].t);
    EXPECT_EQ(prefs[1].detail, "isFromGamePlay=1");
    EXPECT_NEAR(prefs[1].t, scenes[2].t, 0.02);
    EXPECT_GT(adLines, 0);
}

TEST(MainMenuRun, BackKeyWaitsThreeAndAHalfSecondsAndYesQuits) {
    GameRun r = RunGame("--scene MainMenuScene --frames 900",
                    "3.0 key escape\n4.0 key escape\n4.6 down @YesButton\n4.7 up @YesButton\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    std::vector<Line> lines = TraceLines(r.out);
    double paused = -1, quit = -1;
    // Only the first pause is kept, so a dialog opened by the key at 3.0 would show up as 3.0
    // instead of 4.0.
    for (const Line& l : lines) {
        if (l.kind == "sound" && l.detail == "pause all" && paused < 0) paused = l.t;
        if (l.kind == "quit") quit = l.t;
    }
    EXPECT_NEAR(paused, 4.0, 0.05) << "the first back key came too early";
    EXPECT_NEAR(quit, 4.7, 0.05);
    EXPECT_LT(lines.back().t, 5.0) << "the run ended at the quit";
}

TEST(MainMenuRun, AMissingSettingGivesTheDefaultAndOneWarning) {
    test::TempDir assets;
    // Links everything except settings.json, so the run reads a copy lacking one entry while the
    // real file stays untouched.
    for (const char* sub : {"Resources", "scenes", "sounds", "fonts"})
        fs::create_directory_symlink(fs::path(DULCINO_SOURCE_DIR) / "assets" / sub, fs::path(assets.path()) / sub);
    nlohmann::json settings = nlohmann::json::parse(std::ifstream(DULCINO_SOURCE_DIR "/assets/settings.json"));
    settings.erase("packageName");
    std::ofstream(assets.path() + "/settings.json") << settings.dump(2);

    // Two taps make the game need the missing setting twice: both links must use the default, yet
    // only one line of the error output may name the setting.
    GameRun r = RunGame("--scene MainMenuScene --frames 120 --set parentalGate=false --assets '" + assets.path() + "'",
                    "0.5 down @RateButton\n0.6 up @RateButton\n1.0 down @RateButton\n1.1 up @RateButton\n");
    ASSERT_EQ(r.rc, 0) << r.err;
    int urls = 0;
    for (const Line& l : TraceLines(r.out))
        if (l.kind == "url") {
            ++urls;
            EXPECT_EQ(l.detail, "market://details?id=com.dulcino.cakemaker");
        }
    EXPECT_EQ(urls, 2);
    int warnings = 0;
    std::istringstream err(r.err);
    for (std::string l; std::getline(err, l);) warnings += l.find("packageName") != std::string::npos;
    EXPECT_EQ(warnings, 1) << r.err;
}

}  // namespace
}  // namespace dulcino
