// The ad test scene end to end: its buttons, the test creatives drawn above the scene and taking
// the pointer first, and the native panel.
#include "engine/render/render_system.h"
#include "tests/game/ads/ads_game_fixture.h"

namespace dulcino::test {
namespace {
using namespace dul;
using mobileads::OverlayKind;

class AdsTestScene : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        render = &RenderSystem::Install(E());
        LoadScene("AdTestScene");
        Step(2);  // the panel makes the run's service, which starts
        Settle();
        Settle();
    }
    AdsManager* Service() { return Find("AdsManager")->GetComponent<AdsManager>(); }
    // Index in the last drawn frame of the first quad showing this picture; -1 if none.
    int Drawn(const std::string& picture) const {
        const auto& cmds = render->frame().cmds;
        for (int i = 0; i < int(cmds.size()); ++i)
            if (cmds[i].sprite && cmds[i].sprite->path == picture) return i;
        return -1;
    }
    RenderSystem* render = nullptr;
};

TEST_F(AdsTestScene, BannerIsDrawnAboveTheSceneAtTheTopAndFollowsItsButtons) {
    EXPECT_EQ(CountLog("HandleAdLoaded event received."), 1);
    const int banner = Drawn("GameImages/Ads/Banner");
    ASSERT_GE(banner, 0);
    EXPECT_GT(banner, Drawn("GameImages/Common/White")) << "above the scene, whose buttons come last";
    // The slot's band spans the top edge; the picture keeps its own 640 × 100 shape inside it.
    const auto& cmds = render->frame().cmds;
    const auto& quad = cmds[banner];
    ASSERT_GT(banner, 0);
    const auto& band = cmds[banner - 1];
    EXPECT_EQ(band.sprite, nullptr);
    EXPECT_NEAR(band.v[2].pos.y, E().CanvasSize().y / 2, 0.5f) << "at the top edge";
    EXPECT_NEAR(band.v[2].pos.x - band.v[0].pos.x, E().CanvasSize().x, 0.5f) << "full width";
    const float w = quad.v[2].pos.x - quad.v[0].pos.x, h = quad.v[2].pos.y - quad.v[0].pos.y;
    EXPECT_NEAR(w / h, 6.4f, 0.05f);
    EXPECT_NEAR(quad.v[0].pos.x + quad.v[2].pos.x, 0, 0.5f) << "centred";

    Tap("HideBannerButton");
    Step();
    EXPECT_EQ(Drawn("GameImages/Ads/Banner"), -1);
    Tap("ShowBannerButton");
    Step();
    EXPECT_GE(Drawn("GameImages/Ads/Banner"), 0);

    const int requests = recorder->Count(mobileads::AdFormat::Banner);
    Tap("LoadBannerButton");
    EXPECT_EQ(recorder->Count(mobileads::AdFormat::Banner), requests) << "a loaded banner is kept";
}

TEST_F(AdsTestScene, InterstitialOpensCoversTheSceneAndClosesWithThePointer) {
    EXPECT_EQ(CountLog("HandleInterstitialLoaded event received."), 1);
    Tap("ShowInterstitialButton");
    Step();
    ASSERT_TRUE(Sdk().IsShowingFullScreenAd());
    EXPECT_GE(Drawn("GameImages/Ads/Interstitial"), 0);
    EXPECT_GE(Drawn("GameImages/Ads/CloseX"), 0);

    // The ad takes every press while it is up: the button under it does nothing.
    auto banner = Service()->admob->bannerView;
    Tap("HideBannerButton");
    EXPECT_TRUE(banner->IsVisible());

    TapOverlay(OverlayKind::CloseButton);
    Step();
    EXPECT_FALSE(Sdk().IsShowingFullScreenAd());
    EXPECT_EQ(Drawn("GameImages/Ads/Interstitial"), -1);
    const int loaded = IndexOf("log", "HandleInterstitialLoaded event received.");
    const int opened = IndexOf("log", "HandleInterstitialOpened event received", loaded);
    const int closed = IndexOf("log", "HandleInterstitialClosed event received", opened);
    EXPECT_GE(loaded, 0);
    EXPECT_GT(opened, loaded);
    EXPECT_GT(closed, opened);

    Tap("HideBannerButton");
    EXPECT_FALSE(banner->IsVisible()) << "the scene has the pointer back";
}

TEST_F(AdsTestScene, NativePanelShowsTheAdAndHidesOnDismiss) {
    EXPECT_EQ(Drawn("GameImages/Ads/NativeImage"), -1) << "hidden until shown";
    Tap("ShowNativeButton");
    Step();
    EXPECT_TRUE(Find("NativeAdPanel"));
    EXPECT_EQ(Find("AdHeadline")->GetComponent<Text>()->text, "Test Ad");
    EXPECT_GE(Drawn("GameImages/Ads/NativeImage"), 0);

    Tap("DismissNativeButton");
    Step();
    EXPECT_EQ(Find("NativeAdPanel"), nullptr);
    EXPECT_EQ(Drawn("GameImages/Ads/NativeImage"), -1);
}

}  // namespace
}  // namespace dulcino::test
