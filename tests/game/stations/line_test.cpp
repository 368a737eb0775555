#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/core/settings.h"
#include "game/ads/ads_runtime.h"
#include "game/sharing/show_toast.h"
#include "game/shell/constants.h"
#include "platform/ads/test_ad_network.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

class Line : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        // The menu's ad service asks its network; a held one answers nothing during the walk, so
        // how long the walk takes never brings an ad's lines into a scene's.
        InstallAds(E(), {.network = std::make_shared<mobileads::TestAdNetwork>(mobileads::TestAdNetwork::Settings{
                             mobileads::FillMode::Fill, std::chrono::milliseconds(3), std::chrono::milliseconds(40),
                             /*held=*/true})});
    }
    void Tap(const std::string& name) {
        Vec2 at = ScreenOf(name);
        Down(at);
        Up(at);
    }
    // Through the loading scene to the next one.
    void Through() {
        ASSERT_EQ(E().ActiveSceneName(), "LoadingScene");
        RunFor(4.2);
    }
};

// Every scene file, with every template it takes, loads without a single complaint, and has the
// main camera the screen conversions refer to. (Off Android, so that the splash's plugin call,
// whose only outcome on the desktop is the bridge's line about the missing plugin, says nothing.)
TEST_F(Line, EverySceneLoadsWithoutALogLine) {
    InstallJavaBridge(E(), {.offAndroid = true});
    std::vector<std::string> scenes = E().SceneList();
    scenes.insert(scenes.end(), {"Playground", "AdTestScene"});
    for (const std::string& name : scenes) {
        SCOPED_TRACE(name);
        trace->Clear();
        LoadScene(name);
        Step(3);
        auto lines = test::LogLines(*trace);
        EXPECT_TRUE(lines.empty()) << lines.front();
        ASSERT_NE(Camera::main(), nullptr);
        EXPECT_EQ(Camera::main()->gameObject()->name, "Main Camera");
    }
}

// The stations not built yet stand in with their next (and back) buttons, so the whole line runs
// to the end and home again. A built station is only visited: its own play-through reaches its
// next button, and the walk goes on from the scene after it.
TEST_F(Line, TheNextButtonsWalkFromTheMixingStationToTheMainMenu) {
    struct Stop {
        const char* scene;
        bool back;
        bool built;
    };
    const Stop line[] = {{"MixingScene", true, true},      {"PouringScene", true, true},
                         {"BakingScene", true, true},      {"DecorationScene", false, false},
                         {"FinalScene", false, true},     {"MainMenuScene", false, false}};
    LoadScene(line[0].scene);
    for (size_t i = 0; i + 1 < std::size(line); ++i) {
        SCOPED_TRACE(line[i].scene);
        RunFor(0.6);  // past the black cover's fade
        ASSERT_EQ(E().ActiveSceneName(), line[i].scene);
        EXPECT_EQ(Find("BackButton") != nullptr, line[i].back);
        if (line[i].built) {
            LoadScene(line[i + 1].scene);
            continue;
        }
        EXPECT_NE(Find("NextButton"), nullptr);
        Tap("NextButton");
        Through();
    }
    EXPECT_EQ(E().ActiveSceneName(), "MainMenuScene");

    // And back: the pouring station returns to the mixing station.
    LoadScene("PouringScene");
    RunFor(0.6);
    Tap("BackButton");
    Through();
    EXPECT_EQ(E().ActiveSceneName(), "MixingScene");
}

}  // namespace
}  // namespace dulcino
