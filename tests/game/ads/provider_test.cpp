// The mobile-ads provider: start-up and threads, the logged events, the interstitial and rewarded
// flows, the banner requests, and bad input (failed loads, empty ad units, scene changes while a
// load is in flight).
#include "engine/core/registry.h"
#include "tests/game/ads/ads_game_fixture.h"

namespace dulcino::test {
namespace {
using namespace dul;
using mobileads::AdFormat;
using mobileads::FillMode;
using mobileads::OverlayKind;

// These subclasses add nothing to AdsTest. Each gives its tests a suite name of their own, which a
// gtest filter can select.
class AdsStart : public AdsTest {};
class AdsProvider : public AdsTest {};
class AdsReward : public AdsTest {};
class AdsBannerFix : public AdsTest {};
class AdsBadInput : public AdsTest {};

// ---- start-up

TEST_F(AdsStart, InitialisationRequestsRunOnTheMainThreadOneFrameLater) {
    MakeService();
    // WaitIdle lets the SDK finish initialising without running a frame, so the checks before
    // Step() see the state after the ready callback but before the main thread has acted on it.
    ASSERT_TRUE(network->WaitIdle(5s));
    EXPECT_NE(recorder->InitThread(), std::thread::id()) << "the SDK reported ready";
    EXPECT_NE(recorder->InitThread(), mainThread) << "the ready callback comes on the SDK's own thread";
    EXPECT_TRUE(recorder->Loads().empty()) << "the callback itself does no ad work";

    Step();
    auto loads = recorder->Loads();
    // An ASSERT, because the lines below index three elements and would read past the end of a
    // shorter vector.
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(loads[0].format, AdFormat::Banner);
    EXPECT_EQ(loads[1].format, AdFormat::Interstitial);
    EXPECT_EQ(loads[2].format, AdFormat::Native);
    for (auto& l : loads) EXPECT_EQ(l.thread, mainThread) << mobileads::ToString(l.format);
    EXPECT_EQ(loads[0].unit, "dulcino-test/banner");
    EXPECT_EQ(loads[1].unit, "dulcino-test/interstitial");
    EXPECT_EQ(loads[2].unit, "dulcino-test/native");
    EXPECT_EQ(recorder->Count(AdFormat::Rewarded), 0) << "the first rewarded ad is not requested at start";
}

TEST_F(AdsStart, ConfiguresTheSdkForChildrenFromTheSettings) {
    MakeService();
    auto config = Sdk().GetRequestConfiguration();
    EXPECT_EQ(config.testDeviceIds, (std::vector<std::string>{"A45C042FA0D3EE5253A1C565B6BCAE30",
                                                              "36B3216FDAEEB975729FAE923D5A4FD1"}));
    EXPECT_TRUE(config.tagForChildDirectedTreatment);
    EXPECT_EQ(config.maxAdContentRating, "G");
    EXPECT_EQ(recorder->Config().testDeviceIds.size(), 2u) << "set before the SDK is initialised";
}

TEST_F(AdsStart, AdsModeSettingPicksTheTestNetworksMode) {
    struct Case {
        const char* setting;
        FillMode mode;
    } cases[] = {{"\"no-fill\"", FillMode::NoFill},
                 {"\"fail\"", FillMode::Fail},
                 {"\"slow\"", FillMode::Slow},
                 {"\"fill\"", FillMode::Fill},
                 {"\"loud\"", FillMode::Fill}};
    for (auto& c : cases) {
        // The override is JSON text, so a string value carries its own quotes. It has to be in
        // place before InstallAds, which picks the network's mode from it.
        Settings::Override("adsMode", c.setting);
        Engine other;
        AdsRuntime& rt = InstallAds(other);
        ASSERT_NE(rt.testNetwork(), nullptr);
        EXPECT_EQ(rt.testNetwork()->GetSettings().mode, c.mode) << c.setting;
    }
    // An unknown value does not stop the start-up: "loud" ends in Fill mode like "fill", and this
    // log entry naming the setting and the value is the only trace of it.
    EXPECT_TRUE(trace->Has("log", "setting adsMode \"loud\""));
}

// ---- logged events, interstitial

TEST_F(AdsProvider, LogsTheInterstitialsLifeAndRequestsAFreshOneAfterClosing) {
    AdsManager* m = ReadyService();
    EXPECT_EQ(CountLog("HandleAdLoaded event received."), 1);
    EXPECT_EQ(CountLog("HandleInterstitialLoaded event received."), 1);
    // The baseline is taken after start-up, so the requests + 1 below counts just the one request
    // that closing the ad sets off.
    const int requests = recorder->Count(AdFormat::Interstitial);

    m->ShowAdmobInterstitial();
    Step();
    TapOverlay(OverlayKind::CloseButton);
    Step();
    const int opened = IndexOf("log", "HandleInterstitialOpened event received");
    const int closed = IndexOf("log", "HandleInterstitialClosed event received");
    // A missing entry gives a negative index. With opened known to be 0 or more, closed > opened
    // also proves that the closing was logged at all.
    ASSERT_GE(opened, 0);
    EXPECT_GT(closed, opened);
    EXPECT_EQ(recorder->Count(AdFormat::Interstitial), requests + 1);
    Settle();
    EXPECT_TRUE(Provider(m)->IsInterLoaded());
}

TEST_F(AdsProvider, ShowInterstitialWhileLoadingRequestsThenLogs) {
    // Slow mode is set before the service exists, so the start-up interstitial is still loading
    // when the test asks to show it.
    network->SetMode(FillMode::Slow);
    AdsManager* m = MakeService();
    AdMobScript* p = Provider(m);

    p->ShowInterstitial();  // none made yet: nothing
    EXPECT_EQ(recorder->Count(AdFormat::Interstitial), 0);
    EXPECT_EQ(CountLog("Interstitial is not ready yet."), 0);

    // The initialisation completes at the normal latency; its requests are slow.
    ASSERT_TRUE(network->WaitIdle(5s));
    Step();
    // A handle of the test's own. ShowInterstitial puts a new ad in p->interstitial, and the old
    // one must stay reachable to be checked for destruction.
    auto first = p->interstitial;
    ASSERT_TRUE(first && first->IsLoading());

    p->ShowInterstitial();
    EXPECT_TRUE(first->IsDestroyed()) << "the loading one is destroyed";
    EXPECT_NE(p->interstitial, first);
    EXPECT_EQ(recorder->Count(AdFormat::Interstitial), 2);
    const int destroyed = IndexOf("ad", "interstitial 'dulcino-test/interstitial' destroyed");
    // The search starts at the destroyed entry. From the beginning it would find the start-up
    // request, which comes before the destruction, and the order check would fail.
    const int request = IndexOf("ad", "loading interstitial", destroyed);
    const int line = IndexOf("log", "Interstitial is not ready yet.");
    ASSERT_GE(destroyed, 0);
    EXPECT_GT(request, destroyed);
    EXPECT_GT(line, request) << "the log line comes after the new request";
}

// ---- rewarded

TEST_F(AdsReward, EarnedSendsExactlyOneCallbackAfterTheNextRequest) {
    AdsManager* m = ReadyService();
    AdMobScript* p = Provider(m);
    // Start-up requests no rewarded ad, so the test makes the first request itself. That makes the
    // rewarded count 1 before anything is shown.
    p->RequestRewardBasedVideo();
    Settle();
    ASSERT_TRUE(p->IsVideoAdLoaded());

    int successes = 0, cancels = 0, requestsAtSuccess = -1;
    m->ShowRewardedVideoAd(
        [&] {
            ++successes;
            // The count is read inside the action, because a reading after the run could not tell
            // whether the request came before or after the report. One request from above plus the
            // follow-up gives 2, and the initial -1 would mean the action never ran.
            requestsAtSuccess = recorder->Count(AdFormat::Rewarded);
        },
        [&] { ++cancels; });
    // The service passes its own game object as the sender, so the provider's report comes back to
    // the service, which then runs the stored action.
    EXPECT_EQ(p->callSender.get(), m->gameObject());
    EXPECT_TRUE(Sdk().IsShowingFullScreenAd());

    // No close button is tapped here. Half a second past the countdown the reward has been earned
    // and the ad has left the screen by itself.
    RunFor(mobileads::RewardedAd::kCountdownSeconds + 0.5);
    Settle(3);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(cancels, 0);
    EXPECT_EQ(requestsAtSuccess, 2) << "the next rewarded ad is requested before the report";
    EXPECT_FALSE(Sdk().IsShowingFullScreenAd());
    EXPECT_EQ(CountLog("HandleRewardedAdOpening event received"), 1);
    EXPECT_EQ(CountLog("HandleRewardedAdClosed event received"), 1)
        << "the replaced ad still reports its closing";
    EXPECT_TRUE(p->IsVideoAdLoaded()) << "the next one is ready";
}

TEST_F(AdsReward, NotLoadedOnlyLogsOrOnlyRemembersTheSender) {
    AdsManager* m = ReadyService();
    AdMobScript* p = Provider(m);
    // The provider's two ways to show differ when nothing is loaded: this one writes a log line,
    // while ShowVideoAd below stores its sender and shows nothing. Neither makes a request, so the
    // rewarded count stays 0.
    p->ShowRewardBasedVideo();
    EXPECT_EQ(CountLog("Reward based video ad is not ready yet."), 1);
    EXPECT_EQ(recorder->Count(AdFormat::Rewarded), 0);

    GameObject* sender = E().CreateObject("Sender");
    p->ShowVideoAd(sender);
    EXPECT_EQ(p->callSender.get(), sender);
    EXPECT_EQ(recorder->Count(AdFormat::Rewarded), 0);
    EXPECT_FALSE(Sdk().IsShowingFullScreenAd());
}

TEST_F(AdsReward, ClosedEarlyRunsNoAction) {
    AdsManager* m = ReadyService();
    Provider(m)->RequestRewardBasedVideo();
    Settle();
    std::string ran;
    // Closing before the countdown ends runs neither action: 'a' would mark success and 'b'
    // cancel, and the string stays empty. A caller waiting for the cancel action hears nothing,
    // although the closing itself is logged.
    m->ShowRewardedVideoAd([&] { ran += 'a'; }, [&] { ran += 'b'; });
    Step();
    TapOverlay(OverlayKind::CloseButton);
    Settle(3);
    EXPECT_EQ(ran, "");
    EXPECT_EQ(CountLog("HandleRewardedAdClosed event received"), 1);
}

// ---- banner requests (mended: a loaded banner sets the flag, a replaced view is destroyed)

TEST_F(AdsBannerFix, RequestsNeverStackViews) {
    AdsManager* m = MakeService();
    AdMobScript* p = Provider(m);
    ASSERT_TRUE(network->WaitIdle(5s));  // ready: the first requests wait in the executor
    p->RequestBanner();
    // Three views are made in turn: this one, the second from the repeated call, and a third when
    // Step() runs the queued start-up request. Handles to the first two are kept so that their
    // destruction can be checked.
    auto first = p->bannerView;
    p->RequestBanner();  // the first is still loading
    EXPECT_TRUE(first->IsDestroyed()) << "the view being replaced goes first";
    auto second = p->bannerView;

    Step();  // the initialisation's own request replaces it once more
    EXPECT_TRUE(second->IsDestroyed());
    Settle();
    EXPECT_TRUE(p->isBannerLoaded);
    EXPECT_TRUE(p->IsBannerLoaded());
    EXPECT_EQ(OverlayOf(OverlayKind::Banner).size(), 1u) << "one banner on screen";

    // Both ways of requesting a banner are tried against a loaded one. The same view and an
    // unchanged request count show that the call ends before it destroys or loads anything.
    const auto live = p->bannerView;
    const int requests = recorder->Count(AdFormat::Banner);
    m->RequestBanner();
    Find("AdsManager")->GetComponent<AdMobScript>()->RequestSimpleBanner();
    EXPECT_EQ(p->bannerView, live) << "a loaded banner is kept";
    EXPECT_EQ(recorder->Count(AdFormat::Banner), requests);

    // Destroying also clears the loaded flag. If the flag stayed set, the RequestBanner below
    // would treat the dead view as a loaded banner and keep it.
    m->DestroyBanner();
    EXPECT_FALSE(p->isBannerLoaded);
    EXPECT_TRUE(live->IsDestroyed());
    m->ShowBanner();  // goes to the destroyed view: nothing
    Step();
    EXPECT_TRUE(OverlayOf(OverlayKind::Banner).empty());
    m->RequestBanner();
    Settle();
    EXPECT_NE(p->bannerView, live);
    EXPECT_EQ(OverlayOf(OverlayKind::Banner).size(), 1u);
}

TEST_F(AdsBannerFix, AFailedBannerIsReplacedOnTheNextRequest) {
    network->SetMode(FillMode::NoFill);
    AdsManager* m = ReadyService();
    AdMobScript* p = Provider(m);
    EXPECT_EQ(CountLog("HandleFailedToReceiveAd event received with message: No fill."), 1);
    EXPECT_FALSE(p->IsBannerLoaded());

    // A failed load leaves a view behind but not the loaded flag, so the next request goes ahead,
    // destroys this view and puts a new one in its place.
    auto failed = p->bannerView;
    network->SetMode(FillMode::Fill);
    m->RequestBanner();
    EXPECT_TRUE(failed->IsDestroyed());
    Settle();
    EXPECT_TRUE(p->IsBannerLoaded());
    EXPECT_EQ(OverlayOf(OverlayKind::Banner).size(), 1u);
}

// ---- bad input and faults

struct FaultCase {
    const char* name;
    FillMode mode;
    // The text the network reports in this mode. The provider's log lines end with it, so the test
    // builds the full lines from it.
    const char* message;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in
// failure output instead of the raw bytes of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}
class AdsFailedLoads : public AdsTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(AdsFailedLoads, FailedLoadsAreLoggedAndTheGameGoesOn) {
    const FaultCase& c = GetParam();
    // The mode is set before the scene loads, because the scene starts the service and its first
    // requests must already fail.
    network->SetMode(c.mode);
    LoadScene("AdTestScene");
    Step(2);  // the panel makes the service, which starts
    Settle();
    Settle();
    AdsManager* m = Find("AdsManager")->GetComponent<AdsManager>();
    Provider(m)->RequestRewardBasedVideo();
    Settle();
    const std::string msg = c.message;
    EXPECT_GE(CountLog("HandleFailedToReceiveAd event received with message: " + msg), 1);
    EXPECT_EQ(CountLog("HandleInterstitialFailedToLoad event received with message: " + msg), 1);
    EXPECT_EQ(CountLog("HandleRewardedAdFailedToLoad event received with message: " + msg), 1);
    EXPECT_FALSE(Native(m)->IsAdLoaded());

    // Every button still works, nothing shows, and the next scene opens as usual.
    for (const char* button :
         {"ShowInterstitialButton", "ShowNativeButton", "LoadBannerButton", "ShowBannerButton"})
        Tap(button);
    Settle();
    EXPECT_FALSE(Sdk().IsShowingFullScreenAd());
    EXPECT_TRUE(OverlayOf(OverlayKind::Banner).empty());
    // Leaving the scene after the failures checks that no failed ad object or pending callback
    // disturbs the next load.
    EmptyScene("Next");
    Step(3);
    EXPECT_EQ(E().ActiveSceneName(), "Next");
}

INSTANTIATE_TEST_SUITE_P(Modes, AdsFailedLoads,
                         ::testing::Values(FaultCase{"Fail", FillMode::Fail, "Network error."},
                                           FaultCase{"NoFill", FillMode::NoFill, "No fill."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsBadInput, AnEmptyAdUnitLogsAFailureInsteadOfCrashing) {
    for (const char* key : {"bannerUnitId", "interstitialUnitId", "rewardedUnitId", "nativeUnitId"})
        Settings::Override(key, "\"\"");
    // The overrides above must come first, since the start-up requests made in here already use
    // the units. The network's mode is left alone, so the failures come from the units and not
    // from a failing network.
    AdsManager* m = ReadyService();
    Provider(m)->RequestRewardBasedVideo();
    Settle();
    const std::string msg = mobileads::kEmptyAdUnitMessage;
    EXPECT_EQ(CountLog("HandleFailedToReceiveAd event received with message: " + msg), 1);
    EXPECT_EQ(CountLog("HandleInterstitialFailedToLoad event received with message: " + msg), 1);
    EXPECT_EQ(CountLog("HandleRewardedAdFailedToLoad event received with message: " + msg), 1);
    EXPECT_FALSE(Native(m)->IsAdLoaded());
    EXPECT_TRUE(recorder->Loads().empty()) << "nothing with an empty unit reaches the network";
    m->ShowNativeAd();
    m->ShowAdmobInterstitial();
    Settle();
    EXPECT_FALSE(Sdk().IsShowingFullScreenAd());
}

// A scene object that would hear the reward report.
class RewardListener : public Component {
public:
    // Static, so the count can still be read after the scene has destroyed the listener. It also
    // carries over between instances, so a test has to reset it before use.
    static inline int calls = 0;
    void CallBackMethod(bool) { ++calls; }
};
// Registration makes the method callable by its name, which is how the reward report is delivered.
// Without it the count would stay 0 even for a living listener, and the test would prove nothing.
DUL_REGISTER(RewardListener) {
    t.method("CallBackMethod", &RewardListener::CallBackMethod);
}

TEST_F(AdsBadInput, SceneChangeWhileASlowLoadIsInFlightCallsNothingGone) {
    // A provider that lives in the scene, not across it.
    network->SetMode(FillMode::Slow);
    LoadJson("WithService", R"({"objects": [{"name": "LocalAds", "components": [
        {"type": "AdsManager"}, {"type": "AdMobScript"}, {"type": "NativeAdScript"}, {"type": "FallbackVideoAds"}]}]})");
    Step();
    ASSERT_TRUE(network->WaitIdle(5s));  // ready; its requests go out in the next frame
    Step();
    AdMobScript* local = Find("LocalAds")->GetComponent<AdMobScript>();
    // This handle keeps the view readable after the scene, and the provider in it, are gone.
    auto banner = local->bannerView;
    ASSERT_TRUE(banner && banner->IsLoading());

    EmptyScene("Elsewhere");
    Settle(2);
    EXPECT_TRUE(banner->IsDestroyed()) << "the provider took its ads with it";
    // Neither load had finished when the scene was left, so a count above 0 would mean that a late
    // completion still reached the destroyed provider.
    EXPECT_EQ(CountLog("HandleAdLoaded event received."), 0);
    EXPECT_EQ(CountLog("HandleInterstitialLoaded event received."), 0);
    EXPECT_TRUE(Sdk().Overlay().empty());
}

TEST_F(AdsBadInput, TheLongLivedServiceOutlivesTheScenesItServed) {
    // The run's service with a panel and a reward listener in a scene that is left mid-load.
    LoadScene("AdTestScene");
    AdsManager* m = MakeService();
    // The scene and MakeService must end up with the same service. Everything below relies on m
    // staying valid after the scene is left.
    ASSERT_EQ(Find("AdsManager")->GetComponent<AdsManager>(), m);
    Settle();
    Settle();
    AdMobScript* p = Provider(m);
    p->RequestRewardBasedVideo();
    Settle();
    ASSERT_TRUE(p->IsVideoAdLoaded());

    // Switched only after the rewarded ad has loaded, so that ad can be shown at once while loads
    // requested from here on are slow.
    network->SetMode(FillMode::Slow);
    m->DismissNativeAd();  // a slow native request in flight
    m->ShowNativeAd();     // shows the earlier ad in this scene's panel
    GameObject* listener = E().CreateObject("Listener");
    listener->AddComponent<RewardListener>();
    RewardListener::calls = 0;
    // The listener is the sender here, not the service, so the report is aimed at an object that
    // EmptyScene destroys while the ad is still on screen.
    p->ShowVideoAd(listener);
    ASSERT_TRUE(Sdk().IsShowingFullScreenAd());

    EmptyScene("Elsewhere");
    RunFor(mobileads::RewardedAd::kCountdownSeconds + 0.5);  // the reward comes after the listener is gone
    Settle(3);
    EXPECT_EQ(RewardListener::calls, 0);
    // The provider's reference to its sender reads as null once the object is destroyed. That is
    // what lets it drop the report instead of calling into a dead object.
    EXPECT_EQ(p->callSender.get(), nullptr);
    EXPECT_EQ(Native(m)->nativeAdPanel.get(), nullptr) << "the panel went with its scene";
    m->DismissNativeAd();
    m->ShowNativeAd();  // no panel here: nothing to show
    Settle(2);
    // The loaded state belongs to the ad and not to the panel, so the service can finish a native
    // load in a scene that has nowhere to show it.
    EXPECT_TRUE(Native(m)->IsAdLoaded());
}

}  // namespace
}  // namespace dulcino::test

namespace dulcino::test {
namespace {

class AdsMute : public AdsTest {};

TEST_F(AdsMute, AdsFollowTheSoundEffectsSwitch) {
    Step();
    EXPECT_FALSE(Sdk().IsAppMuted());
    // The stored value works as a mute flag: 1 mutes the ads and 0 unmutes them. Each write is
    // followed by a Step() before the check, so that a frame can pass the new value on to the SDK.
    dul::PlayerPrefs().SetInt("Sfx", 1);
    Step();
    EXPECT_TRUE(Sdk().IsAppMuted());
    dul::PlayerPrefs().SetInt("Sfx", 0);
    Step();
    EXPECT_FALSE(Sdk().IsAppMuted());
}

}  // namespace
}  // namespace dulcino::test
