/*
 * Checks the parts of the ad SDK that the ads rest on: the queue that carries work to the main
 * thread, initialisation, the request configuration and the test fill mode. Callbacks run on the
 * SDK's thread and hand closures to the queue, which runs them only when the main thread drains
 * it. The executor tests use a bare queue, and the rest go through the fixture's SDK and read its
 * log.
 */
#include <atomic>
#include <future>
#include <stdexcept>

#include "ads_fixture.h"

namespace mobileads::testing {
namespace {

// The poster is joined before anything is checked, so the closure is certainly queued, and a count
// of 0 can only mean that posting did not run it.
TEST(AdsExecutor, ClosurePostedFromAnotherThreadRunsOnTheDrainingThreadAtTheNextDrain) {
  MainThreadExecutor executor;
  int runs = 0;
  std::thread::id ranOn;
  std::thread poster([&] { executor.Post([&] { ++runs, ranOn = std::this_thread::get_id(); }); });
  poster.join();

  EXPECT_EQ(runs, 0) << "posting must not run the closure";
  // RunPending returns how many closures it ran.
  EXPECT_EQ(executor.RunPending(), 1u);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_EQ(executor.RunPending(), 0u);
  EXPECT_EQ(runs, 1) << "a closure runs once";
}

// A drain runs only what was queued when it began. Otherwise a closure that posts itself again
// would keep one drain going for ever.
TEST(AdsExecutor, ClosurePostedDuringADrainWaitsForTheNextOne) {
  MainThreadExecutor executor;
  std::vector<int> order;
  executor.Post([&] {
    order.push_back(1);
    executor.Post([&] { order.push_back(3); });
  });
  executor.Post([&] { order.push_back(2); });

  executor.RunPending();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  executor.RunPending();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(AdsExecutor, ThrowingClosureIsReportedAndTheOthersStillRun) {
  MainThreadExecutor executor;
  bool after = false;
  std::vector<std::string> errors;
  executor.Post([] { throw std::runtime_error("boom"); });
  executor.Post([&] { after = true; });

  // The count of 2 includes the closure that threw. Its message goes to the handler passed in, and
  // the drain carries on.
  EXPECT_EQ(executor.RunPending([&](const std::string& what) { errors.push_back(what); }), 2u);
  EXPECT_TRUE(after);
  EXPECT_EQ(errors, (std::vector<std::string>{"boom"}));
}

TEST(AdsExecutor, PostsFromManyThreadsWhileDrainingAreAllRunOnce) {
  MainThreadExecutor executor;
  constexpr int kThreads = 4, kEach = 500;
  int runs = 0;  // touched on this thread only
  std::atomic<int> posted{0};
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&] {
      for (int i = 0; i < kEach; ++i) {
        executor.Post([&] { ++runs; });
        // Counted only after Post has returned, so once the total reaches 4 * 500 = 2000, every
        // closure is in the queue.
        ++posted;
      }
    });
  }
  while (posted.load() < kThreads * kEach) executor.RunPending();
  for (auto& p : posters) p.join();
  // The last closures may have been queued after the loop's final drain; this one picks them up.
  executor.RunPending();
  EXPECT_EQ(runs, kThreads * kEach);
}

using AdsInit = AdsFixture;

TEST_F(AdsInit, CallbackArrivesOnTheSdkThreadAndHandsWorkToTheMainThread) {
  std::promise<std::thread::id> callbackThread;
  std::thread::id closureThread;
  bool closureRan = false;
  sdk.Initialize([&](const InitializationStatus& /*status*/) {
    // Posted before the promise is set, so the closure is already queued when the main thread
    // wakes up.
    sdk.RunOnMainThread([&] { closureRan = true, closureThread = std::this_thread::get_id(); });
    callbackThread.set_value(std::this_thread::get_id());
  });

  auto future = callbackThread.get_future();
  // Asserted because get() would block for ever if the callback never came.
  ASSERT_EQ(future.wait_for(5s), std::future_status::ready);
  EXPECT_NE(future.get(), mainThread);
  EXPECT_TRUE(sdk.IsInitialized());
  // Waits without draining, which shows that the closure is held back by the queue and not by slow
  // background work.
  Settle();
  EXPECT_FALSE(closureRan) << "the handed-over work waits for the frame's drain";

  sdk.RunPendingOnMainThread();
  EXPECT_TRUE(closureRan);
  EXPECT_EQ(closureThread, mainThread);
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](auto& l) { return l.starts_with("Ads: initialised"); }));
}

// The exception is turned into a log line, and initialisation still counts as done.
TEST_F(AdsInit, ThrowingCallbackIsLoggedOnTheMainThread) {
  sdk.Initialize([](const InitializationStatus&) { throw std::runtime_error("no luck"); });
  SettleAndDrain();
  EXPECT_TRUE(sdk.IsInitialized());
  EXPECT_TRUE(
      std::any_of(log.begin(), log.end(), [](auto& l) { return l.find("threw: no luck") != std::string::npos; }));
}

// One configuration to set and what should be left of it; an empty `given` stands for the
// defaults.
struct ConfigCase {
  const char* name;
  RequestConfiguration given;
  std::vector<std::string> keptIds;
  std::string rating;
  std::size_t logLines;  // warnings, besides the summary line
};

class AdsConfig : public AdsFixture, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(AdsConfig, KeepsWellFormedValuesAndReplacesBadOnes) {
  const auto& c = GetParam();
  sdk.SetRequestConfiguration(c.given);
  const auto& got = sdk.GetRequestConfiguration();
  EXPECT_EQ(got.testDeviceIds, c.keptIds);
  EXPECT_EQ(got.maxAdContentRating, c.rating);
  EXPECT_EQ(got.tagForChildDirectedTreatment, c.given.tagForChildDirectedTreatment);
  // The exact count also catches a value that was replaced without a warning, or warned about
  // twice.
  EXPECT_EQ(log.size(), c.logLines + 1);
}

// Both are 32 upper-case hexadecimal digits, the form that is kept.
const std::string kIdA = "0123456789ABCDEF0123456789ABCDEF";
const std::string kIdB = "FEDCBA9876543210FEDCBA9876543210";

// In the third case the lower-case id, the four-digit one and the one ending in G are each dropped
// with a warning, which makes 3, and the good id among them stays. An unknown rating costs one
// warning and becomes "G".
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsConfig,
    ::testing::Values(
        ConfigCase{"Defaults", {}, {}, "G", 0},
        ConfigCase{"TwoGoodIds", {{kIdA, kIdB}, false, "PG"}, {kIdA, kIdB}, "PG", 0},
        ConfigCase{"LowerCaseShortAndNonHexDropped",
                   {{"0123456789abcdef0123456789abcdef", "0123", kIdA, "0123456789ABCDEF0123456789ABCDEG"}, true, "G"},
                   {kIdA},
                   "G",
                   3},
        ConfigCase{"UnknownRatingBecomesG", {{}, true, "R18"}, {}, "G", 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsConfigDefaults, SuitYoungChildren) {
  RequestConfiguration config;
  EXPECT_TRUE(config.tagForChildDirectedTreatment);
  EXPECT_EQ(config.maxAdContentRating, "G");
}

using AdsTestMode = AdsFixture;

TEST_F(AdsTestMode, CommandLineNamesSetTheModeAndUnknownOnesKeepIt) {
  EXPECT_TRUE(sdk.SetTestFillMode("no-fill"));
  EXPECT_EQ(network->GetSettings().mode, FillMode::NoFill);
  // A bad name returns false and leaves the mode set just before.
  EXPECT_FALSE(sdk.SetTestFillMode("lots"));
  EXPECT_EQ(network->GetSettings().mode, FillMode::NoFill);
  EXPECT_NE(log.back().find("unknown ad mode 'lots'"), std::string::npos);
  // Every mode's printed name must parse back to the same mode.
  for (FillMode mode : {FillMode::Fill, FillMode::NoFill, FillMode::Fail, FillMode::Slow}) {
    EXPECT_EQ(ParseFillMode(ToString(mode)), mode);
  }
}

}  // namespace
}  // namespace mobileads::testing
