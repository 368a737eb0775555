// The gear menu of the settings bar, played with the pointer in a real station.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/settings.h"
#include "engine/render/draw_order.h"
#include "engine/ui/image.h"
#include "engine/ui/raycast.h"
#include "game/sharing/screenshot_script.h"
#include "game/shell/settings_button.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

class GearMenu : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Settings::Reset();
        Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        Settings::Override("snapshotFolder", pictures.path());
        Settings::Override("parentalGate", "false");  // the store and social pages open at once, with no gate
    }
    void TearDown() override {
        EngineTest::TearDown();
        Settings::Reset();
    }
    void Open(const std::string& scene = "MixingScene") {
        LoadScene(scene);
        RunFor(0.6);  // the black cover takes every touch while it fades out
        bar = Find("SettingsBar")->GetComponent<SettingsButton>();
        ASSERT_NE(bar, nullptr);
        rest.clear();
        for (int i = 0; i < bar->gameObject()->childCount(); ++i) rest.push_back(bar->gameObject()->GetChild(i)->localPosition());
    }
    void Tap(const std::string& name) {
        Vec2 at = ScreenOf(name);
        Down(at);
        Up(at);
    }
    Vec3 Offset(int child) const { return bar->gameObject()->GetChild(child)->localPosition() - rest[size_t(child)]; }
    int Count(const std::string& kind, const std::string& detail) const {
        auto d = trace->Details(kind);
        return int(std::count(d.begin(), d.end(), detail));
    }
    const std::string& GearSprite() const { return bar->settingsButtonImage->sprite->path; }

    test::TempDir pictures;
    SettingsButton* bar = nullptr;
    std::vector<Vec3> rest;
};

// Where each child of the bar stands with the menu open: home and restart to the right, the other
// five down the column, the back button below them.
struct OpenPlace {
    const char* name;
    Vec3 offset;
};
const OpenPlace kOpen[] = {{"HomeButton", {100, 0, 0}},    {"RestartButton", {200, 0, 0}},
                           {"CameraButton", {0, -100, 0}}, {"RateButton", {0, -200, 0}},
                           {"LikeButton", {0, -300, 0}},   {"MusicButton", {0, -400, 0}},
                           {"SoundButton", {0, -500, 0}}};

TEST_F(GearMenu, OpensInAQuarterSecondAndClosesWithEachButtonHiddenOnlyWhenItsMoveEnds) {
    Open();  // the mixing station shows its back button
    GameObject* back = bar->backButton.get();
    ASSERT_TRUE(back->activeSelf());
    Tap("SettingsButton");
    EXPECT_TRUE(bar->isMenuOpen);
    EXPECT_FALSE(bar->canClick);
    EXPECT_EQ(GearSprite(), "GameImages/SettingsBar/GearOpen");
    RunFor(0.25);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(kOpen[i].name);
        GameObject* b = bar->gameObject()->GetChild(i);
        EXPECT_EQ(b->name, kOpen[i].name);
        EXPECT_TRUE(b->activeSelf());
        EXPECT_NEAR(Offset(i).x, kOpen[i].offset.x, 1e-3);
        EXPECT_NEAR(Offset(i).y, kOpen[i].offset.y, 1e-3);
    }
    EXPECT_NEAR(Offset(7).y, -506, 1e-3);  // the back button
    EXPECT_NEAR(Offset(7).x, 0, 1e-3);
    EXPECT_EQ(Offset(9), (Vec3{0, 0, 0}));  // the gear stays
    RunFor(0.2);
    EXPECT_TRUE(bar->canClick);

    Tap("SettingsButton");
    EXPECT_FALSE(bar->isMenuOpen);
    EXPECT_EQ(GearSprite(), "GameImages/SettingsBar/Gear");
    RunFor(0.2);  // still on their way in: all shown
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(bar->gameObject()->GetChild(i)->activeSelf()) << kOpen[i].name;
    RunFor(0.05 + dt);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(kOpen[i].name);
        EXPECT_FALSE(bar->gameObject()->GetChild(i)->activeSelf());
        EXPECT_NEAR(Offset(i).x, 0, 1e-3);
        EXPECT_NEAR(Offset(i).y, 0, 1e-3);
    }
    EXPECT_TRUE(back->activeSelf());  // home again, and never hidden by the menu
    EXPECT_NEAR(Offset(7).y, 0, 1e-3);
    EXPECT_EQ(Count("sound", "click"), 2);
}

TEST_F(GearMenu, ASecondPressWithinTheLockDoesNothing) {
    Open();
    Tap("SettingsButton");
    RunFor(0.2 - 2 * dt);
    Tap("SettingsButton");  // 0.2 s after the first
    EXPECT_TRUE(bar->isMenuOpen);
    EXPECT_EQ(Count("sound", "click"), 1);
    RunFor(0.3);
    EXPECT_NEAR(Offset(6).y, -500, 1e-3);  // where the first press sent it
    EXPECT_TRUE(bar->gameObject()->GetChild(6)->activeSelf());
    Tap("SettingsButton");  // past the lock
    EXPECT_FALSE(bar->isMenuOpen);
    EXPECT_EQ(Count("sound", "click"), 2);
}

// Each menu button, pressed with the finger in the open menu, does its own work after the click
// (the sound switch clicks after switching, so turned off it is silent).
TEST_F(GearMenu, EveryButtonDoesItsWork) {
    struct Case {
        const char* button;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"HomeButton", [this] { EXPECT_NE(Find("HomeDialog"), nullptr); }},
        {"RestartButton",
         [this] {  // the click and nothing else
             EXPECT_EQ(trace->Details("sound"), (std::vector<std::string>{"click"}));
             EXPECT_TRUE(trace->Details("url").empty());
             EXPECT_TRUE(trace->Details("scene").empty());
             EXPECT_EQ(Find("HomeDialog"), nullptr);
             EXPECT_TRUE(bar->gameObject()->activeSelf());
             EXPECT_EQ(E().time().timeScale, 1);
         }},
        {"RateButton",
         [this] {
             EXPECT_EQ(trace->Details("url"), (std::vector<std::string>{"market://details?id=com.dulcino.cakemaker"}));
         }},
        {"LikeButton",
         [this] {
             EXPECT_EQ(trace->Details("url"), (std::vector<std::string>{"https://www.facebook.com/dulcino.games"}));
         }},
        {"MusicButton",
         [this] {
             EXPECT_EQ(E().prefs().GetInt("Mfx"), 1);
             EXPECT_EQ(bar->music->sprite->path, "GameImages/SettingsBar/MusicOff");
         }},
        {"SoundButton",
         [this] {
             EXPECT_EQ(E().prefs().GetInt("Sfx"), 1);
             EXPECT_EQ(bar->sound->sprite->path, "GameImages/SettingsBar/SoundOff");
             EXPECT_TRUE(trace->Details("sound").empty());  // its click is heard only when turned on
         }},
        {"CameraButton",
         [this] {
             EXPECT_FALSE(bar->gameObject()->activeSelf());
             EXPECT_TRUE(trace->Has("sound", "camera"));
             EXPECT_NE(Find("CrossButton"), nullptr);  // the preview, shown at the press frame's end
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        E().prefs().DeleteAll();
        Open();
        Tap("SettingsButton");
        RunFor(0.3);
        trace->Clear();
        Tap(c.button);
        Step();
        auto sounds = trace->Details("sound");
        if (std::string(c.button) != "SoundButton") {
            EXPECT_EQ(sounds.empty() ? "" : sounds[0], "click");
        }
        c.check();
    }
}

TEST_F(GearMenu, SwitchedOffSoundsShowTheirOffPicturesFromTheStart) {
    E().prefs().SetInt("Mfx", 1);
    E().prefs().SetInt("Sfx", 1);
    Open();
    EXPECT_EQ(bar->music->sprite->path, "GameImages/SettingsBar/MusicOff");
    EXPECT_EQ(bar->sound->sprite->path, "GameImages/SettingsBar/SoundOff");
}

// The camera hides the bar while the gear's lock is still on; the cross brings it back with a
// gear that works, however many pictures are taken.
TEST_F(GearMenu, TheBarComesBackWithAWorkingGearAfterEverySnapshot) {
    Open();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        if (!bar->isMenuOpen) Tap("SettingsButton");
        RunFor(0.28);  // the menu is open, the lock still on
        Tap("CameraButton");
        EXPECT_FALSE(bar->gameObject()->activeSelf());
        Step();
        Tap("CrossButton");
        EXPECT_TRUE(bar->gameObject()->activeSelf());
        EXPECT_TRUE(bar->isMenuOpen);
        Tap("SettingsButton");
        EXPECT_FALSE(bar->isMenuOpen);
        RunFor(0.5);
    }
    EXPECT_EQ(bar->screenShot->OnCrossClicked.Count(), 1u);
}

// The objects whose graphics a frame draws, in drawing order.
std::vector<GameObject*> DrawnOrder(Engine& e) {
    struct Lister : DrawVisitor {
        std::vector<GameObject*> out;
        void OnGraphic(Graphic& g, const Affine&, float, bool) override { out.push_back(g.gameObject()); }
    } l;
    WalkDrawOrder(e, l);
    return l.out;
}

// A held item goes to the top of its canvas, past the dialogs and the preview in the hierarchy;
// what opens over it while the finger is down is still drawn over it and takes the pointer there.
TEST_F(GearMenu, AHeldItemPassesUnderTheDialogsThePreviewAndTheCover) {
    Open("CakeMakingScene");
    RunFor(1.0);  // the flour bag is offered at 1.45 s
    GameObject* bag = Find("Flour");
    ASSERT_NE(bag, nullptr);
    Vec2 at = ScreenOf("Flour");
    Down(at);
    Move(at + Vec2{0, 30});
    ASSERT_EQ(bag->parent(), Find("Canvas"));  // lifted for the drag
    struct Case {
        const char* over;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"HomeDialog", [this] { bar->dialogs->ShowMainMenuDialog(); }},
        {"SnapshotPreview", [this] { bar->screenShot->ScreenshotButtonClicked(); }},
        {"BlackCover", [this] { bar->blackBg->SetActive(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.over);
        c.open();
        Step();
        GameObject* over = FindAny(c.over);
        auto drawn = DrawnOrder(E());
        auto bagAt = std::find(drawn.begin(), drawn.end(), bag);
        auto overAt = std::find_if(drawn.begin(), drawn.end(), [&](GameObject* g) { return g->IsChildOf(over); });
        ASSERT_NE(bagAt, drawn.end());
        ASSERT_NE(overAt, drawn.end());
        EXPECT_LT(bagAt - drawn.begin(), overAt - drawn.begin());
        Graphic* hit = RaycastTop(E(), ScreenOf("Flour"));
        ASSERT_NE(hit, nullptr);
        EXPECT_TRUE(hit->gameObject()->IsChildOf(over)) << hit->gameObject()->Path();
    }
}

}  // namespace
}  // namespace dulcino
