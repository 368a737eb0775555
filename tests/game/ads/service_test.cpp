// The ad service: interstitial pacing, the rewarded video's actions, the banner after scene
// loads, and the inert fallback.
#include <optional>

#include "engine/core/registry.h"
#include "game/ads/fallback_video_ads.h"
#include "tests/game/ads/ads_game_fixture.h"

namespace dulcino::test {
namespace {
using namespace dul;
using mobileads::AdFormat;
using mobileads::FillMode;

// ---- pacing under "Ad Count"

struct PacingCase {
    const char* name;
    // An absent key counts as 1, so the very first call is a showing turn.
    std::optional<int> stored;  // none: the key is absent
    bool loaded;                // an interstitial is loaded
    // True only when the counter stands at 1 and an ad is loaded; either one alone shows nothing.
    bool shown;
    // A counter above 1 goes back to 1, any other goes up by one: 5 gives 1, 1 gives 2, 0 gives 1
    // and -3 gives -2. A negative counter therefore needs several calls to climb back to a showing
    // turn.
    int after;
};
void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << c.name;
}

class AdsPacing : public AdsTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(AdsPacing, ShowsOnlyAtATurnOfOneAndMovesTheCounterOn) {
    const PacingCase& c = GetParam();
    // Set before the service starts, so its start-up interstitial is the one that fails. The
    // ASSERT below confirms that the case really has the loaded state it names.
    if (!c.loaded) network->SetMode(FillMode::NoFill);
    AdsManager* m = ReadyService();
    ASSERT_EQ(Provider(m)->IsInterLoaded(), c.loaded);
    // Written after start-up and just before the call under test. A case with no stored value
    // leaves the key absent, which is different from storing a 0.
    if (c.stored) E().prefs().SetInt("Ad Count", *c.stored);
    const int requests = recorder->Count(AdFormat::Interstitial);

    m->ShowInterstitialAd();

    EXPECT_EQ(Sdk().IsShowingFullScreenAd(), c.shown);
    // The default of -100 is no result in the table, so a key that was never written cannot pass
    // for a correct count.
    EXPECT_EQ(E().prefs().GetInt("Ad Count", -100), c.after);
    EXPECT_EQ(recorder->Count(AdFormat::Interstitial), requests) << "a paced show never requests";
    Settle();
    EXPECT_EQ(CountLog("HandleInterstitialOpened event received"), c.shown ? 1 : 0);
}

// The loaded and unloaded rows with the same stored value end on the same counter, for example 5
// gives 1 in both. The counter moves by turn, whether or not an ad could be shown.
INSTANTIATE_TEST_SUITE_P(Table, AdsPacing,
                         ::testing::Values(PacingCase{"AbsentLoaded", std::nullopt, true, true, 2},
                                           PacingCase{"OneLoaded", 1, true, true, 2},
                                           PacingCase{"TwoLoaded", 2, true, false, 1},
                                           PacingCase{"FiveLoaded", 5, true, false, 1},
                                           PacingCase{"ZeroLoaded", 0, true, false, 1},
                                           PacingCase{"MinusThreeLoaded", -3, true, false, -2},
                                           PacingCase{"AbsentNotLoaded", std::nullopt, false, false, 2},
                                           PacingCase{"OneNotLoaded", 1, false, false, 2},
                                           PacingCase{"FiveNotLoaded", 5, false, false, 1},
                                           PacingCase{"MinusThreeNotLoaded", -3, false, false, -2}),
                         [](const auto& info) { return std::string(info.param.name); });

class AdsPacingRun : public AdsTest {
protected:
    // Closes the interstitial on screen with its close button and waits for the fresh one.
    void CloseAndReload() {
        TapOverlay(mobileads::OverlayKind::CloseButton);
        Settle();  // closed event: the provider requests the next interstitial
        Settle();  // it has loaded
    }
};

TEST_F(AdsPacingRun, FreshInstallShowsEveryOtherCall) {
    AdsManager* m = ReadyService();
    std::vector<bool> shown;
    std::vector<int> counts;
    // Traced from an absent key: the first call reads 1, shows and stores 2; the second reads 2,
    // rests and stores 1; the third reads 1 and shows again.
    for (int call = 0; call < 3; ++call) {
        ASSERT_TRUE(Provider(m)->IsInterLoaded()) << "call " << call;
        m->ShowInterstitialAd();
        shown.push_back(Sdk().IsShowingFullScreenAd());
        counts.push_back(E().prefs().GetInt("Ad Count", -100));
        // An ad left open would make the next, resting call look like a show, because the check
        // only asks whether a full-screen ad is up. The reload also gives the third call an ad to
        // show.
        if (shown.back()) CloseAndReload();
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 2}));
}

TEST_F(AdsPacingRun, ALostTurnIsNotMadeUp) {
    network->SetMode(FillMode::NoFill);
    AdsManager* m = ReadyService();
    m->ShowInterstitialAd();  // a showing turn with nothing loaded
    EXPECT_EQ(E().prefs().GetInt("Ad Count", -100), 2);

    network->SetMode(FillMode::Fill);
    // The start-up load failed, so a new ad is requested by hand. With it loaded, the missing show
    // below can only come from the counter, which stands at 2.
    Provider(m)->RequestInterstitial();
    Settle();
    ASSERT_TRUE(Provider(m)->IsInterLoaded());
    m->ShowInterstitialAd();
    EXPECT_FALSE(Sdk().IsShowingFullScreenAd()) << "the next call is a resting turn, loaded or not";
    EXPECT_EQ(E().prefs().GetInt("Ad Count", -100), 1);
}

TEST_F(AdsPacingRun, InterstitialFailureShowsPacedOnlyWithInternet) {
    AdsManager* m = ReadyService();
    E().platform().reachable = false;
    // Reachability is tested before the pacing. Offline, the turn is not used up, so the same call
    // made online still finds the absent key and shows.
    m->OnInterstitialFailed();
    EXPECT_FALSE(E().prefs().HasKey("Ad Count")) << "no internet: the counter is not touched";
    EXPECT_FALSE(Sdk().IsShowingFullScreenAd());

    E().platform().reachable = true;
    m->OnInterstitialFailed();
    EXPECT_TRUE(Sdk().IsShowingFullScreenAd());
    EXPECT_EQ(E().prefs().GetInt("Ad Count", -100), 2);
}

TEST_F(AdsPacingRun, PlainShowsIgnorePacingAndNeverRequest) {
    AdsManager* m = ReadyService();
    const int requests = recorder->Count(AdFormat::Interstitial);
    // This call makes no ad request of its own; the interstitial count stays where start-up left
    // it.
    m->RequestChartboost();
    EXPECT_EQ(recorder->Count(AdFormat::Interstitial), requests);

    for (bool alternate : {true, false}) {
        m->ShowChartboost(alternate);
        EXPECT_TRUE(Sdk().IsShowingFullScreenAd()) << "ShowChartboost(" << alternate << ")";
        // Each round uses up the loaded ad, so a new one has to be ready before the other argument
        // is tried.
        CloseAndReload();
    }
    // The paced show writes the key on every turn, so its absence proves that neither plain show
    // went through the pacing.
    EXPECT_FALSE(E().prefs().HasKey("Ad Count"));

    // While the fresh one is still loading: nothing, and no request or log either.
    Provider(m)->RequestInterstitial();
    // Counted after the request just made and with no frame run since, so the new ad is still
    // loading when the show is tried.
    const int before = recorder->Count(AdFormat::Interstitial);
    m->ShowAdmobInterstitial();
    EXPECT_FALSE(Sdk().IsShowingFullScreenAd());
    EXPECT_EQ(recorder->Count(AdFormat::Interstitial), before);
    // The provider's own ShowInterstitial would destroy the loading ad, request another and write
    // this line. The service's call has to stop before it gets there.
    EXPECT_EQ(CountLog("Interstitial is not ready yet."), 0);
}

// ---- rewarded video: success and cancel actions

struct ActionCase {
    const char* name;
    // Receives the service and the string that the marked actions append to, so each case can mix
    // show calls and reports in its own order.
    std::function<void(AdsManager&, std::string& ran)> run;
    std::string expected;  // the actions that ran, in order
};
void PrintTo(const ActionCase& c, std::ostream* os) {
    *os << c.name;
}

// The returned action holds the string by reference and the letter by value. The service stores
// the action, so the string has to outlive every call made to it.
AdsManager::Action Mark(std::string& ran, char c) {
    return [&ran, c] { ran += c; };
}

class AdsRewardActions : public AdsTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(AdsRewardActions, RunAsStored) {
    AdsManager* m = ReadyService();
    // With no rewarded ad loaded, ShowRewardedVideoAd stores its actions and turns to the
    // fallback, which never reports. The cases can then send the reports themselves through
    // CallBackMethod.
    ASSERT_FALSE(Provider(m)->IsVideoAdLoaded()) << "nothing requests the first rewarded ad";
    std::string ran;
    GetParam().run(*m, ran);
    Settle(3);
    EXPECT_EQ(ran, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdsRewardActions,
    ::testing::Values(ActionCase{"NoRewardedAdGoesToTheFallbackAndNothingRuns",
                                 [](AdsManager& m, std::string& ran) {
                                     m.ShowRewardedVideoAd(Mark(ran, 'a'), Mark(ran, 'b'));
                                 },
                                 ""},
                      ActionCase{"FallbackReplacesOnlyTheSuccessAction",
                                 [](AdsManager& m, std::string& ran) {
                                     m.ShowRewardedVideoAd(Mark(ran, 'a'), Mark(ran, 'b'));
                                     // Replaces 'a' with 'c' and leaves the cancel action 'b' in
                                     // place. The false report then runs 'b' and the true one 'c',
                                     // which gives "bc".
                                     m.ShowFallbackVideoAd(Mark(ran, 'c'), true);
                                     m.CallBackMethod(false);
                                     m.CallBackMethod(true);
                                 },
                                 "bc"},
                      ActionCase{"ActionsStayAfterRunning",
                                 [](AdsManager& m, std::string& ran) {
                                     m.ShowRewardedVideoAd(Mark(ran, 'a'), Mark(ran, 'b'));
                                     m.CallBackMethod(true);
                                     // Running an action does not clear it, so a second success
                                     // report runs 'a' again. The service itself does not guard
                                     // against a repeated report.
                                     m.CallBackMethod(true);
                                     m.CallBackMethod(false);
                                 },
                                 "aab"},
                      ActionCase{"AMissingActionDoesNothing",
                                 [](AdsManager& m, std::string& ran) {
                                     m.ShowFallbackVideoAd(Mark(ran, 'c'), true);
                                     // Only a success action was ever stored, so the cancel report
                                     // finds an empty slot and must skip it; calling an empty
                                     // std::function would throw.
                                     m.CallBackMethod(false);
                                 },
                                 ""},
                      ActionCase{"ShowVideoAdLeavesTheActions",
                                 [](AdsManager& m, std::string& ran) {
                                     m.ShowRewardedVideoAd(Mark(ran, 'a'), Mark(ran, 'b'));
                                     // This show takes no actions and leaves the stored ones
                                     // alone, so a later success report still runs 'a' from the
                                     // earlier call.
                                     m.ShowVideoAd();
                                     EXPECT_EQ(m.videoAdCount, 2);
                                     m.CallBackMethod(true);
                                 },
                                 "a"},
                      ActionCase{"TheProvidersMessageReachesTheService",
                                 [](AdsManager& m, std::string& ran) {
                                     m.ShowRewardedVideoAd(Mark(ran, 'a'), Mark(ran, 'b'));
                                     // Sends the report by method name to the service's game
                                     // object, as the provider does, instead of calling the method
                                     // directly. The true result confirms that a component there
                                     // took the message.
                                     EXPECT_TRUE(SendMessage(m.gameObject(), "CallBackMethod", true));
                                 },
                                 "a"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- banner after scene loads

class HidesBannerAtStart : public Component {
public:
    // Start runs in the frame after the load, while the service shows the banner again during the
    // load itself. The hide therefore comes last and wins.
    void Start() override {
        if (GameObject* g = Engine::Current().Find("AdsManager")) g->GetComponent<AdsManager>()->HideBanner();
    }
};
// No fields or methods are needed, but the type must be registered for the scene JSON below to
// create it by name.
DUL_REGISTER(HidesBannerAtStart) {}

class AdsBannerOnLoad : public AdsTest {};

TEST_F(AdsBannerOnLoad, ShownAgainAfterEverySceneLoadUnlessTheSceneHidesIt) {
    EmptyScene("First");
    AdsManager* m = ReadyService();
    // A reference to the provider's member, not a copy, so the later checks look at whichever view
    // the provider holds at that moment.
    auto& banner = Provider(m)->bannerView;
    ASSERT_TRUE(banner && banner->IsLoaded());

    m->HideBanner();
    Step();
    EXPECT_TRUE(OverlayOf(mobileads::OverlayKind::Banner).empty());

    EmptyScene("Second");
    // Checked before any Step(), which shows that the load itself brings the banner back and not
    // the first frame of the new scene.
    EXPECT_TRUE(banner->IsVisible()) << "shown again when the scene has loaded";
    Step();
    EXPECT_EQ(OverlayOf(mobileads::OverlayKind::Banner).size(), 1u);

    LoadJson("NoBanner",
             R"({"objects": [{"name": "Controller", "components": [{"type": "HidesBannerAtStart"}]}]})");
    Step();
    EXPECT_FALSE(banner->IsVisible());
    EXPECT_EQ(Find("AdsManager")->GetComponent<AdsManager>(), m) << "the service survives scene loads";
}

// ---- the fallback and the rewarded-video button

class AdsFallback : public AdsTest {};

TEST_F(AdsFallback, NeverHasAnAdAndTheTestPanelOnlyRemembersItself) {
    LoadScene("AdTestScene");
    Step();
    AdsManager* m = Find("AdsManager")->GetComponent<AdsManager>();
    EXPECT_FALSE(m->IsFallbackVideoAdAvailable());
    std::string ran;
    m->ShowFallbackVideoAd(Mark(ran, 'c'), true);

    // The panel only records itself as the service's callSender. No ad opens, and the action
    // stored just before is not run.
    Find("TestPanel")->GetComponent<TestScript>()->ShowVideAd();
    EXPECT_EQ(m->callSender.get(), Find("TestPanel"));
    Settle(2);
    EXPECT_FALSE(m->IsFallbackVideoAdAvailable());
    EXPECT_EQ(ran, "") << "the fallback never answers";
    EXPECT_FALSE(Sdk().IsShowingFullScreenAd());
}

struct ZoneCase {
    const char* name;
    // A JSON fragment pasted directly after the component's type, so a non-empty one has to begin
    // with a comma to keep the scene valid.
    const char* fields;
    // An absent, an empty and a null zone all end up as no value, so code using the button has
    // just one form of "no zone" to test for.
    std::optional<std::string> zone;
    // 250 is the component's own default, seen whenever the scene gives no rewardQty; the last
    // case overrides it with 40.
    int qty;
};
void PrintTo(const ZoneCase& c, std::ostream* os) {
    *os << c.name;
}
class AdsRewardedButton : public AdsTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(AdsRewardedButton, NormalisesItsZoneAtStart) {
    const ZoneCase& c = GetParam();
    LoadJson("Zone",
             std::string(R"({"objects": [{"name": "Video", "components": [{"type": "RewardedVideoButton")") +
                 c.fields + "}]}]}");
    // The zone is normalised in the component's start, so a frame has to run before the fields are
    // read.
    Step();
    auto* b = Find("Video")->GetComponent<RewardedVideoButton>();
    EXPECT_EQ(b->zoneId, c.zone);
    EXPECT_EQ(b->rewardQty, c.qty);
}

INSTANTIATE_TEST_SUITE_P(Zones, AdsRewardedButton,
                         ::testing::Values(ZoneCase{"Absent", "", std::nullopt, 250},
                                           ZoneCase{"Empty", R"(, "zoneId": "")", std::nullopt, 250},
                                           ZoneCase{"Null", R"(, "zoneId": null)", std::nullopt, 250},
                                           ZoneCase{"Given",
                                                    R"(, "zoneId": "rewardedVideo", "rewardQty": 40)",
                                                    "rewardedVideo", 40}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dulcino::test
