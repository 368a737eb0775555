// Full-screen ads as on a phone: the game is paused behind them and the back key closes them.
#include "engine/audio/audio_system.h"
#include "engine/tween/tween.h"
#include "game/ads/admob_script.h"
#include "tests/game/ads/ads_game_fixture.h"

namespace dulcino::test {
namespace {
using namespace dul;
using mobileads::OverlayKind;

class FullScreen : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        EmptyScene();
        service = ReadyService();
        ASSERT_NE(service, nullptr);
    }
    void Back() {
        E().PushInput({InputEvent::Type::KeyDown, {}, Key::Escape});
        Step();
    }
    AdsManager* service = nullptr;
};

// Under an interstitial the game clock stands, tweens and timers with it, and all audio holds;
// when it closes everything goes on from where it stood.
TEST_F(FullScreen, TheGameClockAndAudioStandStillUnderAnInterstitial) {
    float value = 0;
    Tweens::Value(0, 10, 10, [&](float v) { value = v; });
    E().time().timeScale = 0.5;  // a game that runs slowly keeps its own pace afterwards
    RunFor(1);
    ASSERT_TRUE(Provider(service)->interstitial->IsLoaded());
    service->ShowAdmobInterstitial();
    Step();
    ASSERT_TRUE(Sdk().IsShowingFullScreenAd());
    const double clock = E().time().time;
    const float at = value;
    RunFor(3);
    EXPECT_EQ(E().time().time, clock);
    EXPECT_EQ(value, at);
    EXPECT_TRUE(AudioSystem::Of(E()).paused());
    EXPECT_TRUE(trace->Has("ad", "game paused"));

    TapOverlay(OverlayKind::CloseButton);
    Step();
    EXPECT_FALSE(Sdk().IsShowingFullScreenAd());
    EXPECT_FALSE(AudioSystem::Of(E()).paused());
    EXPECT_EQ(E().time().timeScale, 0.5);
    RunFor(1);
    EXPECT_NEAR(E().time().time - clock, 0.5, 0.02);
    EXPECT_GT(value, at);
    EXPECT_TRUE(trace->Has("ad", "game resumed"));
}

// A dialog's pause is the dialog's: an ad that closes over it leaves the audio paused.
TEST_F(FullScreen, AnAdThatClosesLeavesADialogsPauseInPlace) {
    AudioSystem::Of(E()).SetPaused(true);
    service->ShowAdmobInterstitial();
    Step();
    Back();
    Step();
    EXPECT_FALSE(Sdk().IsShowingFullScreenAd());
    EXPECT_TRUE(AudioSystem::Of(E()).paused());
}

// The back key closes the interstitial and the rewarded ad (the latter without its reward), and
// the scene under them never hears it.
TEST_F(FullScreen, TheBackKeyClosesAFullScreenAdAndGoesNoFurther) {
    LoadScene("MainMenuScene");
    RunFor(3.6);  // the menu would open its exit dialog on the back key now
    Settle(2);
    AdMobScript* provider = Provider(service);
    struct Kind {
        const char* name;
        std::function<void()> show;
    } kinds[] = {
        {"interstitial", [&] { service->ShowAdmobInterstitial(); }},
        {"rewarded",
         [&] {
             provider->RequestRewardBasedVideo();
             Settle(2);
             provider->ShowVideoAd(service->gameObject());
         }},
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        Settle(2);
        k.show();
        Step();
        ASSERT_TRUE(Sdk().IsShowingFullScreenAd());
        Back();
        Step();
        EXPECT_FALSE(Sdk().IsShowingFullScreenAd());
        EXPECT_EQ(Find("ExitDialog"), nullptr);
    }
    EXPECT_FALSE(trace->Has("ad", "earned"));
    Back();  // with no ad up, the key is the menu's again
    EXPECT_NE(Find("ExitDialog"), nullptr);
}

}  // namespace
}  // namespace dulcino::test
