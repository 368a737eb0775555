// The more-games panel: the button's cycling icon, the slide, the list reset and the store links.
#include <gtest/gtest.h>

#include "engine/core/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_rect.h"
#include "game/sharing/more_games_script.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

class MoreGames : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Settings::Reset();
        Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        Settings::Override("parentalGate", "false");  // the links open at once, with no gate
    }
    void TearDown() override {
        EngineTest::TearDown();
        Settings::Reset();
    }
    void Open() {
        LoadScene("FinalScene");
        Step();
        games = Find("SceneManager")->GetComponent<MoreGamesScript>();
        ASSERT_NE(games, nullptr);
        panel = games->moreGamesUI.get();
        RunFor(2.1);
        Tap("NoButton");  // the rate dialog
    }
    void Tap(const std::string& name) {
        Vec2 at = ScreenOf(name);
        Down(at);
        Up(at);
    }
    float PanelY() const { return panel->localPosition().y; }

    MoreGamesScript* games = nullptr;
    GameObject* panel = nullptr;
};

// With three icons the button shows the second first, then the third, the first and the second
// again, one every 0.85 s; with one it keeps it, with none the button keeps its picture.
TEST_F(MoreGames, TheIconsCycleFromTheSecondEvery085Seconds) {
    LoadJson("Icons", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "Three", "components": [{"type": "Image", "sprite": "GameImages/MoreGames/Icon5"},
         {"type": "MoreGamesScript", "moregamesImage": {"ref": "Canvas/Three", "component": "Image"},
          "icons": ["GameImages/MoreGames/Icon1", "GameImages/MoreGames/Icon2", "GameImages/MoreGames/Icon3"]}]},
      {"name": "One", "components": [{"type": "Image", "sprite": "GameImages/MoreGames/Icon5"},
         {"type": "MoreGamesScript", "moregamesImage": {"ref": "Canvas/One", "component": "Image"},
          "icons": ["GameImages/MoreGames/Icon4"]}]},
      {"name": "None", "components": [{"type": "Image", "sprite": "GameImages/MoreGames/Icon5"},
         {"type": "MoreGamesScript", "moregamesImage": {"ref": "Canvas/None", "component": "Image"}}]}]}]})");
    auto icon = [&](const char* name) {
        const std::string& p = Find(name)->GetComponent<Image>()->sprite->path;
        return p.substr(p.size() - 1);
    };
    Step();  // the scene's start: the first change at once
    const double start = Now();
    const struct {
        double at;
        const char* three;
    } expected[] = {{0, "2"}, {0.85, "3"}, {1.7, "1"}, {2.55, "2"}};
    for (auto& e : expected) {
        RunFor(e.at - (Now() - start) + dt / 2);  // just past the moment
        EXPECT_EQ(icon("Three"), e.three) << e.at;
        EXPECT_EQ(icon("One"), "4");
        EXPECT_EQ(icon("None"), "5");
    }
    // Just before the next change the icon has not moved yet.
    RunFor(0.85 - 2 * dt);
    EXPECT_EQ(icon("Three"), "2");
}

TEST_F(MoreGames, ThePanelSlidesUpAndDownAndTheListIsBackAtItsStart) {
    Open();
    GameObject* list = games->scroll.get();
    const Vec2 listStart = list->anchoredPosition();
    EXPECT_FALSE(panel->activeSelf());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Tap("MoreGamesButton");
        EXPECT_TRUE(panel->activeSelf());
        RunFor(0.1);
        EXPECT_NEAR(PanelY(), -950 * 0.25f, 1);  // out-expo: three quarters of the way in a fifth of the time
        RunFor(0.45);
        EXPECT_NEAR(PanelY(), 0, 1e-3);
        EXPECT_EQ(list->anchoredPosition(), listStart);
        // Scroll the list up with the finger.
        Vec2 from = ScreenOf("GameButton3");
        Drag(from, from + Vec2{0, 300}, 10);
        RunFor(1.0);
        EXPECT_GT(list->anchoredPosition().y, listStart.y + 50);
        Tap("MoreGamesCloseButton");
        RunFor(0.4);
        EXPECT_TRUE(panel->activeSelf());  // hidden only when the slide ends
        RunFor(0.15);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_NEAR(PanelY(), -950, 1e-3);
        EXPECT_EQ(list->anchoredPosition(), listStart);
    }
}

// A press of the button while the panel is sliding away brings it back up to stay.
TEST_F(MoreGames, OpeningWhileItClosesKeepsThePanelUp) {
    Open();
    Tap("MoreGamesButton");
    RunFor(0.6);
    Tap("MoreGamesCloseButton");
    RunFor(0.15);  // mostly gone: the button is free again
    Tap("MoreGamesButton");
    RunFor(1.0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_NEAR(PanelY(), 0, 1e-3);
}

// Each game's tile opens that game's own store page from the settings, after the click.
TEST_F(MoreGames, EachGameOpensItsOwnStorePage) {
    const char* pages[] = {"icecream", "pizza", "cookie", "juice", "donut"};
    Open();
    Tap("MoreGamesButton");
    RunFor(0.6);
    auto* scroll = Find("GamesList")->GetComponent<ScrollRect>();
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE(k);
        scroll->SetVerticalNormalizedPosition(k <= 3 ? 1.f : 0.f);  // the last tiles are further down
        Step();
        trace->Clear();
        Tap("GameButton" + std::to_string(k));
        EXPECT_EQ(trace->Details("sound"), (std::vector<std::string>{"click"}));
        EXPECT_EQ(trace->Details("url"), (std::vector<std::string>{std::string("market://details?id=com.dulcino.") + pages[k - 1]}));
    }
    // A link given as it is opens as it is.
    trace->Clear();
    games->GameClicked("https://example.org/game");
    EXPECT_EQ(trace->Details("url"), (std::vector<std::string>{"https://example.org/game"}));
}

}  // namespace
}  // namespace dulcino
