/*
 * Serves ad requests from built-in test creatives on one worker thread. Initialize and Load copy
 * the settings, fix the outcome at once and pass a closure to Schedule, which queues it by due
 * time; WorkerLoop takes the closures out one at a time and runs them with the lock released, so
 * completions arrive on the worker thread. The queue, settings and flags are shared under mutex_.
 * A held network ignores the clock and runs its jobs while a WaitIdle call is in progress.
 */
#include "platform/ads/test_ad_network.h"

#include <exception>
#include <string>
#include <utility>

#if defined(__linux__)
#include <pthread.h>
#endif

namespace mobileads {

// The match is exact and case-sensitive: "slow" gives Slow, while "Slow" or an empty name gives
// nullopt.
std::optional<FillMode> ParseFillMode(std::string_view name) {
  if (name == "fill") return FillMode::Fill;
  if (name == "no-fill") return FillMode::NoFill;
  if (name == "fail") return FillMode::Fail;
  if (name == "slow") return FillMode::Slow;
  return std::nullopt;
}

const char* ToString(FillMode mode) {
  switch (mode) {
    case FillMode::Fill: return "fill";
    case FillMode::NoFill: return "no-fill";
    case FillMode::Fail: return "fail";
    case FillMode::Slow: return "slow";
  }
  return "fill";
}

TestAdNetwork::TestAdNetwork(Settings settings) : settings_(settings) {
  worker_ = std::thread([this] { WorkerLoop(); });
#if defined(__linux__)
  // Linux limits a thread name to 15 characters plus the terminator; a longer one is rejected and
  // not set.
  pthread_setname_np(worker_.native_handle(), "dulcino-ads");
#endif
}

TestAdNetwork::~TestAdNetwork() {
  {
    // Setting stop_ under the lock keeps the change from falling between the worker's check of its
    // wait condition and its going to sleep, where the notification would be lost.
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (!worker_.joinable()) return;
  // Only reachable if a completion held the last owner of the network; joining would hang.
  if (worker_.get_id() == std::this_thread::get_id()) {
    worker_.detach();
  } else {
    worker_.join();
  }
}

void TestAdNetwork::Initialize(const RequestConfiguration& /*config*/, InitDone done) {
  Millis latency;
  FillMode mode;
  {
    std::lock_guard lock(mutex_);
    latency = settings_.latency;
    mode = settings_.mode;
  }
  // The second field is true in every mode, Fail included; the mode shows up in the text alone.
  InitializationStatus status{Name(), true, std::string("ready, mode ") + ToString(mode)};
  Schedule(latency, [done = std::move(done), status = std::move(status)] { done(status); });
}

void TestAdNetwork::Load(AdFormat format, const std::string& /*adUnitId*/, const AdRequest& /*request*/,
                         const RequestConfiguration& /*config*/, LoadDone done) {
  // One copy taken under the lock, so the mode and both latencies belong to the same moment even
  // if another thread changes them.
  Settings settings = GetSettings();
  // Decided now, so a later change of mode does not touch what is already in flight.
  LoadResult result;
  Millis delay = settings.latency;
  switch (settings.mode) {
    case FillMode::Fill: result = LoadResult::Filled(TestContent(format)); break;
    case FillMode::NoFill: result = LoadResult::Failed(AdErrorCode::NoFill, kNoFillMessage); break;
    case FillMode::Fail: result = LoadResult::Failed(AdErrorCode::NetworkError, kNetworkErrorMessage); break;
    case FillMode::Slow:
      result = LoadResult::Filled(TestContent(format));
      delay = settings.slowLatency;
      break;
  }
  Schedule(delay, [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
}

void TestAdNetwork::SetMode(FillMode mode) {
  std::lock_guard lock(mutex_);
  settings_.mode = mode;
}

void TestAdNetwork::SetLatency(Millis latency, Millis slowLatency) {
  std::lock_guard lock(mutex_);
  // Negative values become zero: SetLatency(-5 ms, 4000 ms) stores 0 and 4000.
  settings_.latency = latency < Millis{0} ? Millis{0} : latency;
  settings_.slowLatency = slowLatency < Millis{0} ? Millis{0} : slowLatency;
}

TestAdNetwork::Settings TestAdNetwork::GetSettings() const {
  std::lock_guard lock(mutex_);
  return settings_;
}

bool TestAdNetwork::WaitIdle(Millis timeout) {
  std::unique_lock lock(mutex_);
  const bool held = settings_.held;
  if (held) {
    // A count rather than a flag, so that when two WaitIdle calls overlap, the first to return
    // does not stop the jobs the other still waits for.
    ++releasing_;
    wake_.notify_all();
  }
  // The wait gives up the lock, which lets the worker proceed. Both conditions matter: a running
  // job has already left the queue, and it may schedule another before it returns.
  const bool idle = idle_.wait_for(lock, timeout, [this] { return jobs_.empty() && !running_; });
  if (held) --releasing_;
  return idle;
}

std::size_t TestAdNetwork::InFlight() const {
  std::lock_guard lock(mutex_);
  return jobs_.size() + (running_ ? 1 : 0);
}

void TestAdNetwork::Schedule(Millis delay, std::function<void()> run) {
  {
    std::lock_guard lock(mutex_);
    // After stop the closure is discarded, so its completion is not called.
    if (stop_) return;
    // The sequence number settles equal due times in scheduling order. With latencies of 300 and
    // 4000 ms, a slow load queued at 0 is due at 4000, so a normal one queued at 1000 and due at
    // 1300 overtakes it.
    jobs_.push(Job{Clock::now() + delay, nextSeq_++, std::move(run)});
  }
  wake_.notify_all();
}

void TestAdNetwork::WorkerLoop() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    const bool holding = settings_.held && releasing_ == 0;
    if (jobs_.empty() || holding) {
      wake_.wait(lock, [this] { return stop_ || (!jobs_.empty() && (!settings_.held || releasing_ > 0)); });
      continue;
    }
    const auto due = jobs_.top().due;
    // A held network that is being released skips this wait: a 4000 ms job runs without the delay,
    // though still after a 300 ms job queued at the same time.
    if (!settings_.held && Clock::now() < due) {
      wake_.wait_until(lock, due);  // woken early by a sooner job or by stop
      continue;
    }
    // priority_queue::top is const; the job is popped right after, so moving out is safe.
    auto run = std::move(const_cast<Job&>(jobs_.top()).run);
    jobs_.pop();
    running_ = true;
    // The mutex is not recursive, so a completion that calls Load or InFlight would deadlock if
    // the lock were still held.
    lock.unlock();
    try {
      run();
    } catch (...) {
      // A completion must not take the network's thread down with it.
    }
    // Destroys the captures while the lock is free and running_ is still true, so their
    // destructors may call back into the network, and WaitIdle does not report idle before they
    // are gone.
    run = nullptr;
    lock.lock();
    running_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
  // Dropped jobs are destroyed outside the lock: they may own arbitrary captures.
  auto dropped = std::move(jobs_);
  lock.unlock();
  idle_.notify_all();
}

AdContent TestAdNetwork::TestContent(AdFormat format) {
  AdContent c;
  c.headline = creatives::kTestAdLabel;
  c.advertiser = "Dulcino Test Network";
  c.callToAction = "Open";
  c.clickUrl = kClickUrlBase + ToString(format);
  // Only Rewarded sets a reward, and only Native sets an icon, adChoices and body; for other
  // formats these fields keep their defaults.
  switch (format) {
    case AdFormat::Banner:
      c.images = {{creatives::kBanner, 640, 100}};
      break;
    case AdFormat::Interstitial:
      c.images = {{creatives::kInterstitial, 600, 900}};
      break;
    case AdFormat::Rewarded:
      c.images = {{creatives::kRewarded, 600, 900}};
      c.reward = {"coins", 10};
      break;
    case AdFormat::Native:
      c.images = {{creatives::kNativeImage, 1200, 628}};
      c.icon = {creatives::kNativeIcon, 128, 128};
      c.adChoices = {creatives::kAdChoices, 40, 40};
      c.body = "A test ad from the local test network.";
      break;
  }
  return c;
}

}  // namespace mobileads
