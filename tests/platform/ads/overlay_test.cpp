/*
 * Drives interstitial, rewarded and banner ads through loading, showing, pointer input and
 * closing, and checks them through the overlay items they put up, the links they open and the
 * events they raise. State changes such as leaving the screen are visible at once, while events
 * are posted and arrive only when the main-thread queue is drained, so the tests act, check the
 * state, drain, then compare the events. Loading finishes in the background and needs a settle
 * before that drain. Later tests cover the reward countdown, the banner's layout and share of the
 * input, and an SDK that has no screen size yet.
 */
#include "ads_fixture.h"

namespace mobileads::testing {
namespace {

// A full-screen ad of either kind, loaded, with every event written down in order.
class FullScreenFixture : public AdsFixture {
 protected:
  // Subscribes before loading and returns the ad once it is ready. Load events are not recorded,
  // so a test starts with an empty list. The handlers keep a pointer to the fixture and all ads
  // write into the same list, which lets a test compare the order of events across two ads.
  template <class Ad>
  std::shared_ptr<Ad> Loaded(const std::string& unit = "unit-1") {
    auto ad = Ad::Create(sdk, unit);
    ad->OnAdOpening += [this] { events.push_back("opening"); };
    ad->OnAdClosed += [this] { events.push_back("closed"); };
    ad->OnAdFailedToShow += [this](const AdError& e) { events.push_back("failed to show: " + e.message); };
    // The kinds differ in one recorded event each. The branch not taken is never instantiated, so
    // neither type has to offer the other's event.
    if constexpr (std::is_same_v<Ad, RewardedAd>) {
      ad->OnUserEarnedReward += [this](const Reward& r) {
        // The cast keeps decimals out of the text: an amount of 10 is written as "reward coins
        // 10".
        events.push_back("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
      };
    } else {
      ad->OnAdLeavingApplication += [this] { events.push_back("leaving"); };
    }
    ad->LoadAd({});
    SettleAndDrain();
    EXPECT_TRUE(ad->IsLoaded());
    return ad;
  }
  // Returns everything recorded since the last call, not only what this drain delivers, and leaves
  // the list empty for the next step.
  std::vector<std::string> Drain() {
    sdk.RunPendingOnMainThread();
    return std::exchange(events, {});
  }
  // Replaces the `overlay` snapshot with a fresh one before searching it, so pointers into the
  // previous snapshot must not be used afterwards.
  bool OnOverlay(const std::string& text) {
    overlay = sdk.Overlay();
    return std::any_of(overlay.begin(), overlay.end(), [&](const OverlayItem& i) { return i.text == text; });
  }

  std::vector<std::string> events;
  using Events = std::vector<std::string>;
};

using AdsInterstitial = FullScreenFixture;

// Walks one interstitial from loaded to closed. Every press is expected to be taken while the ad
// is up, even where it has no effect, and to be refused once the ad is gone.
TEST_F(AdsInterstitial, ShownItCoversTheScreenAndOnlyItsCloseButtonClosesIt) {
  auto ad = Loaded<InterstitialAd>();
  EXPECT_TRUE(sdk.Overlay().empty());

  ad->Show();
  EXPECT_TRUE(events.empty()) << "opening is posted, not called from Show";
  EXPECT_EQ(Drain(), Events{"opening"});
  EXPECT_TRUE(sdk.IsShowingFullScreenAd());
  ASSERT_TRUE(Find(OverlayKind::Backdrop));
  // Overlay items come in drawing order, so front() lies beneath everything and back() is on top.
  EXPECT_EQ(overlay.front().kind, OverlayKind::Backdrop) << "the backdrop is drawn first";
  EXPECT_EQ(overlay.front().rect, (Rect{0, 0, 640, 960}));
  const OverlayItem* creative = Find(OverlayKind::Interstitial);
  ASSERT_TRUE(creative);
  EXPECT_EQ(creative->resource, creatives::kInterstitial);
  EXPECT_TRUE(OnOverlay("Test Ad"));
  ASSERT_TRUE(Find(OverlayKind::CloseButton));
  EXPECT_EQ(overlay.back().kind, OverlayKind::CloseButton) << "the close button is on top";
  EXPECT_EQ(overlay.back().resource, creatives::kCloseX);

  // A corner holds nothing but the backdrop: the press is taken and nothing happens.
  EXPECT_TRUE(Tap(3, 3));
  // The same press with a small drift, from (3, 3) to (5, 8): each phase is still taken from the
  // scene, and nothing is closed or opened.
  EXPECT_TRUE(sdk.HandlePointer(3, 3, PointerPhase::Down));
  EXPECT_TRUE(sdk.HandlePointer(5, 8, PointerPhase::Move));
  EXPECT_TRUE(sdk.HandlePointer(5, 8, PointerPhase::Up));
  EXPECT_EQ(Drain(), Events{});
  EXPECT_TRUE(ad->IsShowing());
  EXPECT_TRUE(urls.empty());

  EXPECT_TRUE(TapOn(OverlayKind::CloseButton));
  // Checked before draining: closing takes effect inside the pointer call, and only the "closed"
  // event waits for the queue.
  EXPECT_FALSE(sdk.IsShowingFullScreenAd()) << "off the screen at once";
  EXPECT_EQ(Drain(), Events{"closed"});
  EXPECT_TRUE(sdk.Overlay().empty());
  EXPECT_FALSE(ad->IsLoaded()) << "an interstitial is shown once";
  EXPECT_FALSE(Tap(3, 3)) << "the scene gets its input back";
}

// Tries both halves of a press on the button: down in the corner and up on the button, then the
// reverse. All four calls are taken because the ad covers the screen, but neither press closes it.
TEST_F(AdsInterstitial, CloseNeedsThePressToStartAndEndOnTheButton) {
  auto ad = Loaded<InterstitialAd>();
  ad->Show();
  Drain();
  // The rectangle is copied, so it stays valid whatever later happens to the snapshot it came
  // from.
  const Rect close = Find(OverlayKind::CloseButton)->rect;

  EXPECT_TRUE(sdk.HandlePointer(3, 3, PointerPhase::Down));
  EXPECT_TRUE(sdk.HandlePointer(CenterX(close), CenterY(close), PointerPhase::Up));
  EXPECT_TRUE(sdk.HandlePointer(CenterX(close), CenterY(close), PointerPhase::Down));
  EXPECT_TRUE(sdk.HandlePointer(3, 3, PointerPhase::Up));
  EXPECT_EQ(Drain(), Events{});
  EXPECT_TRUE(ad->IsShowing());
}

TEST_F(AdsInterstitial, TapOnTheCreativeOpensItsLinkAndTheAdStaysUp) {
  auto ad = Loaded<InterstitialAd>();
  ad->Show();
  Drain();
  EXPECT_TRUE(TapOn(OverlayKind::CtaButton));
  // The link is the network's base followed by the kind of ad, and it opens during the tap, before
  // any drain.
  EXPECT_EQ(urls, (std::vector<std::string>{TestAdNetwork::kClickUrlBase + "interstitial"}));
  EXPECT_EQ(Drain(), Events{"leaving"});
  EXPECT_TRUE(ad->IsShowing());
}

// Covers three refusals: an ad that was never loaded, one shown while another is up, and one shown
// a second time. Each reaches the ad's own failure event through the queue; Show itself reports
// nothing here.
TEST_F(AdsInterstitial, ShowFailsWhenItCannotBeShown) {
  // Built by hand because Loaded would load it.
  auto notLoaded = InterstitialAd::Create(sdk, "unit-0");
  std::string failure;
  notLoaded->OnAdFailedToShow += [&](const AdError& e) { failure = e.message; };
  notLoaded->Show();
  sdk.RunPendingOnMainThread();
  EXPECT_EQ(failure, "The ad is not loaded yet.");
  EXPECT_TRUE(sdk.Overlay().empty());

  auto first = Loaded<InterstitialAd>("unit-1");
  auto second = Loaded<RewardedAd>("unit-2");
  first->Show();
  second->Show();
  EXPECT_EQ(Drain(), (Events{"opening", "failed to show: Another full-screen ad is showing."}));
  EXPECT_TRUE(Find(OverlayKind::Interstitial));
  EXPECT_FALSE(Find(OverlayKind::Rewarded));
  // A refusal for this reason does not use the ad up.
  EXPECT_TRUE(second->IsLoaded()) << "still there to show later";

  // The first ad is still on the screen, yet the message is about loading: showing spends the ad
  // at once, and that is tested before whether a full-screen ad is up.
  first->Show();
  EXPECT_EQ(Drain(), Events{"failed to show: The ad is not loaded yet."}) << "shown once";
}

// What a loaded full-screen ad plans to show (so a game can make its pictures ahead) is what it
// then shows, item for item; nothing before it has loaded or once it has been shown.
TEST_F(AdsInterstitial, WhatALoadedAdPlansToShowIsWhatItShows) {
  EXPECT_TRUE(InterstitialAd::Create(sdk, "unit-0")->PlannedOverlay().empty());
  auto check = [&](FullScreenAd& ad, OverlayKind creative) {
    // Taken before Show, because the plan is empty as soon as the ad has been shown.
    const std::vector<OverlayItem> planned = ad.PlannedOverlay();
    EXPECT_TRUE(sdk.Overlay().empty()) << "planned, not shown";
    ad.Show();
    Drain();
    const std::vector<OverlayItem> shown = sdk.Overlay();
    // Equal sizes are asserted so that the loop cannot index past the end of the plan. A failure
    // leaves only this lambda, and the next check still runs.
    ASSERT_EQ(planned.size(), shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
      EXPECT_EQ(planned[i].kind, shown[i].kind) << i;
      EXPECT_EQ(planned[i].resource, shown[i].resource) << i;
      EXPECT_EQ(planned[i].rect, shown[i].rect) << i;
      EXPECT_EQ(planned[i].text, shown[i].text) << i;
    }
    EXPECT_TRUE(Find(creative));
    EXPECT_TRUE(ad.PlannedOverlay().empty()) << "shown once";
    // The ad has to be closed here: the next check expects an empty overlay, and its Show would be
    // refused while this one is up.
    EXPECT_TRUE(TapOn(OverlayKind::CloseButton));
    Drain();
  };
  // The temporary shared pointer lives until the whole call ends, so the reference passed to the
  // lambda stays valid.
  check(*Loaded<InterstitialAd>("unit-1"), OverlayKind::Interstitial);
  check(*Loaded<RewardedAd>("unit-2"), OverlayKind::Rewarded);
}

// The hard part is that the ad loses its last owner while its own event is still going through the
// handlers.
TEST_F(AdsInterstitial, ClosedHandlerMayReplaceTheAdThatRaisedIt) {
  // The provider's pattern: on close, destroy the interstitial and request a fresh one.
  auto ad = InterstitialAd::Create(sdk, "unit-1");
  int laterHandler = 0, freshLoaded = 0;
  // The variable is captured by reference so that the handler can replace it. A copied shared
  // pointer would make the ad own itself through its handler list.
  ad->OnAdClosed += [&] {
    ad->Destroy();
    ad = InterstitialAd::Create(sdk, "unit-1");  // the last owner of the old one lets go here
    ad->OnAdLoaded += [&] { ++freshLoaded; };
    ad->LoadAd({});
  };
  // Added second, so it would run after the ad has been destroyed; the expected count is 0.
  ad->OnAdClosed += [&] { ++laterHandler; };
  ad->LoadAd({});
  SettleAndDrain();
  ad->Show();
  sdk.RunPendingOnMainThread();
  EXPECT_TRUE(TapOn(OverlayKind::CloseButton));
  // This drain delivers "closed", and only then does the fresh ad start loading. The settle that
  // follows waits for that load.
  sdk.RunPendingOnMainThread();
  SettleAndDrain();

  EXPECT_EQ(laterHandler, 0) << "handlers of a destroyed ad stop";
  EXPECT_EQ(freshLoaded, 1);
  EXPECT_TRUE(ad->IsLoaded());
}

// ---------------------------------------------------------------------------------------------

class AdsRewarded : public FullScreenFixture, public ::testing::WithParamInterface<std::vector<double>> {};

// Runs once for each tick pattern. However the time is cut up, five seconds must give one reward
// followed by one close.
TEST_P(AdsRewarded, CountdownGrantsExactlyOneRewardThenCloses) {
  auto ad = Loaded<RewardedAd>();
  ad->Show();
  EXPECT_EQ(Drain(), Events{"opening"});
  EXPECT_TRUE(OnOverlay("Reward in 5"));

  for (double dt : GetParam()) {
    sdk.Tick(dt);
    // Drain hands over the list gathered so far together with anything new, and this loop puts it
    // all back, so events accumulate over the ticks. With four ticks of 2.5, the reward and the
    // close come at the second and survive the last two.
    for (auto& e : Drain()) events.push_back(e);
  }
  EXPECT_EQ(events, (Events{"reward coins 10", "closed"}));
  EXPECT_TRUE(sdk.Overlay().empty());

  events.clear();
  // Time that passes after the close must not grant a second reward.
  sdk.Tick(10);
  EXPECT_EQ(Drain(), Events{});
}

// The patterns are an exact 5, one large overshoot, a 5 reached halfway with ticks left over, and
// one with a negative and a zero tick. In the last, 4.5 + 0.5 already makes 5, so the -1 must be
// ignored: if it counted, the sum would be 4 and no reward would come.
INSTANTIATE_TEST_SUITE_P(TickPatterns, AdsRewarded,
                         ::testing::Values(std::vector<double>{1, 1, 1, 1, 1}, std::vector<double>{100},
                                           std::vector<double>{2.5, 2.5, 2.5, 2.5},
                                           std::vector<double>{-1, 0, 4.5, 0.5}));

// After 4.2 of 5 seconds 0.8 is left, and the label rounds it up to 1. Written with TEST_F, this
// runs once without a pattern, so it must not call GetParam.
TEST_F(AdsRewarded, CountsDownOnTicksOnly) {
  auto ad = Loaded<RewardedAd>();
  ad->Show();
  Drain();
  sdk.Tick(4.2);
  EXPECT_TRUE(OnOverlay("Reward in 1"));
  EXPECT_EQ(Drain(), Events{});
  EXPECT_TRUE(ad->IsShowing());
}

// Closes with 3 of the 5 seconds left, then ticks well past the end to show that the countdown
// stopped with the ad.
TEST_F(AdsRewarded, ClosingBeforeTheCountdownEndsGivesNoReward) {
  auto ad = Loaded<RewardedAd>();
  ad->Show();
  Drain();
  sdk.Tick(2);
  EXPECT_TRUE(TapOn(OverlayKind::CloseButton));
  EXPECT_EQ(Drain(), Events{"closed"});
  sdk.Tick(10);
  EXPECT_EQ(Drain(), Events{});
}

// ---------------------------------------------------------------------------------------------

using AdsBanner = AdsFixture;

// Checks the adaptive banner on three screens in turn, without loading it again after the first.
TEST_F(AdsBanner, LoadedAdaptiveBannerSpansTheTopOfTheScreen) {
  auto banner = BannerView::Create(sdk, "unit-1", AdSize::CurrentOrientationAnchoredAdaptive(AdSize::FullWidth),
                                   AdPosition::Top);
  EXPECT_TRUE(sdk.Overlay().empty());
  banner->LoadAd({});
  SettleAndDrain();

  const OverlayItem* item = Find(OverlayKind::Banner);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->resource, creatives::kBanner);
  EXPECT_EQ(item->rect.x, 0);
  EXPECT_EQ(item->rect.w, 640);
  // y grows upwards, so touching the top means that y plus the height equals the screen height of
  // 960.
  EXPECT_EQ(item->rect.y + item->rect.h, 960);
  EXPECT_GE(item->rect.h, 50);
  // At most 15% of the screen height, which is 144 here.
  EXPECT_LE(item->rect.h, 0.15f * 960);
  EXPECT_EQ(banner->ScreenRect(), item->rect);
  EXPECT_TRUE(std::any_of(overlay.begin(), overlay.end(), [](auto& i) { return i.text == "Test Ad"; }));

  // Copied now, because the snapshot that `item` points into is replaced once the screen changes.
  const float height = item->rect.h;
  sdk.SetScreen(1280, 1920, 320);  // the same screen at twice the density
  ASSERT_TRUE(Find(OverlayKind::Banner));
  EXPECT_EQ(Find(OverlayKind::Banner)->rect.h, 2 * height);

  // A landscape slot is far wider than the picture: the picture keeps its shape in the middle,
  // with its label on it, and the band around it is the ad's too.
  sdk.SetScreen(1920, 1080, 160);
  item = Find(OverlayKind::Banner);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->rect.w, 1920);
  const Rect pic = PictureRect(*item);
  // The picture keeps the proportions of 320 by 50, which is 6.4 to 1. It fills the slot's height,
  // and its centre is at 960, half of 1920.
  EXPECT_FLOAT_EQ(pic.w / pic.h, 6.4f);
  EXPECT_FLOAT_EQ(pic.h, item->rect.h);
  EXPECT_FLOAT_EQ(pic.x + pic.w / 2, 960);
  EXPECT_NE(item->fillRgba, 0u);
  auto label = std::find_if(overlay.begin(), overlay.end(), [](auto& i) { return i.text == "Test Ad"; });
  ASSERT_NE(label, overlay.end());
  EXPECT_GE(label->rect.x, pic.x);
  EXPECT_LE(label->rect.x + label->rect.w, pic.x + pic.w);
}

TEST_F(AdsBanner, HideShowAndDestroy) {
  auto banner = BannerView::Create(sdk, "unit-1", AdSize::Banner(), AdPosition::Top);
  banner->Hide();
  banner->LoadAd({});
  SettleAndDrain();
  EXPECT_TRUE(banner->IsLoaded());
  EXPECT_FALSE(Find(OverlayKind::Banner)) << "hidden before it loaded";
  banner->Show();
  ASSERT_TRUE(Find(OverlayKind::Banner));
  // Centred and against the top: (640 - 320) / 2 = 160 and 960 - 50 = 910.
  EXPECT_EQ(Find(OverlayKind::Banner)->rect, (Rect{160, 910, 320, 50}));
  banner->Hide();
  EXPECT_FALSE(Find(OverlayKind::Banner));
  banner->Show();
  banner->Destroy();
  EXPECT_FALSE(Find(OverlayKind::Banner));
  banner->Show();  // the handle still answers, to nothing
  banner->Hide();
  EXPECT_FALSE(banner->IsLoaded());
  EXPECT_TRUE(sdk.Overlay().empty());
}

// The Down phase decides who owns a press. One that starts below the banner stays with the scene
// even when it moves and ends on the banner; one that starts on the banner is the banner's to the
// end, but opens nothing if it ends elsewhere.
TEST_F(AdsBanner, TapOpensItsLinkButAPressFromTheSceneIsNeverTaken) {
  auto banner = BannerView::Create(sdk, "unit-1", AdSize::CurrentOrientationAnchoredAdaptive(), AdPosition::Top);
  std::vector<std::string> events;
  banner->OnAdOpening += [&] { events.push_back("opening"); };
  banner->OnAdLeavingApplication += [&] { events.push_back("leaving"); };
  banner->OnAdClosed += [&] { events.push_back("closed"); };
  banner->LoadAd({});
  SettleAndDrain();
  const Rect r = banner->ScreenRect();

  EXPECT_FALSE(sdk.HandlePointer(320, 100, PointerPhase::Down)) << "below the banner";
  EXPECT_FALSE(sdk.HandlePointer(CenterX(r), CenterY(r), PointerPhase::Move));
  EXPECT_FALSE(sdk.HandlePointer(CenterX(r), CenterY(r), PointerPhase::Up)) << "the scene's press stays the scene's";
  EXPECT_TRUE(sdk.HandlePointer(CenterX(r), CenterY(r), PointerPhase::Down));
  EXPECT_TRUE(sdk.HandlePointer(320, 100, PointerPhase::Up)) << "the banner's press, let go elsewhere";
  EXPECT_TRUE(urls.empty());

  EXPECT_TRUE(TapOn(OverlayKind::Label));  // the "Test Ad" badge is part of the banner
  EXPECT_EQ(urls, (std::vector<std::string>{TestAdNetwork::kClickUrlBase + "banner"}));
  // The link has already opened, while the three events still wait for the drain.
  EXPECT_TRUE(events.empty());
  sdk.RunPendingOnMainThread();
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "leaving", "closed"}));
}

// Builds its own SDK, since the fixture's already has a screen of 640 by 960.
TEST(AdsOverlay, NothingIsLaidOutBeforeTheScreenSizeIsKnown) {
  auto network = std::make_shared<TestAdNetwork>(TestAdNetwork::Settings{FillMode::Fill, 1ms, 1ms});
  MobileAds sdk(network);
  std::vector<std::string> log;
  sdk.SetLogSink([&](std::string line) { log.push_back(line); });
  auto banner = BannerView::Create(sdk, "unit-1", AdSize::Banner(), AdPosition::Top);
  banner->LoadAd({});
  ASSERT_TRUE(network->WaitIdle(5s));
  sdk.RunPendingOnMainThread();

  EXPECT_TRUE(sdk.Overlay().empty());
  auto interstitial = InterstitialAd::Create(sdk, "unit-2");
  interstitial->LoadAd({});
  ASSERT_TRUE(network->WaitIdle(5s));
  sdk.RunPendingOnMainThread();
  EXPECT_TRUE(interstitial->PlannedOverlay().empty());
  EXPECT_FALSE(sdk.HandlePointer(1, 1, PointerPhase::Down));
  // One warning in total, although both the overlay and a planned overlay were asked for without a
  // size.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Ads: the screen size is not set; ads are not drawn"), 1);
  sdk.SetScreen(320, 480);
  // The banner loaded earlier appears as soon as the size is known, with no second load. The
  // interstitial adds nothing, as it was never shown.
  EXPECT_EQ(sdk.Overlay().size(), 2u);
}

}  // namespace
}  // namespace mobileads::testing
