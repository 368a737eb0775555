#include <gtest/gtest.h>

#include "engine/anim/particle_system.h"
#include "engine/ui/image.h"
#include "game/shell/constants.h"
#include "game/shell/settings_button.h"
#include "tests/game/shell/test_ads.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// The settings bar as every gameplay scene carries it, in a scene with nothing else that asks
// it for its buttons.
const char* kBarScene = R"({"objects": [
  {"template": "Prefabs/Sfx"},
  {"template": "Prefabs/Toast"},
  {"name": "Canvas", "canvas": true, "children": [
    {"template": "Prefabs/SettingsBar", "SettingsButton": {"blackBg": "Canvas/BlackCover", "dialogs": {"ref": "Canvas/Dialogs", "component": "DialogsScript"}}},
    {"template": "Prefabs/Dialogs"},
    {"template": "Prefabs/BlackCover"}]}]})";

class BarTest : public test::EngineTest {
protected:
    void Open(const std::string& scene = "") {
        if (scene.empty()) LoadJson("BarScene", kBarScene);
        else LoadScene(scene);
        Step();
        bar = Find("SettingsBar")->GetComponent<SettingsButton>();
        ASSERT_NE(bar, nullptr);
        next = FindAny("NextButton");
        back = FindAny("BackButton");
        cover = FindAny("BlackCover");
    }
    void Click(const std::string& name) {
        Vec2 at = ScreenOf(name);
        Down(at);
        Up(at);
    }
    int Count(const std::string& sound) {
        auto s = trace->Details("sound");
        return int(std::count(s.begin(), s.end(), sound));
    }
    SettingsButton* bar = nullptr;
    GameObject *next = nullptr, *back = nullptr, *cover = nullptr;
};

TEST_F(BarTest, AtCreationTheButtonsAreHiddenAndTheCoverFadesOutInHalfASecond) {
    Open();
    EXPECT_FALSE(next->activeSelf());
    EXPECT_FALSE(back->activeSelf());
    Image* img = cover->GetComponent<Image>();
    EXPECT_TRUE(cover->activeSelf());
    RunFor(0.25);
    EXPECT_NEAR(img->color.a, 0.5f, 0.05f);
    RunFor(0.25 + dt);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_EQ(img->color, (Color{1, 1, 1, 1}));  // shown again, it covers at once
    EXPECT_TRUE(bar->prevScene.empty());
    EXPECT_TRUE(bar->nextScene.empty());
}

// The next button stands where the bar stands, mirrored across the screen's centre line, and
// both are whole on the screen: a phone, the reference screen and a tablet; and still so when
// the window is then resized to a landscape one (the bar pinned to its corner, the next button
// following it to the other side).
TEST_F(BarTest, TheNextButtonMirrorsTheBarAndBothAreOnScreen) {
    auto check = [&] {
        Vec3 b = bar->gameObject()->position(), n = next->position();
        EXPECT_NEAR(n.x, -b.x, 1e-3);
        EXPECT_NEAR(n.y, b.y, 1e-3);
        Vec2 half = E().CanvasSize() * 0.5f;
        for (GameObject* g : {next, back, FindAny("SettingsButton")}) {
            Vec2 p = g->position().xy(), sz = g->GetComponent<Image>()->sprite->size * 0.5f;
            EXPECT_LE(std::abs(p.x) + sz.x, half.x) << g->name;
            EXPECT_GE(std::abs(p.x) - sz.x, half.x - 200) << g->name << " near its side";
            EXPECT_LE(p.y + sz.y, half.y) << g->name;
            EXPECT_GE(p.y - sz.y, -half.y) << g->name;
        }
    };
    for (Vec2 s : {Vec2{1080, 1920}, Vec2{540, 960}, Vec2{768, 1024}}) {
        SCOPED_TRACE(testing::Message() << s.x << "x" << s.y);
        E().platform().screen = s;
        Open("CakeMakingScene");
        bar->ShowNextButton("MixingScene", false);
        bar->ShowBackButton("X");
        check();
        E().platform().screen = {1920, 1080};
        Step();
        check();
    }
}

TEST_F(BarTest, ShowNextButtonWithAndWithoutItsAnimation) {
    TestAds ads = TestAds::Make(E(), mobileads::FillMode::Fill, [this] { Step(); });
    for (bool animate : {false, true}) {
        SCOPED_TRACE(animate);
        Open();
        Step();
        ASSERT_TRUE(ads.Showing(mobileads::OverlayKind::Banner));  // shown again after the load
        trace->Clear();
        bar->ShowNextButton("PouringScene", animate);
        EXPECT_TRUE(next->activeSelf());
        EXPECT_FALSE(ads.Showing(mobileads::OverlayKind::Banner));  // the banner goes either way
        auto* burst = bar->successParticles.get();
        Step(3);
        EXPECT_EQ(Count("applause"), animate ? 1 : 0);
        EXPECT_EQ(burst->particleCount() > 0, animate);
        if (animate) {
            EXPECT_LT(next->localScale.x, 0.5f);  // popping in from nothing
        }
        RunFor(1.0);
        // Popped in or not, it is at its rest scale, breathing a little while it waits.
        EXPECT_GE(next->localScale.x, 1 - 1e-3);
        EXPECT_LE(next->localScale.x, SettingsButton::kNextPulse + 1e-3);
    }
}

// The next button keeps a gentle pulse for as long as it waits: from its rest scale to 6 %
// bigger and back, every 1.6 s, after its pop-in; without a pop-in at once.
TEST_F(BarTest, TheNextButtonPulsesWhileItWaits) {
    for (bool animate : {true, false}) {
        SCOPED_TRACE(animate);
        Open();
        bar->ShowNextButton("PouringScene", animate);
        RunFor(animate ? 0.6 : 0.0);
        float lo = 10, hi = 0;
        for (int i = 0; i < int(10 / dt); ++i) {
            Step();
            lo = std::min(lo, next->localScale.x);
            hi = std::max(hi, next->localScale.x);
        }
        EXPECT_NEAR(lo, 1, 0.01);
        EXPECT_NEAR(hi, SettingsButton::kNextPulse, 0.01);
        EXPECT_NEAR(next->localScale.x, next->localScale.y, 1e-6);
    }
}

TEST_F(BarTest, WithoutTheAdServiceShowNextButtonDoesTheRest) {
    Open();
    bar->ShowNextButton("BakingScene", true);
    EXPECT_TRUE(next->activeSelf());
    Step();
    EXPECT_EQ(Count("applause"), 1);
}

TEST_F(BarTest, ASecondShowNextButtonReplacesTheTargetAndNextLeavesTheAdFlagAlone) {
    for (bool flag : {false, true}) {
        SCOPED_TRACE(flag);
        Open();
        RunFor(0.6);
        int listened = 0;
        bar->additionalEventOnNextClick.AddListener([&] { ++listened; });
        bar->ShowNextButton("PouringScene", true);
        bar->ShowNextButton("BakingScene", false);
        RunFor(1.0);  // the first call's pop-in has ended
        Constants::showAdOnLoad = flag;
        trace->Clear();
        Vec2 at = ScreenOf("NextButton");
        Down(at);
        E().PushInput({InputEvent::Type::Up, at});
        E().Step(dt);  // the click, and at the frame's end the loading scene
        EXPECT_EQ(Count("click"), 1);
        EXPECT_EQ(listened, 1);
        EXPECT_EQ(Constants::sceneToLoad, "BakingScene");
        EXPECT_EQ(Constants::showAdOnLoad, flag);
        EXPECT_EQ(E().ActiveSceneName(), "LoadingScene");
        EXPECT_EQ(trace->Details("scene"), (std::vector<std::string>{"LoadingScene"}));
    }
}

TEST_F(BarTest, NextClickedCoversTheSceneAndEndsTheBurst) {
    Open();
    RunFor(0.6);
    bar->ShowNextButton("PouringScene", true);
    Step();
    bar->NextClicked();  // as the button does, looked at before the frame ends
    EXPECT_TRUE(cover->activeSelf());
    EXPECT_EQ(cover->GetComponent<Image>()->color.a, 1);
    EXPECT_FALSE(bar->successParticles->gameObject()->activeSelf());
    EXPECT_TRUE(E().SceneLoadPending());
}

TEST_F(BarTest, TheBackButtonShowsHidesAndLeadsToItsScene) {
    Open();
    RunFor(0.6);
    bar->ShowBackButton("CakeMakingScene");
    EXPECT_TRUE(back->activeSelf());
    bar->HideBackButton();
    EXPECT_FALSE(back->activeSelf());
    bar->ShowBackButton("CakeMakingScene");
    int listened = 0;
    bar->additionalEventOnBackClick.AddListener([&] { ++listened; });
    Constants::showAdOnLoad = true;
    Click("BackButton");
    EXPECT_EQ(listened, 1);
    EXPECT_EQ(Count("click"), 1);
    EXPECT_EQ(Constants::sceneToLoad, "CakeMakingScene");
    EXPECT_TRUE(Constants::showAdOnLoad);
    EXPECT_EQ(E().ActiveSceneName(), "LoadingScene");
}

// What the gear menu will rely on: its seven buttons first, closed (hidden, at the gear), then
// the three children it does not open: back, next and the gear.
TEST_F(BarTest, EveryBarHasTheMenuButtonsFirstAndTheirThreeNeighboursLast) {
    for (const char* scene : {"CakeMakingScene", "MixingScene"}) {
        SCOPED_TRACE(scene);
        Open(scene);
        GameObject* g = bar->gameObject();
        ASSERT_EQ(g->childCount(), 10);
        GameObject* gear = g->GetChild(9);
        EXPECT_EQ(g->GetChild(7), back);
        EXPECT_EQ(g->GetChild(8), next);
        EXPECT_EQ(gear->name, "SettingsButton");
        EXPECT_EQ(bar->settingsButtonImage.get(), gear->GetComponent<Image>());
        for (int i = 0; i < 7; ++i) {
            GameObject* b = g->GetChild(i);
            EXPECT_FALSE(b->activeSelf()) << b->name;
            EXPECT_EQ(b->localPosition(), gear->localPosition()) << b->name;
        }
        EXPECT_EQ(bar->music->gameObject()->parent(), g);
        EXPECT_EQ(bar->sound->gameObject()->parent(), g);
        EXPECT_EQ(bar->xFactor, 100);
        EXPECT_EQ(bar->yFactor, 100);
    }
}

}  // namespace
}  // namespace dulcino
