#include <gtest/gtest.h>

#include <functional>

#include "engine/core/settings.h"
#include "game/ads/ads_runtime.h"
#include "game/sharing/show_toast.h"
#include "game/shell/constants.h"
#include "game/shell/dialogs_script.h"
#include "game/shell/main_menu_scene.h"
#include "game/shell/outbound_link.h"
#include "game/shell/parental_gate.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;
using mobileads::OverlayKind;

// The main menu as it ships, with the settings of a run (the gate on) and test ads that fill.
class Gate : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Settings::Reset();
        Settings::LoadFile(DULCINO_SOURCE_DIR "/assets/settings.json");
        InstallJavaBridge(E(), {.offAndroid = false, .settle = true});
        InstallAds(E(), {.network = nullptr, .settleLoads = true});
        Constants::showAdOnLoad = false;
        Constants::sceneToLoad.clear();
        Open();
    }
    // A fresh main menu, past the time in which it ignores the back key, with its banner up.
    void Open() {
        LoadScene("MainMenuScene");
        RunFor(3.6);
        trace->Clear();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Settings::Reset();
    }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    void Tap(const std::string& name) { Tap(ScreenOf(name)); }
    Vec2 OnOverlay(OverlayKind kind) {
        for (auto& item : AdsRuntime::Of(E())->sdk().Overlay())
            if (item.kind == kind) return {item.rect.x + item.rect.w / 2, item.rect.y + item.rect.h / 2};
        ADD_FAILURE() << "no " << mobileads::ToString(kind) << " on screen";
        return {};
    }
    ParentalGate* TheGate() {
        GameObject* g = Find("ParentalGate");
        return g ? g->GetComponent<ParentalGate>() : nullptr;
    }
    // Where each trace line of a kind and detail is, -1 if nowhere.
    int IndexOf(const std::string& kind, const std::string& detail) {
        for (int i = 0; i < int(trace->events.size()); ++i)
            if (trace->events[i].kind == kind && trace->events[i].detail.find(detail) != std::string::npos) return i;
        return -1;
    }
};

// Every way out of the game, and what the gate makes of it: a pass opens the link, and only
// then; a wrong key, the cross, the back key and 10 s of nothing close it with the link shut;
// with the setting off the link opens at once, as before there was a gate.
TEST_F(Gate, StandsBeforeEveryWayOutAndOpensTheLinkOnlyOnAPass) {
    struct Way {
        const char* name;
        std::function<void()> take;
        std::string url;
    };
    const std::string store = "market://details?id=" + Settings::GetString("packageName", "");
    const Way ways[] = {
        {"the star", [this] { Tap("RateButton"); }, store},
        {"the rate dialog's yes",
         [this] {
             E().FindObjectOfType<MainMenuScene>()->dialogs->ShowRateDialog();
             Tap("YesButton");
         },
         store},
        {"more games", [this] { Tap("MoreGamesButton"); }, "https://play.google.com/store/search"},
        {"the banner", [this] { Tap(OnOverlay(OverlayKind::Banner)); }, "https://example.com/dulcino-test-ad/"},
        {"the shared link call", [] { OpenOutboundLink("https://www.facebook.com/dulcino.games"); },
         "https://www.facebook.com/dulcino.games"},
    };
    struct Answer {
        const char* name;
        std::function<void(ParentalGate*)> give;
        bool opens;
    };
    auto key = [this](int d) { Tap("Key" + std::to_string(d)); };
    const Answer answers[] = {
        {"the three numbers", [&](ParentalGate* g) { for (int d : g->answer()) key(d); }, true},
        {"a wrong key", [&](ParentalGate* g) { key(g->answer()[0]); key((g->answer()[1] + 1) % 10); }, false},
        {"the cross", [this](ParentalGate*) { Tap("GateCloseButton"); }, false},
        {"the back key",
         [this](ParentalGate*) {
             E().PushInput({InputEvent::Type::KeyDown, {}, Key::Escape});
             Step();
         },
         false},
        {"10 s of nothing", [this](ParentalGate*) { RunFor(10.1); }, false},
    };
    for (const Way& w : ways)
        for (const Answer& a : answers) {
            SCOPED_TRACE(std::string(w.name) + ", " + a.name);
            Open();
            w.take();
            ParentalGate* gate = TheGate();
            ASSERT_NE(gate, nullptr);
            EXPECT_TRUE(gate->isOpen());
            EXPECT_TRUE(trace->Has("gate", "shown"));
            EXPECT_EQ(IndexOf("url", ""), -1) << "nothing opens before the answer";
            a.give(gate);
            EXPECT_FALSE(gate->isOpen());
            EXPECT_EQ(trace->Has("gate", "passed"), a.opens);
            EXPECT_EQ(trace->Has("gate", "failed"), !a.opens);
            EXPECT_EQ(trace->Has("url", w.url), a.opens);
            if (a.opens) {
                EXPECT_GT(IndexOf("url", w.url), IndexOf("gate", "passed"));
            }
            EXPECT_EQ(E().ActiveSceneName(), "MainMenuScene") << "the back key left only the gate";
            EXPECT_FALSE(Find("ExitDialog")) << "the back key left only the gate";
        }
    Settings::Override("parentalGate", "false");
    for (const Way& w : ways) {
        SCOPED_TRACE(std::string(w.name) + ", setting off");
        Open();
        w.take();
        EXPECT_TRUE(trace->Has("url", w.url));
        EXPECT_FALSE(trace->Has("gate", ""));
    }
}

// A tap on a full-screen ad raises the gate above it: the gate takes the keys, the ad stays up
// behind it and closes with its own cross afterwards.
TEST_F(Gate, StandsAboveAFullScreenAdAndTakesItsTouches) {
    AdsManager* ads = FindAdsManager();
    ASSERT_NE(ads, nullptr);
    ads->ShowAdmobInterstitial();
    Step(2);
    auto& sdk = AdsRuntime::Of(E())->sdk();
    ASSERT_TRUE(sdk.IsShowingFullScreenAd());
    Tap(OnOverlay(OverlayKind::Interstitial));
    ParentalGate* gate = TheGate();
    ASSERT_NE(gate, nullptr);
    ASSERT_TRUE(gate->isOpen());
    for (int d : gate->answer()) Tap("Key" + std::to_string(d));
    EXPECT_TRUE(trace->Has("gate", "passed"));
    EXPECT_TRUE(trace->Has("url", "https://example.com/dulcino-test-ad/interstitial"));
    EXPECT_TRUE(sdk.IsShowingFullScreenAd());
    Tap(OnOverlay(OverlayKind::CloseButton));
    Step();
    EXPECT_FALSE(sdk.IsShowingFullScreenAd());
}

// The question names three different digits in words, and the keys change places every time.
TEST_F(Gate, AsksThreeDifferentNumbersInWordsOverShuffledKeys) {
    OpenOutboundLink("https://example.com/");
    ParentalGate* gate = TheGate();
    ASSERT_NE(gate, nullptr);
    auto answer = gate->answer();
    EXPECT_NE(answer[0], answer[1]);
    EXPECT_NE(answer[1], answer[2]);
    EXPECT_NE(answer[0], answer[2]);
    const std::string asked = Find("Question")->GetComponent<Text>()->text;
    EXPECT_EQ(asked, std::string("Tap the numbers ") + ParentalGate::Word(answer[0]) + ", " +
                         ParentalGate::Word(answer[1]) + ", " + ParentalGate::Word(answer[2]));
    auto places = [&] {
        std::vector<Vec2> p;
        for (int d = 0; d < 10; ++d) p.push_back(Find("Key" + std::to_string(d))->anchoredPosition());
        return p;
    };
    std::vector<std::vector<Vec2>> seen{places()};
    for (int i = 0; i < 4; ++i) {
        gate->CloseClicked();
        OpenOutboundLink("https://example.com/");
        seen.push_back(places());
    }
    int changes = 0;
    for (size_t i = 1; i < seen.size(); ++i) changes += seen[i] != seen[0];
    EXPECT_GT(changes, 0);
}

}  // namespace
}  // namespace dulcino
