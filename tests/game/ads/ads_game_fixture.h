// The ad service on a headless engine, over a recording network in front of a held local test
// network: what is in flight comes back only when a test settles, never in a frame that merely ran
// late; settings from assets/settings.json.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/settings.h"
#include "game/ads/admob_script.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ads_runtime.h"
#include "game/ads/native_ad.h"
#include "game/ads/test_script.h"
#include "platform/ads/test_ad_network.h"
#include "tests/support/fixture.h"

namespace dulcino::test {

using namespace std::chrono_literals;

// Records what the SDK asks of the network, and on which thread.
class RecordingNetwork : public mobileads::AdNetwork {
public:
    struct Request {
        mobileads::AdFormat format;
        std::string unit;
        std::thread::id thread;
    };

    explicit RecordingNetwork(std::shared_ptr<mobileads::TestAdNetwork> inner) : inner_(std::move(inner)) {}
    std::string Name() const override { return inner_->Name(); }

    void Initialize(const mobileads::RequestConfiguration& config, InitDone done) override {
        {
            std::lock_guard lock(state_->mu);
            state_->config = config;
        }
        // The state, not this object: the completion may outlive whoever holds the network.
        inner_->Initialize(
            config, [state = state_, done = std::move(done)](const mobileads::InitializationStatus& s) {
                {
                    std::lock_guard lock(state->mu);
                    state->initThread = std::this_thread::get_id();
                }
                done(s);
            });
    }

    void Load(mobileads::AdFormat format, const std::string& unit, const mobileads::AdRequest& request,
              const mobileads::RequestConfiguration& config, LoadDone done) override {
        {
            std::lock_guard lock(state_->mu);
            state_->loads.push_back({format, unit, std::this_thread::get_id()});
        }
        inner_->Load(format, unit, request, config, std::move(done));
    }

    std::vector<Request> Loads() const {
        std::lock_guard lock(state_->mu);
        return state_->loads;
    }
    int Count(mobileads::AdFormat format) const {
        auto all = Loads();
        return int(
            std::count_if(all.begin(), all.end(), [format](const Request& l) { return l.format == format; }));
    }
    std::thread::id InitThread() const {
        std::lock_guard lock(state_->mu);
        return state_->initThread;
    }
    mobileads::RequestConfiguration Config() const {
        std::lock_guard lock(state_->mu);
        return state_->config;
    }

private:
    struct State {
        mutable std::mutex mu;
        std::vector<Request> loads;
        std::thread::id initThread;
        mobileads::RequestConfiguration config;
    };
    std::shared_ptr<mobileads::TestAdNetwork> inner_;
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class AdsTest : public dul::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dul::Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        // The ads as the SDK has them: a tap on one opens its link at once, with no gate.
        dul::Settings::Override("parentalGate", "false");
        network = std::make_shared<mobileads::TestAdNetwork>(
            mobileads::TestAdNetwork::Settings{mobileads::FillMode::Fill, 3ms, 40ms, /*held=*/true});
        recorder = std::make_shared<RecordingNetwork>(network);
        runtime = &InstallAds(*engine, {recorder});
    }

    mobileads::MobileAds& Sdk() { return runtime->sdk(); }

    // Everything in flight has come back, and `frames` frames have run (the first delivers it).
    void Settle(int frames = 1) {
        ASSERT_TRUE(network->WaitIdle(5s)) << "the test network never went idle";
        Step(frames);
    }

    void EmptyScene(const std::string& name = "Empty") {
        LoadJson(name, R"({"objects": [{"name": "Canvas", "canvas": true}]})");
    }

    // The ad service as the main menu makes it; its provider has started (the SDK initialises).
    AdsManager* MakeService() {
        AdsManager* m = FindOrCreateAdsManager();
        EXPECT_NE(m, nullptr);
        Step();
        return m;
    }
    // ... and the first banner, interstitial and native ad have been requested and delivered.
    AdsManager* ReadyService() {
        AdsManager* m = MakeService();
        Settle();  // the initialisation callback's requests run
        Settle();  // their results are delivered
        return m;
    }
    AdMobScript* Provider(AdsManager* m) { return m ? m->admob.get() : nullptr; }
    NativeAdScript* Native(AdsManager* m) {
        return m ? m->gameObject()->GetComponent<NativeAdScript>() : nullptr;
    }

    // The overlay items of one kind that the SDK shows now.
    std::vector<mobileads::OverlayItem> OverlayOf(mobileads::OverlayKind kind) {
        std::vector<mobileads::OverlayItem> out;
        for (auto& item : Sdk().Overlay())
            if (item.kind == kind) out.push_back(item);
        return out;
    }
    // A press and release on the centre of an overlay item, through the engine's input.
    void TapOverlay(mobileads::OverlayKind kind) {
        auto items = OverlayOf(kind);
        ASSERT_FALSE(items.empty()) << "no " << mobileads::ToString(kind) << " on screen";
        const auto& r = items.back().rect;
        dul::Vec2 p{r.x + r.w / 2, r.y + r.h / 2};
        Down(p);
        Up(p);
    }
    void Tap(const std::string& object) {
        dul::Vec2 p = ScreenOf(object);
        Down(p);
        Up(p);
    }

    // Position of the first trace event of this kind containing `text`, at or after `from`; -1 if none.
    int IndexOf(const std::string& kind, const std::string& text, int from = 0) const {
        for (int i = from; i < int(trace->events.size()); ++i)
            if (trace->events[i].kind == kind && trace->events[i].detail.find(text) != std::string::npos)
                return i;
        return -1;
    }
    int CountLog(const std::string& line) const {
        auto logs = trace->Details("log");
        return int(std::count(logs.begin(), logs.end(), line));
    }

    std::shared_ptr<mobileads::TestAdNetwork> network;
    std::shared_ptr<RecordingNetwork> recorder;
    AdsRuntime* runtime = nullptr;
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace dulcino::test
