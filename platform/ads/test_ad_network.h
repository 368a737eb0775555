// A local ad network: every request is answered from our own test creatives after a latency, on
// the network's own thread. How it fills is one setting for the whole network.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <queue>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/ads/ad_network.h"

namespace mobileads {

enum class FillMode {
  Fill,    // every request is filled after the latency
  NoFill,  // "No fill."
  Fail,    // "Network error."
  Slow,    // filled, after the slow latency
};

// "fill", "no-fill", "fail", "slow"; nullopt for anything else.
std::optional<FillMode> ParseFillMode(std::string_view name);
const char* ToString(FillMode mode);

class TestAdNetwork final : public AdNetwork {
 public:
  using Millis = std::chrono::milliseconds;

  struct Settings {
    FillMode mode = FillMode::Fill;
    Millis latency{300};
    Millis slowLatency{4000};
    // Tests: nothing comes back by itself. WaitIdle lets everything in flight run, in the order
    // the latencies give, so results arrive exactly where a test waits for them and never in a
    // frame that happens to run late on a loaded machine.
    bool held = false;
  };

  inline static const std::string kNoFillMessage = "No fill.";
  inline static const std::string kNetworkErrorMessage = "Network error.";
  inline static const std::string kClickUrlBase = "https://example.com/dulcino-test-ad/";

  TestAdNetwork() : TestAdNetwork(Settings{}) {}
  explicit TestAdNetwork(Settings settings);
  ~TestAdNetwork() override;  // drops whatever is still in flight

  TestAdNetwork(const TestAdNetwork&) = delete;
  TestAdNetwork& operator=(const TestAdNetwork&) = delete;

  std::string Name() const override { return "Dulcino test ad network"; }
  void Initialize(const RequestConfiguration& config, InitDone done) override;
  void Load(AdFormat format, const std::string& adUnitId, const AdRequest& request,
            const RequestConfiguration& config, LoadDone done) override;

  // Any thread; applies to requests made afterwards.
  void SetMode(FillMode mode);
  void SetLatency(Millis latency, Millis slowLatency);
  Settings GetSettings() const;

  // Blocks until nothing is in flight (every completion has been handed on) or the timeout passes.
  // For tests and headless runs; returns whether it became idle. A held network runs its jobs now.
  bool WaitIdle(Millis timeout);
  std::size_t InFlight() const;

  // The creative the network serves for a format.
  static AdContent TestContent(AdFormat format);

 private:
  using Clock = std::chrono::steady_clock;
  struct Job {
    Clock::time_point due;
    std::uint64_t seq;
    std::function<void()> run;
  };
  struct Later {
    bool operator()(const Job& a, const Job& b) const {
      return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
  };

  void Schedule(Millis delay, std::function<void()> run);
  void WorkerLoop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a new job or stop
  std::condition_variable idle_;  // WaitIdle
  std::priority_queue<Job, std::vector<Job>, Later> jobs_;
  std::uint64_t nextSeq_ = 0;
  bool running_ = false;  // a job is being run outside the lock
  int releasing_ = 0;     // WaitIdle calls letting a held network's jobs run
  bool stop_ = false;
  Settings settings_;
  std::thread worker_;  // last: starts after everything above exists
};

}  // namespace mobileads
