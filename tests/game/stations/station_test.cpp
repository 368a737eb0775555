#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "game/stations/station.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// A station as small as they come: it registers only its own fields, takes a drop on the bowl
// when `accept` is set, and ends the step `stepSeconds` later with the item back at rest.
class TestStation : public Station {
public:
    bool accept = true;
    float stepSeconds = 1;
    int drops = 0, stepsDone = 0;
    using Station::After;
    using Station::Later;

protected:
    void OnStart() override { PointHint(FindAny("Cup"), FindAny("Bowl"), {}, {}); }
    bool OnDrop(Item* item, GameObject*) override {
        ++drops;
        if (!accept) return false;
        Ref<Item> held(item);
        After(stepSeconds, [held](TestStation& s) {
            ++s.stepsDone;
            if (Item* it = held.get()) {
                it->Reset();
                it->canDrag = true;
            }
            s.EndStep();
        });
        return true;
    }

private:
    static GameObject* FindAny(const char* name) {
        GameObject* found = nullptr;
        Engine::Current().ForEachObject([&](GameObject* g) {
            if (!found && g->name == name) found = g;
        });
        return found;
    }
};
DUL_REGISTER(TestStation) {
    t.base("Station").field("accept", &TestStation::accept).field("stepSeconds", &TestStation::stepSeconds);
}

class StationBase : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadJson("S", R"({"objects": [
          {"template": "Prefabs/Sfx"},
          {"name": "Canvas", "canvas": true, "children": [
            {"name": "Bowl", "rect": {"pos": [0, -150]}, "components": [{"type": "BoxCollider2D", "size": [200, 120]}]},
            {"name": "Cup", "rect": {"pos": [160, 200], "size": [100, 100]}, "components": [
              {"type": "Image"}, {"type": "BoxCollider2D", "size": [100, 100]}, {"type": "Item", "itemsToInteractWith": ["Bowl"]}]},
            {"template": "Prefabs/Hint"},
            {"name": "SceneManager", "components": [{"type": "TestStation", "help": {"ref": "Canvas/Hint", "component": "Help"},
              "itemPickSound": "pickup", "itemDropSound": "drop"}]}]}]})");
        Step();
        ASSERT_TRUE(test::LogLines(*trace).empty()) << test::LogLines(*trace).front();
        station = Find("SceneManager")->GetComponent<TestStation>();
        cup = Find("Cup")->GetComponent<Item>();
        help = Find("Hint")->GetComponent<Help>();
    }
    int Count(const std::string& sound) {
        auto s = trace->Details("sound");
        return int(std::count(s.begin(), s.end(), sound));
    }
    void CarryToBowl() {
        Vec2 at = ScreenOf("Cup");
        Down(at);
        Move(at + Vec2{0, 12});
        Move(ScreenOf("Bowl"));
    }
    TestStation* station = nullptr;
    Item* cup = nullptr;
    Help* help = nullptr;
};

TEST_F(StationBase, TheItemContractReachesEveryStationAndADropIsTakenOnce) {
    EXPECT_TRUE(help->isShowingHelp);
    // Let go away from the bowl: pick-up and let-go sounds, the hint stopped.
    Drag(ScreenOf("Cup"), ScreenOfWorld({-200, 300}), 6);
    EXPECT_EQ(Count("pickup"), 1);
    EXPECT_EQ(Count("drop"), 1);
    EXPECT_FALSE(help->isShowingHelp);
    EXPECT_EQ(station->selectedItem.get(), cup);

    // Into the bowl with the finger kept down; the cup crosses the bowl again during its step,
    // and one more report comes straight through the contract: still one step.
    CarryToBowl();
    EXPECT_EQ(station->drops, 1);
    EXPECT_TRUE(station->stepRunning());
    EXPECT_FALSE(cup->canDrag);
    GameObject* g = cup->gameObject();
    for (int i = 0; i < 2; ++i) {
        Vec3 was = g->position();
        g->SetPosition({300, 300, 0});
        Step(2);
        g->SetPosition(was);
        Step(2);
    }
    SendMessage(Find("SceneManager"), "ItemOnTriggerEnter", Value(static_cast<Object*>(Find("Bowl"))));
    EXPECT_EQ(station->drops, 1);
    Up(ScreenOf("Bowl"));
    EXPECT_EQ(Count("drop"), 1) << "a taken-over item does not come back by itself";
    RunFor(1.1);
    EXPECT_EQ(station->stepsDone, 1);
    EXPECT_FALSE(station->stepRunning());

    // Once the step is over the next drop is taken again.
    CarryToBowl();
    EXPECT_EQ(station->drops, 2);
    EXPECT_TRUE(station->stepRunning());
}

// The finger stays down through the whole step. Once the station has put the cup back and made
// it draggable again, the rest of that gesture is over for it: moves leave it at rest and the
// lift reports no let-go. The next press is a pick-up as ever.
TEST_F(StationBase, AnItemGivenBackWhileTheFingerStaysDownIgnoresTheRestOfThatGesture) {
    CarryToBowl();
    ASSERT_TRUE(station->stepRunning());
    RunFor(1.1);
    ASSERT_EQ(station->stepsDone, 1);
    ASSERT_TRUE(cup->canDrag);
    GameObject* g = cup->gameObject();
    const Vec3 rest = g->position();
    trace->Clear();
    for (int i = 1; i <= 6; ++i) Move(ScreenOfWorld({-200.f + 30 * i, 250}));
    EXPECT_EQ(g->position(), rest);
    EXPECT_FALSE(cup->HasBody());
    Up(ScreenOfWorld({-20, 250}));
    Step();
    EXPECT_EQ(g->position(), rest);
    EXPECT_EQ(Count("drop"), 0);
    EXPECT_EQ(station->drops, 1);

    CarryToBowl();
    EXPECT_EQ(Count("pickup"), 1);
    EXPECT_EQ(station->drops, 2);
    EXPECT_TRUE(station->stepRunning());
}

TEST_F(StationBase, ARefusedContactLeavesTheItemInHandAndTheNextOneCounts) {
    station->accept = false;
    CarryToBowl();
    EXPECT_EQ(station->drops, 1);
    EXPECT_FALSE(station->stepRunning());
    EXPECT_TRUE(cup->canDrag);
    Up(ScreenOf("Bowl"));
    EXPECT_EQ(Count("drop"), 1);  // it went back to its place by itself
    station->accept = true;
    CarryToBowl();
    EXPECT_EQ(station->drops, 2);
    EXPECT_TRUE(station->stepRunning());
}

TEST_F(StationBase, TimedCallsEndWithTheirStationAndAMissingTweenStillFinishes) {
    int ran = 0;
    double at = -1;
    // A tween that could not be made (no target) ends after the time it would have taken; one
    // that runs ends when it completes, not at the stated total.
    station->After(Tween{}, 0.5f, [&] { ++ran, at = Now(); });
    RunFor(0.6);
    EXPECT_EQ(ran, 1);
    EXPECT_NEAR(at, 0.5, 1.5 * dt);
    double t0 = Now();
    station->After(Tweens::LocalMoveX(Find("Bowl"), 40, 0.3f), 5, [&] { ++ran, at = Now(); });
    RunFor(6);
    EXPECT_EQ(ran, 2);
    EXPECT_NEAR(at - t0, 0.3, 1.5 * dt);

    // Calls bound to a station that is gone do nothing, wherever they were attached.
    auto held = station->Later([&](TestStation& s) { ran += 100 + s.drops; });
    Tweens::LocalMoveX(Find("Bowl"), 0, 0.2f).OnComplete(held);
    station->After(0.1f, [&] { ran += 1000; });
    E().Destroy(station);
    RunFor(0.5);
    held();
    EXPECT_EQ(ran, 2);
}

}  // namespace
}  // namespace dulcino
