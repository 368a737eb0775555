#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/input/event_system.h"
#include "engine/physics/physics.h"
#include "game/ads/admob_script.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_runtime.h"
#include "game/sharing/show_toast.h"
#include "game/shell/main_menu_scene.h"
#include "game/shell/parental_gate.h"
#include "game/shell/parents_corner.h"
#include "platform/http/reachability.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

class Corner : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Open();
    }
    // The main menu of a run on this test's data folder.
    void Open(bool ads = false) {
        Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        Settings::Override("adsMode", ads ? "\"fill\"" : "\"no-fill\"");
        InstallJavaBridge(E(), {.offAndroid = false, .settle = true});
        InstallAds(E(), {.network = nullptr, .settleLoads = true});
        LoadScene("MainMenuScene");
        RunFor(0.5);
        corner = E().FindObjectOfType<MainMenuScene>()->parentsCorner.get();
        ASSERT_NE(corner, nullptr);
    }
    // The game is closed and started again: a new engine on the same data folder.
    void NextRun(bool ads = false) {
        engine.reset();
        engine = std::make_unique<Engine>();
        engine->platform().screen = screen;
        engine->platform().dataPath = data->path();
        engine->platform().reachability = std::make_shared<http::HttpReachability>();
        engine->prefs().Open(data->path());
        EventSystem::Install(*engine);
        Physics2D::Install(*engine);
        engine->LoadSceneListFile(Resources::AssetPath("scenes/scenes.json"));
        Open(ads);
    }
    void Tap(const std::string& name) {
        Vec2 p = ScreenOf(name);
        Down(p);
        Up(p);
    }
    void PassTheGate() {
        GameObject* g = Find("ParentalGate");
        ASSERT_NE(g, nullptr);
        RunFor(0.4);  // the panel has popped up
        for (int d : g->GetComponent<ParentalGate>()->answer()) Tap("Key" + std::to_string(d));
        RunFor(0.4);
    }
    ParentsCorner* corner = nullptr;
};

// The lock opens the corner only for someone who passes the gate; the cross and the back key
// close it, and the back key then reaches the menu again.
TEST_F(Corner, TheLockOpensItBehindTheGate) {
    Tap("ParentsButton");
    EXPECT_TRUE(trace->Has("gate", "shown"));
    EXPECT_FALSE(corner->isOpen());
    Tap("GateCloseButton");
    EXPECT_FALSE(corner->isOpen());

    Tap("ParentsButton");
    PassTheGate();
    EXPECT_TRUE(corner->isOpen());
    EXPECT_NE(Find("Note")->GetComponent<Text>()->text.find("child-directed, rated G"), std::string::npos);
    Tap("ParentsCloseButton");
    EXPECT_FALSE(corner->isOpen());

    Tap("ParentsButton");
    PassTheGate();
    RunFor(3.5);  // past the time in which the menu ignores the back key
    E().PushInput({InputEvent::Type::KeyDown, {}, Key::Escape});
    Step();
    EXPECT_FALSE(corner->isOpen());
    EXPECT_EQ(Find("ExitDialog"), nullptr) << "that back key was the corner's";
}

// Every switch of the corner is a preference: off by default (Extra help, Tap to place), kept
// when the game is started again, and the menu's own music and sound buttons agree with it.
TEST_F(Corner, ItsSwitchesPersistAcrossRuns) {
    Settings::Override("parentalGate", "false");
    Tap("ParentsButton");
    ASSERT_TRUE(corner->isOpen());
    RunFor(0.4);
    EXPECT_EQ(corner->extraHelp->sprite, corner->switchOffSprite);
    EXPECT_EQ(corner->tapToPlace->sprite, corner->switchOffSprite);
    for (const char* s : {"ExtraHelpSwitch", "TapToPlaceSwitch", "ParentsMusicButton", "ParentsSoundButton"}) Tap(s);
    auto* menu = E().FindObjectOfType<MainMenuScene>();
    EXPECT_EQ(menu->music->sprite, menu->musicOffSprite);
    EXPECT_EQ(menu->sound->sprite, menu->soundOffSprite);

    NextRun();
    for (const char* key : {"ExtraHelp", "TapToPlace", "Mfx", "Sfx"}) EXPECT_EQ(PlayerPrefs().GetInt(key, 0), 1) << key;
    Settings::Override("parentalGate", "false");
    Tap("ParentsButton");
    RunFor(0.4);
    EXPECT_EQ(corner->extraHelp->sprite, corner->switchOnSprite);
    EXPECT_EQ(corner->tapToPlace->sprite, corner->switchOnSprite);
    EXPECT_EQ(corner->music->sprite, corner->musicOffSprite);
    EXPECT_EQ(corner->sound->sprite, corner->soundOffSprite);

    Tap("ExtraHelpSwitch");
    EXPECT_EQ(PlayerPrefs().GetInt("ExtraHelp", 1), 0);
    EXPECT_EQ(corner->extraHelp->sprite, corner->switchOffSprite);
}

// The banner stays away while the corner is open (on a landscape screen it would cover the
// panel's top and its cross) and comes back when it closes.
TEST_F(Corner, TheBannerStaysAwayWhileItIsOpen) {
    NextRun(true);
    AdMobScript* provider = FindAdsManager()->admob.get();
    ASSERT_TRUE(provider->bannerView && provider->bannerView->IsVisible());
    Settings::Override("parentalGate", "false");
    Tap("ParentsButton");
    EXPECT_FALSE(provider->bannerView->IsVisible());
    RunFor(0.4);
    Tap("ParentsCloseButton");
    EXPECT_FALSE(corner->isOpen());
    EXPECT_TRUE(provider->bannerView->IsVisible());
}

}  // namespace
}  // namespace dulcino
