#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/shell/constants.h"
#include "game/shell/loading_scene.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"
#include "tests/game/shell/test_ads.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;
using mobileads::FillMode;
using mobileads::OverlayKind;

class LoadingTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Whatever scene the player comes from.
        LoadJson("Before", R"({"objects": [{"name": "Canvas", "canvas": true}]})");
        Step();
    }
    TestAds MakeAds(FillMode mode) {
        return TestAds::Make(E(), mode, [this] { Step(); });
    }
    // The hand-off as every caller makes it; returns the time of the frame the loading scene
    // opened in.
    double GoThroughLoading(const std::string& target, bool mayShowAd) {
        OpenThroughLoadingScene(target, mayShowAd);
        Step();
        EXPECT_EQ(E().ActiveSceneName(), "LoadingScene");
        return Now();
    }
    double SceneTime(const std::string& name) {
        for (auto& e : trace->Of("scene"))
            if (e.detail == name) return e.t;
        return -1;
    }
};

struct AdCase {
    FillMode mode;
    bool flag;
    bool interstitial;  // shown over the spinner at the end of the wait
};

class LoadingAds : public LoadingTest, public testing::WithParamInterface<AdCase> {};

// Banner hidden and native ad shown at the start; after 4 s the native ad dismissed, the
// interstitial shown only when asked for and loaded, the flag cleared either way; the target
// 0.05 s later.
TEST_P(LoadingAds, TheAdStepsAndTheFlag) {
    const AdCase c = GetParam();
    TestAds ads = MakeAds(c.mode);
    ASSERT_NE(ads.service, nullptr);
    EXPECT_EQ(ads.Showing(OverlayKind::Banner), c.mode == FillMode::Fill);
    double opened = GoThroughLoading("MixingScene", c.flag);
    Step();  // the scene starts
    GameObject* panel = FindAny("NativeAdPanel");
    EXPECT_FALSE(ads.Showing(OverlayKind::Banner));
    EXPECT_EQ(panel->activeInHierarchy(), c.mode == FillMode::Fill);
    RunFor(3.95);
    EXPECT_EQ(panel->activeInHierarchy(), c.mode == FillMode::Fill);
    EXPECT_EQ(Constants::showAdOnLoad, c.flag);  // only once the wait is over
    EXPECT_FALSE(ads.Showing(OverlayKind::Interstitial));
    RunFor(0.05);
    EXPECT_FALSE(panel->activeInHierarchy());  // dismissed
    EXPECT_EQ(ads.Showing(OverlayKind::Interstitial), c.interstitial);
    EXPECT_FALSE(Constants::showAdOnLoad);
    EXPECT_EQ(E().ActiveSceneName(), "LoadingScene");
    double resumed = -1;
    if (c.interstitial) {
        // As on a phone, the game waits behind the ad: the target opens once it has closed.
        RunFor(2.0);
        EXPECT_EQ(E().ActiveSceneName(), "LoadingScene");
        E().PushInput({InputEvent::Type::KeyDown, {}, Key::Escape});
        Step();
        EXPECT_FALSE(ads.Showing(OverlayKind::Interstitial));
        resumed = Now();
    }
    RunFor(0.1);
    EXPECT_EQ(E().ActiveSceneName(), "MixingScene");
    EXPECT_EQ(Constants::sceneToLoad, "MixingScene");  // kept after the load
    if (c.interstitial) {  // the rest of the wait once the clock runs again
        EXPECT_NEAR(SceneTime("MixingScene") - resumed, 0.05, 2 * dt);
    } else {  // 4.05 s after the loading scene started (the frame after it opened)
        EXPECT_NEAR(SceneTime("MixingScene") - opened, 4.05 + dt, 1e-6);
    }
}

INSTANTIATE_TEST_SUITE_P(Loading, LoadingAds,
                         testing::Values(AdCase{FillMode::Fill, false, false}, AdCase{FillMode::Fill, true, true},
                                         AdCase{FillMode::NoFill, true, false}),
                         [](const testing::TestParamInfo<AdCase>& i) {
                             return std::string(i.param.mode == FillMode::Fill ? "Loaded" : "NothingLoaded") +
                                    (i.param.flag ? "AdAskedFor" : "NoAdAskedFor");
                         });

// Drawn offscreen on a small phone-like screen, with an interstitial to show or none.
struct DrawnCase {
    FillMode mode;
    bool flag;
    bool made;  // its picture made during the wait
};

class LoadingDrawn : public LoadingTest, public testing::WithParamInterface<DrawnCase> {
protected:
    void SetUp() override {
        screen = {270, 480};
        LoadingTest::SetUp();
        E().platform().dpi = 110;  // a phone's, a quarter of its size (ads drawn as large for the canvas)
        renderer = dulsdl::CreateOffscreenRenderer(screen);
        ASSERT_TRUE(renderer);
        RenderSystem::Install(E()).SetRenderer(renderer.get());
    }
    void TearDown() override {
        LoadingTest::TearDown();
        renderer.reset();
    }
    dulsdl::SdlRenderer& Sdl() { return static_cast<dulsdl::SdlRenderer&>(*renderer); }
    bool Held(const std::string& picture) { return Sdl().CacheReport().find(picture + " ") != std::string::npos; }
    bool Drawn(const std::string& picture) {
        for (const DrawCmd& c : RenderSystem::Of(E())->frame().cmds)
            if (c.sprite && c.sprite->path == picture) return true;
        return false;
    }
    std::unique_ptr<Renderer> renderer;
};

// The interstitial the wait ends with is made during the wait once it is known to show, so the
// frame it first shows in waits for no picture; it goes once it has closed and the station has
// opened. With none to show, nothing is made.
TEST_P(LoadingDrawn, TheInterstitialIsMadeDuringTheWaitAndGoesWithTheLoadingScene) {
    const DrawnCase c = GetParam();
    const std::string picture = mobileads::creatives::kInterstitial;
    TestAds ads = MakeAds(c.mode);
    GoThroughLoading("MixingScene", c.flag);
    RunFor(3.9);
    Sdl().FinishPreparing();
    EXPECT_EQ(Held(picture), c.made) << Sdl().CacheReport();
    bool shown = false;
    for (int i = 0; i < 12 && !shown; ++i) {
        Step();
        shown = Drawn(picture);
    }
    EXPECT_EQ(shown, c.made);
    if (shown) {
        EXPECT_EQ(Sdl().lastFrameStats().waited, 0) << Sdl().CacheReport();
        Step();
        EXPECT_EQ(Sdl().lastFrameStats().rasterised, 0);
        E().PushInput({InputEvent::Type::KeyDown, {}, Key::Escape});
        Step();
    }
    RunFor(0.2);
    EXPECT_EQ(E().ActiveSceneName(), "MixingScene");
    EXPECT_FALSE(Held(picture)) << Sdl().CacheReport();
}

INSTANTIATE_TEST_SUITE_P(Loading, LoadingDrawn,
                         testing::Values(DrawnCase{FillMode::Fill, true, true}, DrawnCase{FillMode::Fill, false, false},
                                         DrawnCase{FillMode::NoFill, true, false}, DrawnCase{FillMode::Fail, true, false}),
                         [](const testing::TestParamInfo<DrawnCase>& i) {
                             const char* mode = i.param.mode == FillMode::Fill     ? "Loaded"
                                                : i.param.mode == FillMode::NoFill ? "NoFill"
                                                                                   : "LoadFailed";
                             return std::string(mode) + (i.param.flag ? "AdAskedFor" : "NoAdAskedFor");
                         });

TEST_F(LoadingTest, TheNativeAdFillsThePanel) {
    MakeAds(FillMode::Fill);
    GoThroughLoading("MixingScene", false);
    Step(2);
    for (const char* t : {"AdHeadline", "AdBodyText", "AdAdvertiser", "AdCallToAction"})
        EXPECT_FALSE(FindAny(t)->GetComponent<Text>()->text.empty()) << t;
    EXPECT_TRUE(trace->Has("ad", "native ad drawn in Canvas/NativeAd"));
}

TEST_F(LoadingTest, EnteringTwiceWithoutANewTargetOpensItAgain) {
    // No ad service at all: the ad steps are skipped and the flow is the same.
    GoThroughLoading("MixingScene", true);
    RunFor(4.2);
    EXPECT_EQ(E().ActiveSceneName(), "MixingScene");
    EXPECT_FALSE(Constants::showAdOnLoad);
    E().LoadScene("LoadingScene");
    Step();
    RunFor(4.2);
    EXPECT_EQ(E().ActiveSceneName(), "MixingScene");
    auto scenes = trace->Details("scene");
    EXPECT_EQ(std::count(scenes.begin(), scenes.end(), "MixingScene"), 2);
    EXPECT_TRUE(test::LogLines(*trace).empty()) << test::LogLines(*trace)[0];
}

// A station that cannot be opened never strands the player on the spinner: one line says which
// and why, and the main menu opens instead (unless it is the main menu that cannot).
TEST_F(LoadingTest, ATargetThatCannotBeOpenedGoesBackToTheMainMenu) {
    namespace fs = std::filesystem;
    struct Row {
        const char* target;
        const char* file;  // its scene file; null: there is none
        const char* endsIn;
    } rows[] = {
        {"NoSuchScene", nullptr, "MainMenuScene"},
        {"BrokenScene", "{\"objects\": [,]}", "MainMenuScene"},
        {"DeepScene", nullptr, "MainMenuScene"},
        {"MainMenuScene", "{\"objects\": [", "LoadingScene"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.target);
        test::TempDir assets;
        const std::string real = DULCINO_SOURCE_DIR "/assets";
        for (const char* sub : {"Resources", "sounds", "fonts"}) fs::create_directory_symlink(real + "/" + sub, assets.path() + "/" + sub);
        fs::create_directories(assets.path() + "/scenes");
        for (const char* scene : {"scenes.json", "LoadingScene.json", "MainMenuScene.json"})
            fs::copy_file(real + "/scenes/" + scene, assets.path() + "/scenes/" + scene);
        std::string file = assets.path() + "/scenes/" + r.target + ".json";
        if (r.file) {
            fs::remove(file);
            std::ofstream(file) << r.file;
        }
        if (std::string(r.target) == "DeepScene")
            std::ofstream(file) << "{\"objects\": " + std::string(30000, '[') + std::string(30000, ']') + "}";
        Resources::SetAssetRoot(assets.path());
        LoadJson("Before", R"({"objects": [{"name": "Canvas", "canvas": true}]})");
        trace->Clear();
        GoThroughLoading(r.target, false);
        RunFor(4.3);
        EXPECT_EQ(E().ActiveSceneName(), r.endsIn);
        int about = 0;
        for (auto& l : test::LogLines(*trace)) about += l.find(r.target) != std::string::npos;
        EXPECT_GE(about, 1);
        RunFor(1);
        EXPECT_EQ(E().ActiveSceneName(), r.endsIn) << "and it stays there";
        Resources::SetAssetRoot(real);
    }
}

TEST_F(LoadingTest, TheSpinnerShowsEachFrameForAThirdOfASecondAndGoesRound) {
    GoThroughLoading("MixingScene", false);
    Step();
    Image* spinner = FindAny("Spinner")->GetComponent<Image>();
    auto frame = [&] {
        const std::string& p = spinner->sprite->path;
        return std::stoi(p.substr(p.size() - 1));
    };
    double start = Now();
    // Sampled in the middle of each third of a second, over one and a half rounds of 8 frames.
    for (int k = 0; k < 12; ++k) {
        RunFor(start + (k + 0.5) / 3.0 - Now());
        EXPECT_EQ(frame(), k % 8 + 1) << "at " << (k + 0.5) / 3.0 << " s";
    }
}

// The hand-off record lives for one run: the next run (the next test) starts without a target.
TEST(HandOff, EachRunStartsWithoutATarget) {
    {
        dul::Engine run;
        OpenThroughLoadingScene("BakingScene", /*mayShowAd=*/true);
    }
    dul::Engine next;
    EXPECT_EQ(Constants::sceneToLoad, "");
    EXPECT_FALSE(Constants::showAdOnLoad);
}

}  // namespace
}  // namespace dulcino
