// The final scene: the carried table in front of the chosen background, the start sequence, the
// scene's own menu and the way home.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/settings.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "game/sharing/screenshot_script.h"
#include "game/shell/constants.h"
#include "game/stations/final_scene.h"
#include "tests/game/shell/test_ads.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

struct Piece {
    const char* name;
    Vec2 pos;
    float rotation, scale;
};
// A few pieces as the decoration station leaves them: moved, turned and scaled.
const Piece kPieces[] = {{"Strawberry", {-92, 74}, 0, 1}, {"Candle", {30, 210}, -20, 1.3f}, {"Topper", {0, 6}, 35, 0.7f}};

class FinalTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Settings::Reset();
        Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        Settings::Override("snapshotFolder", pictures.path());
        Settings::Override("parentalGate", "false");  // the links open at once, with no gate
        Constants::sceneToLoad.clear();
        Constants::showAdOnLoad = false;
    }
    void TearDown() override {
        EngineTest::TearDown();
        Settings::Reset();
    }
    // The table as the decoration station hands it over: a top-level object kept across the load,
    // with its own picture, the cake and the pieces.
    GameObject* CarryTable(const std::string& tablePicture) {
        GameObject* t = E().CreateObject("Table");
        t->SetAnchoredPosition({12, -7});  // wherever it stood
        auto image = [](GameObject* g, const std::string& sprite) {
            g->AddComponent<Image>()->SetSprite(Resources::LoadSprite(sprite));
        };
        GameObject* img = E().CreateObject("TableImage", t);
        img->SetAnchoredPosition({0, -290});
        image(img, tablePicture);
        GameObject* cake = E().CreateObject("Cake", t);
        cake->SetAnchoredPosition({0, 10});
        image(cake, "GameImages/DecorationScene/Cake");
        GameObject* pieces = E().CreateObject("Pieces", t);
        for (const Piece& p : kPieces) {
            GameObject* g = E().CreateObject(p.name, pieces);
            g->SetAnchoredPosition(p.pos);
            g->localEulerAngles.z = p.rotation;
            g->localScale = {p.scale, p.scale, 1};
            image(g, "GameImages/DecorationScene/Fruit/Images/2");
        }
        E().DontDestroyOnLoad(t);
        return t;
    }
    void Open() {
        LoadScene("FinalScene");
        Step();
        scene = Find("SceneManager")->GetComponent<FinalScene>();
        ASSERT_NE(scene, nullptr);
    }
    void Tap(const std::string& name) {
        Vec2 at = ScreenOf(name);
        Down(at);
        Up(at);
    }
    int Tables() {
        int n = 0;
        E().ForEachObject([&](GameObject* g) { n += g->name == "Table"; });
        return n;
    }
    std::string Sprite(const std::string& object) {
        GameObject* g = FindAny(object);
        return g ? g->GetComponent<Image>()->sprite->path : "<none>";
    }

    test::TempDir pictures;
    FinalScene* scene = nullptr;
};

// The carried table becomes the fourth child beside the background, at the centre, with its own
// picture and every piece exactly as it was; the rays go behind it, as its first child.
TEST_F(FinalTest, TheCarriedTableStandsUnchangedInFrontOfTheBackground) {
    E().prefs().SetInt("Bg", 3);
    GameObject* table = CarryTable("GameImages/DecorationScene/Backgrounds/Tables/5");
    std::vector<GameObject*> before(table->children().begin(), table->children().end());
    Open();
    GameObject* canvas = Find("Canvas");
    EXPECT_EQ(table->parent(), canvas);
    EXPECT_EQ(table->GetSiblingIndex(), 2);  // fourth at creation; the rays have left since
    EXPECT_EQ(canvas->GetChild(0), scene->bg->gameObject());
    EXPECT_EQ(table->anchoredPosition(), (Vec2{0, 0}));
    EXPECT_FALSE(table->dontDestroyOnLoad);
    EXPECT_EQ(scene->cakeWithTable.get(), table);
    EXPECT_EQ(Tables(), 1);  // the scene's own default table is gone
    EXPECT_EQ(table->GetChild(0), scene->rays.get());
    EXPECT_EQ(scene->rays->anchoredPosition(), (Vec2{0, 40}));
    std::vector<GameObject*> after(table->children().begin() + 1, table->children().end());
    EXPECT_EQ(after, before);
    EXPECT_EQ(Sprite("TableImage"), "GameImages/DecorationScene/Backgrounds/Tables/5");  // not reloaded
    for (const Piece& p : kPieces) {
        SCOPED_TRACE(p.name);
        GameObject* g = Find(p.name);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->anchoredPosition(), p.pos);
        EXPECT_EQ(g->localEulerAngles.z, p.rotation);
        EXPECT_EQ(g->localScale.x, p.scale);
    }
    EXPECT_EQ(Sprite("Background"), "GameImages/DecorationScene/Backgrounds/Images/3");
}

// The background comes from "Bg": the one chosen, 1 when none was ever chosen, and the scene's
// own (with one line) when the number has no picture. Without a carried table the default one
// matches the background, or is the neutral one.
TEST_F(FinalTest, TheBackgroundAndTheDefaultTableFollowBg) {
    struct Case {
        int bg;  // 0: never written
        const char* background;
        const char* table;
        size_t logLines;
    };
    const Case cases[] = {
        {4, "Images/4", "GameImages/DecorationScene/Backgrounds/Tables/4", 0},
        {0, "Images/1", "GameImages/DecorationScene/Backgrounds/Tables/1", 0},
        {99, "Images/1", "GameImages/FinalScene/DefaultTable", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bg);
        E().prefs().DeleteAll();
        if (c.bg) E().prefs().SetInt("Bg", c.bg);
        trace->Clear();
        Open();
        EXPECT_EQ(Sprite("Background"), std::string("GameImages/DecorationScene/Backgrounds/") + c.background);
        EXPECT_EQ(Tables(), 1);
        EXPECT_EQ(Find("Table")->GetSiblingIndex(), 2);
        EXPECT_EQ(Sprite("TableImage"), c.table);
        EXPECT_NE(Find("Table")->Find("Cake"), nullptr);
        EXPECT_EQ(test::LogLines(*trace).size(), c.logLines);
    }
}

// Chime at once, applause and the burst at 0.55 s, the rate dialog at 2 s; the gear stays away
// all the while, also after a picture brings the bar back.
TEST_F(FinalTest, TheStartSequenceRunsOnTimeAndTheGearStaysHidden) {
    Open();  // its first frame is the scene's start
    const double start = Now();
    auto at = [&](const std::string& sound) {
        for (auto& e : trace->Of("sound"))
            if (e.detail == sound) return e.t - start;
        return -1.0;
    };
    auto runTo = [&](double t) { RunFor(t - (Now() - start)); };
    EXPECT_NEAR(at("chime"), 0, 1e-9);
    GameObject* rate = FindAny("RateDialog");
    auto* burst = FindAny("BurstLeft")->GetComponent<ParticleSystem>();
    runTo(0.5);
    EXPECT_FALSE(burst->isPlaying());
    runTo(1.95);
    EXPECT_NEAR(at("applause"), 0.55, 1.5 * dt);
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_FALSE(rate->activeSelf());
    runTo(2.0 + 1.5 * dt);
    EXPECT_TRUE(rate->activeSelf());
    GameObject* gear = scene->settingsButton->gameObject()->Find("SettingsButton");
    EXPECT_FALSE(gear->activeSelf());
    Tap("NoButton");
    Tap("CameraButton");
    Step();
    Tap("CrossButton");
    EXPECT_TRUE(scene->settingsButton->gameObject()->activeSelf());
    EXPECT_FALSE(gear->activeSelf());
}

// The picture leaves the scene's menu out (the frame it is read from draws none of it), and the
// menu is back right after, behind the preview.
TEST_F(FinalTest, TheSnapshotLeavesTheMenuOutAndTheMenuComesBack) {
    RenderSystem& rs = RenderSystem::Install(E());
    Open();
    RunFor(2.1);
    Tap("NoButton");
    auto menuDrawn = [&] {
        return std::any_of(rs.frame().cmds.begin(), rs.frame().cmds.end(), [](const DrawCmd& c) {
            return c.sprite && (c.sprite->path == "GameImages/FinalScene/MenuBar" ||
                                c.sprite->path == "GameImages/SettingsBar/Home");
        });
    };
    ASSERT_TRUE(menuDrawn());
    Tap("CameraButton");  // the picture is read from this frame
    EXPECT_FALSE(menuDrawn());
    EXPECT_TRUE(Find("Menu") != nullptr);
    EXPECT_TRUE(trace->Has("url", "Dulcino"));
    Step();
    EXPECT_TRUE(menuDrawn());
    EXPECT_NE(Find("CrossButton"), nullptr);
}

// The menu's buttons: rate and the maker's page open their links after the click; home asks
// first and leads through the loading scene to the main menu, where the table is gone.
TEST_F(FinalTest, TheMenuRatesLikesAndGoesHomeThroughTheDialog) {
    CarryTable("GameImages/DecorationScene/Backgrounds/Tables/2");
    Open();
    RunFor(2.1);
    Tap("NoButton");
    trace->Clear();
    Tap("RateButton");
    Tap("LikeButton");
    EXPECT_EQ(trace->Details("url"), (std::vector<std::string>{"market://details?id=com.dulcino.cakemaker",
                                                               "https://www.facebook.com/dulcino.games"}));
    EXPECT_EQ(trace->Details("sound"), (std::vector<std::string>{"click", "click"}));
    Tap("HomeButton");
    ASSERT_NE(Find("HomeDialog"), nullptr);
    Tap("YesButton");
    EXPECT_EQ(E().ActiveSceneName(), "LoadingScene");
    EXPECT_EQ(Constants::sceneToLoad, "MainMenuScene");
    EXPECT_TRUE(Constants::showAdOnLoad);
    EXPECT_EQ(Tables(), 0);
    RunFor(4.2);
    EXPECT_EQ(E().ActiveSceneName(), "MainMenuScene");
}

// The banner runs along the top of the screen; the menu's buttons and the preview's cross stand
// below it on phones and tablets, so a finger meant for them never opens the ad.
TEST_F(FinalTest, TheMenuAndTheCrossStayClearOfTheBanner) {
    struct Screen {
        Vec2 px;
        float dpi;
    };
    for (Screen s : {Screen{{1080, 1920}, 440}, Screen{{1080, 2400}, 480}, Screen{{768, 1024}, 160}, Screen{{540, 960}, 160}}) {
        SCOPED_TRACE(testing::Message() << s.px.x << "x" << s.px.y);
        E().platform().screen = s.px;
        E().platform().dpi = s.dpi;
        TestAds ads = TestAds::Make(E(), mobileads::FillMode::Fill, [this] { Step(); });
        Open();
        Step();
        float banner = ads.service->TopBannerHeight();
        ASSERT_GT(banner, 40);
        RunFor(2.1);
        Tap("NoButton");
        Tap("CameraButton");
        Step();
        for (const char* name : {"HomeButton", "CameraButton", "RateButton", "LikeButton", "MoreGamesButton", "CrossButton"}) {
            GameObject* g = Find(name);
            ASSERT_NE(g, nullptr) << name;
            Rect r = g->localRect();
            float top = E().WorldToScreen(g->TransformPoint({0, r.y + r.h})).y;
            EXPECT_LE(top, s.px.y - banner) << name;
        }
        Tap("CrossButton");
        EXPECT_EQ(Find("CrossButton"), nullptr);  // the cross took the touch, not the ad
        EXPECT_TRUE(trace->Details("gate").empty());
    }
}

}  // namespace
}  // namespace dulcino
