#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/registry.h"
#include "engine/ui/image.h"
#include "game/interaction/help.h"
#include "game/interaction/item.h"
#include "game/shell/constants.h"
#include "game/stations/cake_making_scene.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// The ingredients station as it ships (assets/scenes/CakeMakingScene.json), played with the
// pointer through the headless engine.
class StationTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadScene("CakeMakingScene");
        Step();
        station = Find("SceneManager")->GetComponent<CakeMakingScene>();
        ASSERT_NE(station, nullptr);
        help = Find("Hint")->GetComponent<Help>();
    }

    // Every item that can be dragged now: the station offers one at a time.
    std::vector<Item*> Draggable() {
        std::vector<Item*> out;
        E().ForEachObject([&](GameObject* g) {
            if (auto* it = g->GetComponent<Item>(); it && it->canDrag && g->activeInHierarchy())
                out.push_back(it);
        });
        return out;
    }
    Item* Offered() {
        auto d = Draggable();
        return d.size() == 1 ? d[0] : nullptr;
    }
    Item* WaitForOffer(double maxSeconds = 10) {
        RunUntil([&] { return Offered() != nullptr; }, maxSeconds);
        return Offered();
    }
    Vec2 ScreenOfItem(Item* it) { return ScreenOfWorld(it->gameObject()->position().xy()); }
    // Picks the item up and carries it onto the bowl; the finger stays down there.
    void CarryToBowl(Item* it) {
        Vec2 at = ScreenOfItem(it);
        Down(at);
        Move(at + Vec2{0, 12});
        Move(ScreenOf("Bowl", {0, 40}));
    }
    int Count(const std::string& sound) {
        auto s = trace->Details("sound");
        return int(std::count(s.begin(), s.end(), sound));
    }
    std::vector<double> TimesOf(const std::string& sound, size_t fromEvent = 0) {
        std::vector<double> out;
        for (size_t i = fromEvent; i < trace->events.size(); ++i)
            if (trace->events[i].kind == "sound" && trace->events[i].detail == sound)
                out.push_back(trace->events[i].t);
        return out;
    }
    static float Angle(float deg) {
        float a = std::fmod(deg, 360.f);
        return a > 180 ? a - 360 : a <= -180 ? a + 360 : a;
    }

    CakeMakingScene* station = nullptr;
    Help* help = nullptr;
};

// Each ingredient's step as it must play: its pose over the bowl, its sound, how long until
// the station offers the next one, and what the bowl shows afterwards.
TEST_F(StationTest, EveryStepPlaysWithItsPoseSoundAndDuration) {
    const double frame = 1.0 / 60;
    struct Step {
        const char* name;
        const char* sound;
        std::vector<double> soundAt;  // from the drop
        double poseAt;                // < 0: the item is gone (the egg)
        Vec2 pose;
        float angle;
        double nextAt;  // the next ingredient offered (or the applause)
    };
    const Step steps[] = {
        {"Flour", "flour", {1.4}, 0.6, {31, 100}, 127, 5.9},
        {"Salt", "salt", {1.1, 1.6}, 0.85, {-180, 33.5f}, -123, 3.8 + 2.9},  // then the pair changes
        {"Sugar Spoon", "sugar", {0.6}, 0.1, {64, 65}, 0, 3.2},
        {"Baking Powder Spoon", "baking_powder", {0.6}, 0.1, {-64, 65}, 0, 3.2 + 2.9},
        {"Milk Jug", "milk", {1.4}, 0.6, {135, 120}, 70, 4.9},
        {"Egg", "egg_crack", {0}, -1, {}, 0, 1.25},
        {"Egg", "egg_crack", {0}, -1, {}, 0, 1.25},
        {"Egg", "egg_crack", {0}, -1, {}, 0, 1.25 + 2.9},
        {"Butter", "butter", {0.85}, 0.4, {202, -18}, 44.5f, 1.3},
        {"Vanila Essence", "essence", {1.4}, 0.6, {59, 117}, 113, 4.9},
    };
    // The first pair slides in from 0.7 s to 1.45 s.
    Item* it = WaitForOffer();
    ASSERT_NE(it, nullptr);
    EXPECT_NEAR(Now(), 1.45, 2 * frame);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_NE(it, nullptr);
        ASSERT_EQ(it->gameObject()->name, s.name);
        Vec3 rest = it->startPosition;
        Ref<Item> held(it);
        size_t mark = trace->events.size();
        CarryToBowl(it);
        ASSERT_TRUE(station->stepRunning());
        double t0 = Now();
        if (s.poseAt >= 0) {
            RunTo(t0 + s.poseAt);
            GameObject* g = it->gameObject();
            EXPECT_NEAR(g->anchoredPosition().x, s.pose.x, 1e-3);
            EXPECT_NEAR(g->anchoredPosition().y, s.pose.y, 1e-3);
            EXPECT_NEAR(Angle(g->localEulerAngles.z), Angle(s.angle), 1e-3);
        }
        Up(ScreenOf("Bowl", {0, 40}));
        ASSERT_TRUE(RunUntil([&] { return !station->stepRunning(); }, 10));
        if (Item* back = held.get()) {  // back to its place on the counter, upright
            EXPECT_NEAR(back->gameObject()->anchoredPosition().x, rest.x, 1e-3);
            EXPECT_NEAR(back->gameObject()->anchoredPosition().y, rest.y, 1e-3);
            EXPECT_NEAR(Angle(back->gameObject()->localEulerAngles.z), 0, 1e-3);
            EXPECT_FALSE(back->canDrag);
        } else {
            EXPECT_STREQ(s.name, "Egg");  // the dragged egg is gone
        }
        if (&s == &steps[std::size(steps) - 1]) {
            ASSERT_TRUE(RunUntil([&] { return !TimesOf("applause", mark).empty(); }, 10));
            EXPECT_NEAR(TimesOf("applause", mark)[0] - t0, s.nextAt, 2 * frame);
        } else {
            it = WaitForOffer();
            EXPECT_NEAR(Now() - t0, s.nextAt, 2 * frame);
        }
        auto at = TimesOf(s.sound, mark);
        ASSERT_EQ(at.size(), s.soundAt.size());
        for (size_t i = 0; i < at.size(); ++i) EXPECT_NEAR(at[i] - t0, s.soundAt[i], 1.5 * frame);
    }
    // What the bowl shows at the end.
    EXPECT_NEAR(station->flour->localPosition().y, -131, 1e-3);
    EXPECT_NEAR(station->sugar->localPosition().y, -153, 1e-3);
    EXPECT_TRUE(station->salt->activeSelf());
    for (auto* g : {station->salt.get(), station->bakingPowder.get(), station->milk.get(),
                    station->vanillaEssence.get()})
        EXPECT_NEAR(g->localScale.x, 1, 1e-3) << g->name;
    for (auto& egg : station->eggs) {
        EXPECT_TRUE(egg->activeSelf());
        EXPECT_EQ(egg->GetComponent<Image>()->sprite->path, "GameImages/CakeMakingScene/EggIn");
    }
    for (auto* piece : station->butter->children()) EXPECT_TRUE(piece->activeSelf());
    // The next button, with its burst; no ingredient comes in any more.
    EXPECT_TRUE(Find("NextButton") != nullptr);
    EXPECT_TRUE(Find("SuccessParticles")->GetComponent<ParticleSystem>()->isPlaying());
    EXPECT_EQ(Count("slide_in"), 4);
    RunFor(5);
    EXPECT_EQ(Count("slide_in"), 4);
    EXPECT_TRUE(Draggable().empty());
}

TEST_F(StationTest, LetGoOutsideTheBowlReturnsAtOnceAndTheHintStaysAway) {
    Item* flour = WaitForOffer();
    ASSERT_EQ(flour->gameObject()->name, "Flour");
    RunTo(2.6);
    EXPECT_TRUE(help->isShowingHelp);
    EXPECT_TRUE(help->hand()->activeSelf());  // pointing since 1.95 s
    Vec2 at = ScreenOfItem(flour);
    // Straight up and away, clear of the bowl: where the bag rests it overlaps the bowl's catch
    // area, so any move from there would be a drop.
    Drag(at, ScreenOfWorld({250, 250}), 1);
    GameObject* g = flour->gameObject();
    EXPECT_EQ(g->parent(), Find("Ingredients"));
    EXPECT_NEAR(g->anchoredPosition().x, 169, 1e-3);
    EXPECT_NEAR(g->anchoredPosition().y, -151, 1e-3);
    EXPECT_EQ(Count("pickup"), 1);
    EXPECT_EQ(Count("drop"), 1);
    EXPECT_FALSE(station->stepRunning());
    // The hint is not shown again, and the bag goes on with its attention hop.
    float restY = g->localPosition().y, top = restY;
    for (int i = 0; i < int(6 / dt); ++i) {
        Step();
        ASSERT_FALSE(help->hand()->activeSelf()) << "frame " << i;
        top = std::max(top, g->localPosition().y);
    }
    EXPECT_FALSE(help->isShowingHelp);
    EXPECT_NEAR(top, restY + 60, 1e-3);
    // It can be picked up again, and dropped in the bowl this time.
    CarryToBowl(flour);
    EXPECT_EQ(Count("pickup"), 2);
    EXPECT_TRUE(station->stepRunning());
}

TEST_F(StationTest, ADropWithTheFingerHeldDownRunsToItsEnd) {
    Item* flour = WaitForOffer();
    CarryToBowl(flour);
    double t0 = Now();
    GameObject* g = flour->gameObject();
    // The finger wanders about for the whole pour; the bag no longer follows it.
    for (int i = 0; Now() < t0 + 6.5; ++i) {
        Move(ScreenOfWorld({float(-200 + (i % 40) * 10), 150}));
        if (Now() < t0 + 5.85) {
            ASSERT_NEAR(g->anchoredPosition().x, 31, 1e-3);
        }
    }
    EXPECT_EQ(Count("flour"), 1);
    EXPECT_NEAR(station->flour->localPosition().y, -131, 1e-3);
    EXPECT_NEAR(g->anchoredPosition().x, 169, 1e-3);  // back on the counter
    ASSERT_NE(Offered(), nullptr);
    EXPECT_EQ(Offered()->gameObject()->name, "Salt");
    Up(ScreenOfWorld({0, 150}));
    EXPECT_EQ(Count("drop"), 0);  // the taken-over bag does not "return"
    EXPECT_NEAR(g->anchoredPosition().x, 169, 1e-3);
}

// A step runs once per drop: while the finger is still down the item keeps its body, so it can
// touch the bowl again during its own step.
TEST_F(StationTest, AContactRepeatedDuringAStepStartsNothing) {
    Item* flour = WaitForOffer();
    CarryToBowl(flour);
    double t0 = Now();
    GameObject* g = flour->gameObject();
    RunTo(t0 + 1.0);
    ASSERT_TRUE(flour->HasBody());
    // Over the bowl again (as if the step's own motion crossed it), and away, twice.
    for (int i = 0; i < 2; ++i) {
        Vec3 pour = g->position();
        g->SetPosition(Find("Bowl")->position() + Vec3{0, 40, 0});
        Step(2);
        g->SetPosition(pour);
        Step(2);
    }
    // One more report straight from the item contract, for good measure.
    SendMessage(Find("SceneManager"), "ItemOnTriggerEnter", Value(static_cast<Object*>(Find("Bowl"))));
    RunTo(t0 + 12);
    Up(ScreenOfWorld({0, 150}));
    EXPECT_EQ(Count("flour"), 1);
    EXPECT_EQ(station->currentIngNum, 1);  // the salt's turn, not beyond it
    Item* salt = Offered();
    ASSERT_NE(salt, nullptr);
    EXPECT_EQ(salt->gameObject()->name, "Salt");
    EXPECT_NEAR(salt->gameObject()->anchoredPosition().x, -153, 1e-3);
    EXPECT_EQ(Count("slide_out"), 0);
}

TEST_F(StationTest, OnlyTheOfferedIngredientCanBeDragged) {
    WaitForOffer();
    GameObject* salt = FindAny("Salt");
    Drag(ScreenOf("Salt"), ScreenOf("Bowl", {0, 40}), 8);
    EXPECT_EQ(Count("pickup"), 0);
    EXPECT_NEAR(salt->anchoredPosition().x, -153, 1e-3);
    EXPECT_FALSE(station->stepRunning());
    // The right-hand one is first; the left one's turn comes after it.
    CarryToBowl(Offered());
    EXPECT_EQ(station->selectedItem->gameObject()->name, "Flour");
    Up(ScreenOf("Bowl", {0, 40}));
    EXPECT_EQ(Offered(), nullptr);  // nothing while the flour pours
    ASSERT_NE(WaitForOffer(), nullptr);
    EXPECT_EQ(Offered()->gameObject(), salt);
}

TEST_F(StationTest, EachEggBreaksInTurnAndTheStationMovesOnAfterTheThird) {
    // Through the first five ingredients.
    for (int i = 0; i < 5; ++i) {
        Item* it = WaitForOffer(12);
        ASSERT_NE(it, nullptr);
        CarryToBowl(it);
        Up(ScreenOf("Bowl", {0, 40}));
    }
    GameObject* shelf = FindAny("Egg Shelf");
    auto eggsOnShelf = [&] {
        int n = 0;
        for (auto* c : shelf->children()) n += c->name == "Egg";
        return n;
    };
    const int onShelf = eggsOnShelf();  // the tray holds as many eggs as are used, or more
    ASSERT_GE(onShelf, 3);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        Item* egg = WaitForOffer(12);
        ASSERT_NE(egg, nullptr);
        ASSERT_EQ(egg->gameObject(), shelf->GetChild(shelf->childCount() - 1));  // the last one first
        Ref<GameObject> dragged(egg->gameObject());
        int cracks = Count("egg_crack");
        CarryToBowl(egg);
        double t0 = Now();
        EXPECT_EQ(Count("egg_crack"), cracks + 1);
        Up(ScreenOf("Bowl", {0, 40}));
        EXPECT_FALSE(dragged.get());
        EXPECT_EQ(eggsOnShelf(), onShelf - 1 - k);
        GameObject* broken = station->eggs[size_t(k)].get();
        EXPECT_TRUE(broken->activeSelf());
        Image* img = broken->GetComponent<Image>();
        // The frames, a quarter of a second each; nothing is offered until they have ended.
        const char* frames[] = {"EggBreak2", "EggBreak3", "EggBreak4", "EggIn"};
        for (int f = 0; f < 4; ++f) {
            RunTo(t0 + 0.25 * (f + 1) + 0.1);
            EXPECT_EQ(img->sprite->path, std::string("GameImages/CakeMakingScene/") + frames[f]);
            EXPECT_EQ(Offered(), nullptr);
        }
        if (k < 2) {
            // The next egg, with its hint, once the frames are done.
            RunTo(t0 + 1.25 + 2.0 / 60);
            ASSERT_NE(Offered(), nullptr);
            EXPECT_EQ(Offered()->gameObject(), shelf->GetChild(shelf->childCount() - 1));
            EXPECT_TRUE(help->isShowingHelp);
        }
    }
    // After the third the pair leaves; an egg beyond the third would never be used.
    int outs = Count("slide_out");
    Item* butter = WaitForOffer(12);
    ASSERT_NE(butter, nullptr);
    EXPECT_EQ(butter->gameObject()->name, "Butter");
    EXPECT_EQ(Count("slide_out"), outs + 1);
    EXPECT_EQ(eggsOnShelf(), onShelf - 3);
    EXPECT_NEAR(shelf->localPosition().x, -470, 1e-3);
}

// The butter's slices go into the bowl behind its front rim, not over it: from the moment each
// starts sliding it is drawn among the bowl's contents, before the bowl's front picture.
TEST_F(StationTest, TheButterSlicesSlideInBehindTheBowlsFrontRim) {
    Item* it = nullptr;
    while ((it = WaitForOffer(12)) && it->gameObject()->name != "Butter") {
        CarryToBowl(it);
        Up(ScreenOf("Bowl", {0, 40}));
    }
    ASSERT_NE(it, nullptr);
    GameObject* butter = it->gameObject();
    std::vector<Ref<GameObject>> slices;
    std::vector<Vec3> rest;
    for (int i = 2; i < butter->childCount(); ++i) {
        slices.emplace_back(butter->GetChild(i));
        rest.push_back(butter->GetChild(i)->localPosition());
    }
    ASSERT_EQ(slices.size(), 3u);
    GameObject* contents = Find("BowlContents");
    ASSERT_LT(contents->GetSiblingIndex(), Find("Bowl")->GetSiblingIndex()) << "the contents are drawn first";
    CarryToBowl(it);
    Up(ScreenOf("Bowl", {0, 40}));
    std::vector<bool> wentIn(slices.size(), false);
    for (int f = 0; f < int(1.3 / dt); ++f) {
        Step();
        for (size_t i = 0; i < slices.size(); ++i) {
            GameObject* g = slices[i].get();
            ASSERT_NE(g, nullptr);
            if (g->IsChildOf(contents)) wentIn[i] = true;
            else  // not yet on its way: where it lies on the block
                EXPECT_EQ(g->localPosition(), rest[i]) << "slice " << i << ", frame " << f;
        }
    }
    for (size_t i = 0; i < slices.size(); ++i) EXPECT_TRUE(wentIn[i]) << i;
    for (auto& sl : slices) EXPECT_FALSE(sl->activeSelf()) << "each is in the bowl by now";
    EXPECT_EQ(Count("butter"), 1);
}

}  // namespace
}  // namespace dulcino
