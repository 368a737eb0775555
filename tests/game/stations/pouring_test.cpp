#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/particle_system.h"
#include "engine/core/registry.h"
#include "engine/physics/physics.h"
#include "game/interaction/help.h"
#include "game/interaction/item.h"
#include "game/shell/settings_button.h"
#include "game/stations/pouring_scene.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// The pouring station as it ships (assets/scenes/PouringScene.json), played with the pointer.
class PouringTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadScene("PouringScene");
        Step();
        station = Find("SceneManager")->GetComponent<PouringScene>();
        ASSERT_NE(station, nullptr);
        bowl = Find("Bowl")->GetComponent<Item>();
        help = Find("Hint")->GetComponent<Help>();
        RunFor(0.6);  // the black cover takes every touch while it fades out
    }

    void PickUp() {
        Vec2 at = ScreenOf("Bowl", {0, -100});  // on its body
        Down(at);
        Move(at + Vec2{0, 12});
    }
    // Picks the bowl up and carries it over the mould; the finger stays down.
    void CarryTo(const std::string& mold) {
        PickUp();
        Move(ScreenOf(mold, {0, 90}));
    }
    // A whole pour: carried over, let go, and waited for.
    void Pour(const std::string& mold) {
        CarryTo(mold);
        ASSERT_TRUE(station->stepRunning()) << mold;
        Up(ScreenOf(mold, {0, 90}));
        ASSERT_TRUE(RunUntil([&] { return !station->stepRunning(); }, 7)) << mold;
    }
    void Send(GameObject* target) {
        SendMessage(Find("SceneManager"), "ItemOnTriggerEnter", Value(static_cast<Object*>(target)));
    }
    int Count(const std::string& sound) {
        auto s = trace->Details("sound");
        return int(std::count(s.begin(), s.end(), sound));
    }
    GameObject* Mold(int n) { return Find("Mold " + std::to_string(n)); }
    GameObject* MoldBatter(int n) { return Mold(n)->Find("Mold Inside")->GetChild(0); }
    float BowlBatterY() { return station->bowlMixture->localPosition().y; }
    bool Takes(int n) {
        auto* box = Mold(n)->GetComponent<BoxCollider2D>();
        return box && box->isActiveAndEnabled();
    }
    // Where the pointing hint ends: it has got there 2.4 s after it was asked for.
    Vec2 HintEnd() {
        RunFor(2.5);
        return help->gameObject()->position().xy();
    }
    static float Angle(float deg) {
        float a = std::fmod(deg, 360.f);
        return a > 180 ? a - 360 : a <= -180 ? a + 360 : a;
    }

    PouringScene* station = nullptr;
    Item* bowl = nullptr;
    Help* help = nullptr;
};

TEST_F(PouringTest, APourRunsOnItsTimeLineAndTheBowlGoesBack) {
    GameObject* g = bowl->gameObject();
    CarryTo("Mold 2");
    const double t0 = Now();  // the contact came in this frame's physics step
    ASSERT_TRUE(station->stepRunning());
    EXPECT_EQ(g->parent(), Find("Molds"));
    EXPECT_NEAR(g->anchoredPosition().x, -5 + 89, 1e-3);
    EXPECT_NEAR(g->anchoredPosition().y, -150 + 318, 1e-3);
    EXPECT_FALSE(bowl->canDrag);
    EXPECT_FALSE(help->isShowingHelp);
    EXPECT_FALSE(Takes(2));
    auto* stream = g->GetComponentInChildren<ParticleSystem>(true);

    RunTo(t0 + 0.45);
    EXPECT_FALSE(stream->isPlaying());
    RunTo(t0 + 0.5 + dt);
    EXPECT_NEAR(Angle(g->localEulerAngles.z), 47, 1e-3);
    EXPECT_TRUE(stream->isPlaying());
    // The finger lifts during the pour: the taken bowl stays and says nothing.
    RunTo(t0 + 1.0);
    Up(ScreenOf("Mold 2", {0, 90}));
    EXPECT_EQ(Count("drop"), 0);
    EXPECT_NEAR(g->anchoredPosition().x, 84, 1e-3);

    RunTo(t0 + 1.35);
    EXPECT_EQ(Count("pour_batter"), 0);
    EXPECT_NEAR(MoldBatter(2)->localPosition().y, -30, 1e-3);
    EXPECT_NEAR(BowlBatterY(), -2, 1e-3);
    RunTo(t0 + 1.45);
    ASSERT_EQ(Count("pour_batter"), 1);
    EXPECT_GT(MoldBatter(2)->localPosition().y, -30);
    EXPECT_LT(BowlBatterY(), -2);

    RunTo(t0 + 5.85);
    EXPECT_TRUE(station->stepRunning());
    EXPECT_NEAR(g->anchoredPosition().x, 84, 1e-3);
    RunTo(t0 + 5.95);
    EXPECT_FALSE(station->stepRunning());
    EXPECT_EQ(g->parent(), Find("Canvas"));
    EXPECT_NEAR(g->anchoredPosition().x, 190, 1e-3);
    EXPECT_NEAR(g->anchoredPosition().y, -110, 1e-3);
    EXPECT_NEAR(Angle(g->localEulerAngles.z), 0, 1e-3);
    EXPECT_TRUE(bowl->canDrag);
    EXPECT_EQ(station->moldCount, 1);
    EXPECT_NEAR(MoldBatter(2)->localPosition().y, 15, 1e-3);
    EXPECT_NEAR(BowlBatterY(), -41, 1e-3);
    EXPECT_EQ(Count("drop"), 0);
    EXPECT_EQ(Count("applause"), 0);
    EXPECT_TRUE(help->isShowingHelp);
}

// The mend: a pour is taken once per drop. The finger stays down the whole time, the tilted bowl
// at "Mold 3" reaches over "Mold 2", and one more report comes straight through the contract.
TEST_F(PouringTest, ABowlTouchingMoreMouldsDuringAPourStartsNothingMore) {
    CarryTo("Mold 3");
    const double t0 = Now();
    RunTo(t0 + 0.6);
    auto* bowlBox = bowl->gameObject()->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(Overlaps(*bowlBox, *Mold(2)->GetComponent<BoxCollider2D>())) << "the case this test is about";
    Send(Mold(1));
    for (int i = 0; Now() < t0 + 6.5; ++i) Move(ScreenOf("Mold 1", {float(i % 20) * 4, 90}));
    Up(ScreenOf("Mold 1", {0, 90}));
    EXPECT_EQ(Count("pour_batter"), 1);
    EXPECT_EQ(station->moldCount, 1);
    EXPECT_TRUE(Takes(1));
    EXPECT_TRUE(Takes(2));
    EXPECT_NEAR(MoldBatter(1)->localPosition().y, -30, 1e-3);
    EXPECT_NEAR(MoldBatter(2)->localPosition().y, -30, 1e-3);
    EXPECT_NEAR(BowlBatterY(), -41, 1e-3);

    // A full mould takes no second pour, by the pointer or by any report.
    CarryTo("Mold 3");
    Send(Mold(3));
    RunFor(2);
    Up(ScreenOf("Mold 3", {0, 90}));
    EXPECT_EQ(Count("pour_batter"), 1);
    EXPECT_EQ(station->moldCount, 1);
    EXPECT_FALSE(station->stepRunning());
}

// A finger held down through a whole pour: when the bowl is back it stays there whatever that
// finger does next, and lifting it makes no drop sound. The next pick-up pours again.
TEST_F(PouringTest, AFingerHeldThroughAPourNoLongerCarriesTheBowlBack) {
    GameObject* g = bowl->gameObject();
    CarryTo("Mold 2");
    ASSERT_TRUE(RunUntil([&] { return !station->stepRunning(); }, 7));
    const Vec2 rest = g->anchoredPosition();
    for (int i = 0; i < 8; ++i) Move(ScreenOf("Mold 1", {float(i) * 10, 90}));
    EXPECT_EQ(g->anchoredPosition(), rest);
    EXPECT_EQ(g->parent(), Find("Canvas"));
    Up(ScreenOf("Mold 1", {70, 90}));
    RunFor(0.2);
    EXPECT_EQ(g->anchoredPosition(), rest);
    EXPECT_EQ(Count("drop"), 0);
    EXPECT_EQ(station->moldCount, 1);

    Pour("Mold 1");
    EXPECT_EQ(station->moldCount, 2);
    EXPECT_EQ(Count("drop"), 0);
}

TEST_F(PouringTest, OnlyANameWithMoldStartsAPour) {
    PickUp();
    GameObject* target = Mold(1);
    for (const char* name : {"Bowl", "mold 1", "Mould 1", "MOLD", "Table"}) {
        SCOPED_TRACE(name);
        target->name = name;
        Send(target);
        EXPECT_FALSE(station->stepRunning());
        EXPECT_TRUE(bowl->canDrag);
    }
    RunFor(2);
    EXPECT_EQ(Count("pour_batter"), 0);
    target->name = "Mold 1";
    Send(target);
    EXPECT_TRUE(station->stepRunning());
}

TEST_F(PouringTest, WithOneMouldTheFirstPourCompletesTheStation) {
    station->molds = {Ref<GameObject>(Mold(3))};
    Pour("Mold 3");
    EXPECT_EQ(station->moldCount, 1);
    EXPECT_NE(Find("NextButton"), nullptr);
    EXPECT_EQ(Count("applause"), 1);
    EXPECT_EQ(FindAny("SettingsBar")->GetComponent<SettingsButton>()->nextScene, "BakingScene");
    EXPECT_FALSE(help->isShowingHelp);
}

// Poured in the order 2, 3, 1. The hints go by the count of pours, and pass over a mould that was
// filled out of turn for the first empty one.
TEST_F(PouringTest, ThreePoursInAnyOrderFillEveryMouldAndEmptyTheBowl) {
    auto* bar = FindAny("SettingsBar")->GetComponent<SettingsButton>();
    EXPECT_EQ(bar->prevScene, "MixingScene");
    EXPECT_NE(Find("BackButton"), nullptr);
    Vec2 bowlAt = bowl->gameObject()->position().xy();
    Vec2 end = HintEnd();  // from the bowl to "Mold 1", ending below its centre
    EXPECT_NEAR(end.x, Mold(1)->position().x - 5, 1e-3);
    EXPECT_NEAR(end.y, Mold(1)->position().y - 5, 1e-3);
    const struct {
        int mold;
        int hinted;  // 0: the next button instead
        float bowlBatter;
    } pours[] = {{2, 1, -41}, {3, 1, -80}, {1, 0, -119}};
    for (auto& p : pours) {
        SCOPED_TRACE(p.mold);
        Pour("Mold " + std::to_string(p.mold));
        EXPECT_NEAR(BowlBatterY(), p.bowlBatter, 1e-3);
        if (p.hinted) {
            EXPECT_EQ(Find("NextButton"), nullptr);
            EXPECT_NEAR(help->gameObject()->position().x, bowlAt.x, 1e-3);  // put on the bowl
            end = HintEnd();  // and ends above the mould's centre
            EXPECT_NEAR(end.x, Mold(p.hinted)->position().x - 5, 1e-3);
            EXPECT_NEAR(end.y, Mold(p.hinted)->position().y + 5, 1e-3);
        }
    }
    EXPECT_NEAR(BowlBatterY() - (-2), -117, 1e-3);
    for (int n = 1; n <= 3; ++n) EXPECT_NEAR(MoldBatter(n)->localPosition().y, 15, 1e-3) << n;
    EXPECT_EQ(Count("pour_batter"), 3);
    EXPECT_EQ(Count("applause"), 1);
    EXPECT_NE(Find("NextButton"), nullptr);
    EXPECT_EQ(bar->nextScene, "BakingScene");
    EXPECT_FALSE(help->isShowingHelp);
}

// With the parents' "Tap to place" a tap carries the bowl to the mould the hand points at, also
// after a mould was filled out of turn.
TEST_F(PouringTest, TapToPlaceFillsTheHintedMouldWithEachTap) {
    E().prefs().SetInt("TapToPlace", 1);
    Pour("Mold 3");
    for (int expected : {2, 1}) {
        SCOPED_TRACE(expected);
        Vec2 at = ScreenOf("Bowl", {0, -100});
        Down(at);
        Up(at);
        ASSERT_TRUE(RunUntil([&] { return station->stepRunning(); }, 1));
        EXPECT_FALSE(Takes(expected));
        ASSERT_TRUE(RunUntil([&] { return !station->stepRunning(); }, 7));
    }
    EXPECT_EQ(station->moldCount, 3);
    EXPECT_NE(Find("NextButton"), nullptr);
    EXPECT_EQ(Count("drop"), 0);
}

}  // namespace
}  // namespace dulcino
