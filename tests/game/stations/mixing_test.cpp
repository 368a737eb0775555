#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "game/interaction/help.h"
#include "game/interaction/item.h"
#include "game/shell/constants.h"
#include "game/shell/settings_button.h"
#include "game/stations/mixing_scene.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

const std::string kMixture = "GameImages/MixingScene/Mixture/";
const std::string kInBowl = "GameImages/MixingScene/SpatulaInBowl";
const std::string kOutOfBowl = "GameImages/MixingScene/Spatula";

// The mixing station as it ships (assets/scenes/MixingScene.json), stirred with the pointer: every
// move of the held spatula is one drag, so one stirring step.
class MixingTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadScene("MixingScene");
        Step();
        station = Find("SceneManager")->GetComponent<MixingScene>();
        ASSERT_NE(station, nullptr);
        spatula = FindAny("Spatula")->GetComponent<Item>();
        help = Find("Hint")->GetComponent<Help>();
        filler = FindAny("Filler");
        RunFor(0.6);  // the black cover takes every touch while it fades out
    }

    // The finger goes down on the spatula and moves past the drag threshold; it stays down.
    void PickUp() {
        Vec2 at = ScreenOf("Spatula");
        Down(at);
        Move(at + Vec2{0, 12});
    }
    // A point of a round stir through the batter, one frame apart.
    Vec2 StirPoint() {
        float a = float(2 * M_PI * stirPhase_++ / 60);
        return ScreenOfWorld({130 * std::cos(a), -210 + 28 * std::sin(a)});
    }
    void IntoBowl() { Move(StirPoint()); }
    void Stir(int moves) {
        for (int i = 0; i < moves; ++i) Move(StirPoint());
    }
    void Away(int moves) {  // above the bowl, on the tiles
        for (int i = 0; i < moves; ++i) Move(ScreenOfWorld({float(-150 + 5 * i), 40}));
    }
    void Send(const char* message, GameObject* arg) {
        SendMessage(Find("SceneManager"), message, Value(static_cast<Object*>(arg)));
    }
    int Count(const std::string& sound) {
        auto s = trace->Details("sound");
        return int(std::count(s.begin(), s.end(), sound));
    }
    std::string Picture() { return station->mixture->sprite->path; }
    std::string SpatulaPicture() { return spatula->gameObject()->GetComponent<Image>()->sprite->path; }
    float Bar() { return filler->anchoredPosition().x + 412; }  // how far the filler has come

    MixingScene* station = nullptr;
    Item* spatula = nullptr;
    Help* help = nullptr;
    GameObject* filler = nullptr;
    int stirPhase_ = 0;
};

TEST_F(MixingTest, StirringInTheBowlChangesThePictureEveryFiftyStepsAndTheLastOneOffersTheWayOn) {
    PickUp();
    IntoBowl();  // the step that carries it in comes before the contact
    ASSERT_TRUE(station->isSpatullaInBowl);
    EXPECT_TRUE(FindAny("ProgressBar")->activeSelf());
    EXPECT_EQ(Bar(), 0);
    const struct {
        int step;
        const char* picture;
    } marks[] = {{50, "1"},  {51, "2"},  {100, "2"}, {101, "3"}, {150, "3"},
                 {151, "4"}, {200, "4"}, {201, "5"}, {250, "5"}, {251, "6"}};
    int steps = 0;
    for (auto& m : marks) {
        SCOPED_TRACE(m.step);
        Stir(m.step - steps);
        steps = m.step;
        EXPECT_EQ(Picture(), kMixture + m.picture);
        EXPECT_NEAR(Bar(), 1.64 * m.step, 0.02);
        if (m.step < 251) {
            ASSERT_FALSE(station->mixed());
        }
    }
    // Smooth: the bar and the spatula go, the loop stops, the hint too; the next button follows
    // 0.75 s later.
    EXPECT_NEAR(Bar(), 411.64, 0.02);
    EXPECT_TRUE(station->mixed());
    EXPECT_FALSE(FindAny("ProgressBar")->activeSelf());
    EXPECT_FALSE(spatula->gameObject()->activeSelf());
    EXPECT_FALSE(spatula->canDrag);
    EXPECT_FALSE(spatula->HasBody());
    EXPECT_EQ(Count("mixing loop"), 1);
    EXPECT_EQ(Count("mixing stop"), 1);
    EXPECT_FALSE(help->isShowingHelp);
    Step(44);
    EXPECT_EQ(Find("NextButton"), nullptr);
    EXPECT_FALSE(Constants::showAdOnLoad);
    Step(2);
    EXPECT_NE(Find("NextButton"), nullptr);
    EXPECT_TRUE(Constants::showAdOnLoad);
    EXPECT_EQ(Count("applause"), 1);
    auto* bar = FindAny("SettingsBar")->GetComponent<SettingsButton>();
    EXPECT_EQ(bar->nextScene, "PouringScene");

    // Whatever still calls for a step changes nothing: one completion, one next button.
    for (int i = 0; i < 120; ++i) {
        SendMessage(Find("SceneManager"), "IsMixing");
        Step();
    }
    Send("ItemOnTriggerEnter", Find("Bowl"));
    RunFor(2);
    EXPECT_EQ(Count("applause"), 1);
    EXPECT_EQ(Picture(), kMixture + "6");
    EXPECT_NEAR(Bar(), 411.64, 0.02);
    EXPECT_EQ(Count("mixing loop"), 1);
}

TEST_F(MixingTest, StepsCountOnlyInTheBowlAndTheCountSurvivesLeavingAndLettingGo) {
    PickUp();
    Away(30);  // stirring the air before the bowl was ever reached
    EXPECT_EQ(station->frameCount, 0);
    EXPECT_EQ(Bar(), 0);
    EXPECT_FALSE(FindAny("ProgressBar")->activeSelf());

    IntoBowl();
    Stir(30);
    Away(1);  // this move still started in the bowl: 31
    EXPECT_FALSE(station->isSpatullaInBowl);
    EXPECT_EQ(SpatulaPicture(), kOutOfBowl);
    EXPECT_EQ(Count("mixing stop"), 1);
    Away(40);
    EXPECT_EQ(station->frameCount, 31);
    EXPECT_NEAR(Bar(), 1.64 * 31, 0.01);

    IntoBowl();
    EXPECT_EQ(Count("mixing loop"), 2);
    EXPECT_EQ(SpatulaPicture(), kInBowl);
    Stir(19);
    Up(StirPoint());
    EXPECT_EQ(station->frameCount, 50);
    EXPECT_EQ(Picture(), kMixture + "1");

    // Picked up again where it stands in the batter: the first move is step 51.
    PickUp();
    EXPECT_EQ(Count("mixing loop"), 3);
    EXPECT_EQ(Picture(), kMixture + "2");
    EXPECT_EQ(station->frameCount, 1);
    EXPECT_NEAR(Bar(), 1.64 * 51, 0.01);
}

// Taking the body away at let-go ends the spatula's contact with the bowl; that is no exit.
TEST_F(MixingTest, LettingGoInTheBowlStopsTheLoopButTheSpatulaStaysInTheBowl) {
    PickUp();
    IntoBowl();
    Stir(10);
    size_t mark = trace->events.size();
    Up(StirPoint());
    Step(5);
    std::vector<std::string> after;
    for (size_t i = mark; i < trace->events.size(); ++i)
        if (trace->events[i].kind == "sound") after.push_back(trace->events[i].detail);
    EXPECT_EQ(after, (std::vector<std::string>{"mixing stop", "drop"}));
    EXPECT_TRUE(station->isSpatullaInBowl);
    EXPECT_TRUE(station->gotInBowl);
    GameObject* g = spatula->gameObject();
    EXPECT_EQ(g->parent(), FindAny("Spatula Holder"));
    EXPECT_NEAR(g->anchoredPosition().x, 0, 1e-3);
    EXPECT_NEAR(g->anchoredPosition().y, -41, 1e-3);
    EXPECT_EQ(SpatulaPicture(), kInBowl);
    EXPECT_EQ(g->childCount(), 0) << "shadow and front image went at the first entry";
    EXPECT_FALSE(spatula->canAnimate);
    EXPECT_TRUE(FindAny("ProgressBar")->activeSelf());
    RunFor(3);  // resting: no loop, no idle hop, no step
    EXPECT_EQ(Count("mixing loop"), 1);
    EXPECT_NEAR(g->anchoredPosition().y, -41, 1e-3);
    EXPECT_EQ(station->frameCount, 10);
}

TEST_F(MixingTest, OnlyTheSpatulaAndTheBowlByTheirExactNamesStartTheStirring) {
    PickUp();  // it rests clear of the bowl, so the pick-up touches nothing
    Step(3);
    ASSERT_FALSE(station->isSpatullaInBowl);
    GameObject* bowl = Find("Bowl");
    GameObject* sg = spatula->gameObject();
    const struct {
        const char* item;
        const char* target;
    } wrong[] = {{"Spatula", "bowl"}, {"Spatula", "Bowl "}, {"Spatula", "BowlBack"},
                 {"spatula", "Bowl"}, {"Spatula 2", "Bowl"}, {"Whisk", "Bowl"}};
    for (auto& w : wrong) {
        SCOPED_TRACE(std::string(w.item) + " / " + w.target);
        sg->name = w.item;
        bowl->name = w.target;
        Send("ItemOnTriggerEnter", bowl);
        SendMessage(Find("SceneManager"), "IsMixing");
        EXPECT_FALSE(station->isSpatullaInBowl);
        EXPECT_FALSE(station->gotInBowl);
        EXPECT_EQ(station->frameCount, 0);
    }
    sg->name = "Spatula";
    bowl->name = "Bowl";
    EXPECT_EQ(Count("mixing loop"), 0);
    EXPECT_FALSE(FindAny("ProgressBar")->activeSelf());
    EXPECT_EQ(sg->childCount(), 2);

    // The right pair does, and an exit under a wrong name does not undo it.
    Send("ItemOnTriggerEnter", bowl);
    ASSERT_TRUE(station->isSpatullaInBowl);
    for (auto& w : wrong) {
        sg->name = w.item;
        bowl->name = w.target;
        Send("ItemOnTriggerExit", bowl);
        EXPECT_TRUE(station->isSpatullaInBowl) << w.item << " / " << w.target;
    }
    EXPECT_EQ(Count("mixing stop"), 0);
}

TEST_F(MixingTest, TheHandPointsAtTheBowlThenShowsTheStirUntilTheFirstEntry) {
    EXPECT_EQ(FindAny("SettingsBar")->GetComponent<SettingsButton>()->prevScene, "CakeMakingScene");
    EXPECT_NE(Find("BackButton"), nullptr);
    // From beside the spatula to the bowl's body, 1 s after the start.
    Vec3 from = spatula->gameObject()->position() + Vec3{-7, -5, 0};
    Vec3 to = Find("Bowl")->position() + Vec3{-5, -5, 0};
    EXPECT_FALSE(help->hand()->activeSelf());
    RunFor(1.2 - Now());
    ASSERT_TRUE(help->hand()->activeSelf());
    EXPECT_NEAR(help->gameObject()->position().x, from.x, 1e-3);
    EXPECT_NEAR(help->gameObject()->position().y, from.y, 1e-3);
    RunFor(2.5 - Now());
    EXPECT_NEAR(help->gameObject()->position().x, to.x, 1e-3);
    EXPECT_NEAR(help->gameObject()->position().y, to.y, 1e-3);

    // Each pick-up before the first entry shows the stir across the batter, 0.5 s later, and a
    // let-go leaves it running.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        PickUp();
        EXPECT_EQ(help->gameObject()->localPosition(), (Vec3{-168, -225, 0}));
        EXPECT_TRUE(help->isShowingHelp);
        RunFor(0.5 + 0.6 - dt);  // half way along the first leg
        EXPECT_TRUE(help->hand()->activeSelf());
        EXPECT_NEAR(help->gameObject()->localPosition().x, (-168 + 106) / 2.0, 4);
        EXPECT_NEAR(help->gameObject()->localPosition().y, -225, 1e-3);
        Up(ScreenOfWorld({-200, 60}));
        RunFor(1);
        EXPECT_TRUE(help->isShowingHelp);
    }
    // After the first entry a pick-up shows nothing.
    PickUp();
    IntoBowl();
    Up(StirPoint());
    PickUp();
    EXPECT_FALSE(help->isShowingHelp);
    for (int i = 0; i < int(4 / dt); ++i) {
        Step();
        ASSERT_FALSE(help->hand()->activeSelf()) << "frame " << i;
    }
}

// With the parents' "Extra help" on, stirring is progress: the stirring hint comes back only when
// the held spatula has stood still for 6 s.
TEST_F(MixingTest, ExtraHelpWaitsWhileTheChildStirsAndHintsWhenItStops) {
    PlayerPrefs().SetInt("ExtraHelp", 1);
    PickUp();
    IntoBowl();
    Stir(30);
    Up(StirPoint());
    PickUp();  // the spatula's first entry is over: no stirring hint with this pick-up
    EXPECT_FALSE(help->isShowingHelp);
    for (int i = 0; i < 160; ++i) {  // 8 s of slow stirring
        Move(StirPoint());
        Step(2);
        ASSERT_FALSE(help->isShowingHelp) << "stirring, move " << i;
    }
    RunFor(5.5);
    EXPECT_FALSE(help->isShowingHelp);
    RunFor(1.0);
    EXPECT_TRUE(help->isShowingHelp) << "held still for 6 s";
    Up(StirPoint());
}

}  // namespace
}  // namespace dulcino
