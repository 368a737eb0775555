/*
 * Loads ads of four formats from a test network and checks which event arrives, how many times and
 * on which thread. A result goes from the network to the SDK's executor, and handlers run when the
 * main thread drains it, so the tests wait for the network first, may look at the state in
 * between, and then drain. The parameterized suites work through one wrapper that hides the format
 * and keeps its counts outside the ad; the other tests create their ads directly. A fill mode has
 * to be set on the network before the load it is meant for.
 */
#include <tuple>

#include "ads_fixture.h"

namespace mobileads::testing {
namespace {

// One ad of any kind with counting load handlers. The counters live apart from the ad, so a
// handler that runs after its ad has gone still shows up.
struct Counters {
  int loaded = 0;
  int failed = 0;
  // Holds the text of the latest failure and stays empty while none has come.
  std::string message;
  // One entry for each handler call, loaded or failed, in the order they ran.
  std::vector<std::thread::id> threads;
};

// The format picks which one of the four pointers is set, and Load and Destroy go through that
// same pointer. Neither may be called after Release, which leaves it null.
class Probe {
 public:
  Probe(MobileAds& sdk, AdFormat format, std::string unit) : format_(format), counters(std::make_shared<Counters>()) {
    // The handlers copy this shared pointer instead of capturing the probe, so a late call still
    // has valid counters to write to.
    auto c = counters;
    auto onLoaded = [c] { ++c->loaded, c->threads.push_back(std::this_thread::get_id()); };
    auto onFailed = [c](const AdError& e) {
      ++c->failed, c->message = e.message, c->threads.push_back(std::this_thread::get_id());
    };
    switch (format) {
      case AdFormat::Banner:
        banner_ = BannerView::Create(sdk, unit, AdSize::CurrentOrientationAnchoredAdaptive(), AdPosition::Top);
        banner_->OnAdLoaded += onLoaded;
        banner_->OnAdFailedToLoad += onFailed;
        break;
      case AdFormat::Interstitial:
        interstitial_ = InterstitialAd::Create(sdk, unit);
        interstitial_->OnAdLoaded += onLoaded;
        interstitial_->OnAdFailedToLoad += onFailed;
        break;
      case AdFormat::Rewarded:
        rewarded_ = RewardedAd::Create(sdk, unit);
        rewarded_->OnAdLoaded += onLoaded;
        rewarded_->OnAdFailedToLoad += onFailed;
        break;
      case AdFormat::Native:
        loader_ = AdLoader::Builder(sdk, unit).ForUnifiedNativeAd().Build();
        // The native event brings the ad along, unlike the other loaded events, so it needs an
        // adapter. An event without an ad is not counted and would show up as a missing load.
        loader_->OnUnifiedNativeAdLoaded += [onLoaded](const UnifiedNativeAdEventArgs& args) {
          if (args.nativeAd) onLoaded();
        };
        loader_->OnAdFailedToLoad += onFailed;
        break;
    }
  }

  void Load() {
    const AdRequest request;
    switch (format_) {
      case AdFormat::Banner: banner_->LoadAd(request); break;
      case AdFormat::Interstitial: interstitial_->LoadAd(request); break;
      case AdFormat::Rewarded: rewarded_->LoadAd(request); break;
      case AdFormat::Native: loader_->LoadAd(request); break;
    }
  }
  // Keeps the pointer, so a test can go on calling the destroyed ad.
  void Destroy() {
    switch (format_) {
      case AdFormat::Banner: banner_->Destroy(); break;
      case AdFormat::Interstitial: interstitial_->Destroy(); break;
      case AdFormat::Rewarded: rewarded_->Destroy(); break;
      case AdFormat::Native: loader_->Destroy(); break;
    }
  }
  // Drops the probe's reference without calling Destroy first. Resetting the three pointers that
  // are already empty does nothing, so no switch is needed.
  void Release() { banner_.reset(), interstitial_.reset(), rewarded_.reset(), loader_.reset(); }

  AdFormat format_;
  std::shared_ptr<Counters> counters;

 private:
  std::shared_ptr<BannerView> banner_;
  std::shared_ptr<InterstitialAd> interstitial_;
  std::shared_ptr<RewardedAd> rewarded_;
  std::shared_ptr<AdLoader> loader_;
};

const auto kFormats =
    ::testing::Values(AdFormat::Banner, AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::Native);

// ---------------------------------------------------------------------------------------------

class AdsLoad : public AdsFixture, public ::testing::WithParamInterface<std::tuple<AdFormat, FillMode>> {};

TEST_P(AdsLoad, EachFillModeDeliversItsEventOnTheMainThreadOnlyAfterADrain) {
  const auto [format, mode] = GetParam();
  network->SetMode(mode);
  Probe probe(sdk, format, "unit-1");
  probe.Load();
  Settle();
  EXPECT_EQ(probe.counters->loaded + probe.counters->failed, 0) << "nothing before the drain";
  // Shows that the result has already reached the executor, so the zero counts above mean "not
  // drained" and not "still on its way".
  EXPECT_GT(sdk.Executor().PendingCount(), 0u);

  sdk.RunPendingOnMainThread();
  const Counters& c = *probe.counters;
  switch (mode) {
    // Slow ends like Fill, only later; Settle waits up to five seconds, which leaves ample room
    // for it.
    case FillMode::Fill:
    case FillMode::Slow:
      EXPECT_EQ(c.loaded, 1);
      EXPECT_EQ(c.failed, 0);
      break;
    case FillMode::NoFill:
    case FillMode::Fail:
      EXPECT_EQ(c.loaded, 0);
      EXPECT_EQ(c.failed, 1);
      EXPECT_EQ(c.message, mode == FillMode::NoFill ? "No fill." : "Network error.");
      break;
  }
  // The network may answer from a thread of its own, so the handlers note where they ran.
  for (auto id : c.threads) EXPECT_EQ(id, mainThread);

  // A second round would bring out a duplicate event; c refers to the live counters, so the sum
  // below includes it.
  SettleAndDrain();
  EXPECT_EQ(c.loaded + c.failed, 1) << "one load, one event";
}

// Four formats times four modes give 16 cases.
INSTANTIATE_TEST_SUITE_P(
    FormatsAndModes, AdsLoad,
    ::testing::Combine(kFormats, ::testing::Values(FillMode::Fill, FillMode::NoFill, FillMode::Fail, FillMode::Slow)),
    [](const auto& info) {
      std::string mode = ToString(std::get<1>(info.param));
      // Test names may hold only letters, digits and underscores, so hyphens in the mode's name
      // have to go.
      std::erase(mode, '-');
      return std::string(ToString(std::get<0>(info.param))) + "_" + mode;
    });

class AdsEmptyUnit : public AdsFixture, public ::testing::WithParamInterface<AdFormat> {};

TEST_P(AdsEmptyUnit, FailsTheLoadWithAClearMessageWithoutAskingTheNetwork) {
  Probe probe(sdk, GetParam(), "");
  probe.Load();
  // Read straight after the load and before any wait, while a request sent to the network would
  // normally still be counted.
  EXPECT_EQ(network->InFlight(), 0u);
  EXPECT_EQ(probe.counters->failed, 0) << "even a failure waits for the drain";

  // No wait for the network is needed, because the failure is queued without it.
  sdk.RunPendingOnMainThread();
  EXPECT_EQ(probe.counters->failed, 1);
  EXPECT_EQ(probe.counters->loaded, 0);
  EXPECT_EQ(probe.counters->message, kEmptyAdUnitMessage);
}

INSTANTIATE_TEST_SUITE_P(Formats, AdsEmptyUnit, kFormats,
                         [](const auto& info) { return std::string(ToString(info.param)); });

// ---------------------------------------------------------------------------------------------

enum class Ending { Destroy, Release };
// The two moments need different guards: in the first the answer has yet to come, in the second it
// already sits in the executor and must be dropped during the drain.
enum class When { WhileInFlight, AfterResultQueued };

class AdsLifetime : public AdsFixture,
                    public ::testing::WithParamInterface<std::tuple<AdFormat, Ending, When>> {};

TEST_P(AdsLifetime, AnAdGoneDuringASlowLoadIsNeverCalled) {
  const auto [format, ending, when] = GetParam();
  // The slow latency keeps the request open long enough for the ad to end before its answer.
  network->SetMode(FillMode::Slow);
  Probe probe(sdk, format, "unit-1");
  probe.Load();
  if (when == When::AfterResultQueued) Settle();
  ending == Ending::Destroy ? probe.Destroy() : probe.Release();
  SettleAndDrain();

  EXPECT_EQ(probe.counters->loaded, 0);
  EXPECT_EQ(probe.counters->failed, 0);
  EXPECT_TRUE(sdk.Overlay().empty());
  // Only the destroyed ad can be asked again; after Release the probe has no ad to call.
  if (ending == Ending::Destroy) {
    probe.Load();  // a destroyed ad ignores further calls
    SettleAndDrain();
    EXPECT_EQ(probe.counters->loaded + probe.counters->failed, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdsLifetime,
    ::testing::Combine(kFormats, ::testing::Values(Ending::Destroy, Ending::Release),
                       ::testing::Values(When::WhileInFlight, When::AfterResultQueued)),
    [](const auto& info) {
      return std::string(ToString(std::get<0>(info.param))) +
             (std::get<1>(info.param) == Ending::Destroy ? "_Destroyed" : "_Released") +
             (std::get<2>(info.param) == When::WhileInFlight ? "_InFlight" : "_Queued");
    });

// Runs once and without a parameter, so GetParam must not be used here.
TEST_F(AdsLifetime, NetworkDestroyedWithLoadsInFlightDropsThem) {
  // Declared outside the block because the handler refers to it and must not outlive it.
  int events = 0;
  {
    auto slow = std::make_shared<TestAdNetwork>(TestAdNetwork::Settings{FillMode::Slow, 1ms, 10s});
    MobileAds local(slow);
    auto ad = InterstitialAd::Create(local, "unit-1");
    ad->OnAdLoaded += [&] { ++events; };
    ad->LoadAd({});
    local.RunPendingOnMainThread();
  }  // joins the network's thread without waiting ten seconds
  EXPECT_EQ(events, 0);
}

// ---------------------------------------------------------------------------------------------

using AdsLoadOrder = AdsFixture;

TEST_F(AdsLoadOrder, NewerLoadSupersedesAnOlderOneStillInFlight) {
  auto ad = InterstitialAd::Create(sdk, "unit-1");
  int loaded = 0, failed = 0;
  ad->OnAdLoaded += [&] { ++loaded; };
  ad->OnAdFailedToLoad += [&](const AdError&) { ++failed; };
  std::vector<std::string> done;

  // The two loads get different modes, so an answer from the first would show up as a failure.
  // Changing the mode does not touch the request already sent.
  network->SetMode(FillMode::Fail);
  ad->LoadAd({}, [&](const AdError* e) { done.push_back(e ? "first failed" : "first loaded"); });
  network->SetMode(FillMode::Fill);
  ad->LoadAd({}, [&](const AdError* e) { done.push_back(e ? "second failed" : "second loaded"); });
  SettleAndDrain();

  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(failed, 0);
  // The first load's callback is dropped altogether; it is not told of an error either.
  EXPECT_EQ(done, (std::vector<std::string>{"second loaded"}));
  EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdsLoadOrder, LoadCallbackRunsJustBeforeTheLoadedEvent) {
  std::vector<std::string> order;
  auto ad = RewardedAd::Load(sdk, "unit-1", AdRequest().AddKeyword("cake").AddExtra("k", "v"),
                             [&](const AdError* e) { order.push_back(e ? "failed" : "done"); });
  // Attached after the load has started, which is still in time because no handler runs before the
  // drain.
  ad->OnAdLoaded += [&] { order.push_back("loaded"); };
  SettleAndDrain();
  EXPECT_EQ(order, (std::vector<std::string>{"done", "loaded"}));
  EXPECT_TRUE(ad->IsLoaded());
  ASSERT_TRUE(ad->GetReward());
  EXPECT_EQ(ad->GetReward()->type, "coins");
  EXPECT_EQ(ad->GetReward()->amount, 10);
}

// A held network answers nothing by itself; each wait lets everything in flight come back, the
// shorter latency first.
TEST(AdsHeldNetwork, AnswersOnlyWhenWaitedForInLatencyOrder) {
  auto network = std::make_shared<TestAdNetwork>(TestAdNetwork::Settings{FillMode::Slow, 0ms, 1ms, /*held=*/true});
  MobileAds sdk(network);
  std::vector<std::string> order;
  // The slow ad is requested first, so an answer in request order would give "slow", "quick" and
  // fail the last check.
  auto slow = InterstitialAd::Create(sdk, "slow");
  slow->OnAdLoaded += [&] { order.push_back("slow"); };
  slow->LoadAd({});
  network->SetMode(FillMode::Fill);
  auto quick = InterstitialAd::Create(sdk, "quick");
  quick->OnAdLoaded += [&] { order.push_back("quick"); };
  quick->LoadAd({});
  std::this_thread::sleep_for(10ms);  // ten times what an unheld network would need
  // Without this drain the empty list would prove nothing, since handlers never run before one.
  sdk.RunPendingOnMainThread();
  EXPECT_TRUE(order.empty());
  EXPECT_EQ(network->InFlight(), 2u);

  ASSERT_TRUE(network->WaitIdle(5s));
  EXPECT_EQ(network->InFlight(), 0u);
  sdk.RunPendingOnMainThread();
  EXPECT_EQ(order, (std::vector<std::string>{"quick", "slow"}));
}

}  // namespace
}  // namespace mobileads::testing
