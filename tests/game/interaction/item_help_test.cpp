/*
 * Plays with draggable items and the hint hand in small JSON scenes, using simulated touches and
 * stepped time. In the item tests a probe controller stands in the scene and logs the messages an
 * item sends, so a test can compare their order as well as the item's pose, parent, sprite and
 * body. The hint tests start a hint, run the clock to just before or after a moment of its cycle
 * and look at whether the hand is active and where the hint stands. Times add up over successive
 * RunFor calls, so the steps inside a test depend on their order.
 */
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "game/interaction/help.h"
#include "game/interaction/item.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// Records the item messages in order; accepts a drop on the bowl when asked.
class ProbeController : public Component {
public:
    std::vector<std::string> got;
    bool acceptDrops = false;
    void SetSelectedItem(Item* i) { got.push_back("SetSelectedItem " + i->gameObject()->name); }
    void ItemReleased(Item* i) { got.push_back("ItemReleased " + i->gameObject()->name); }
    // With acceptDrops set, the drop is taken during the message itself: dragging is switched off
    // and the item is moved while the finger is still down. The item code must cope with both
    // changes on return from this call.
    void ItemOnTriggerEnter(GameObject* g) {
        got.push_back("Enter " + g->name);
        if (acceptDrops)
            if (Item* it = Engine::Current().Find("Flour")->GetComponent<Item>()) {
                it->canDrag = false;
                it->gameObject()->SetAnchoredPosition({31, 100});
            }
    }
    void ItemOnTriggerExit(GameObject* g) { got.push_back("Exit " + g->name); }
};
// The scene JSON names the controller by its type, and the item messages are registered here under
// their names. A new message needs both a method above and an entry here.
DUL_REGISTER(ProbeController) {
    t.method("SetSelectedItem", &ProbeController::SetSelectedItem)
        .method("ItemReleased", &ProbeController::ItemReleased)
        .method("ItemOnTriggerEnter", &ProbeController::ItemOnTriggerEnter)
        .method("ItemOnTriggerExit", &ProbeController::ItemOnTriggerExit);
}

// animType is pasted into the JSON as it stands, so it must be the text of a number. Without the
// shadow the flour has no children at all, since Front goes with it.
std::string Scene(const std::string& animType = "0", bool canAnimate = false, bool withManager = true,
                  bool withShadow = true) {
    std::string shadow = withShadow ? R"(, "children": [
          {"name": "Shadow", "rect": {"pos": [0, -90]}, "components": [{"type": "Image", "sprite": "GameImages/CakeMakingScene/FlourBagShadow", "raycastTarget": false}]},
          {"name": "Front", "components": [{"type": "Image", "sprite": "GameImages/CakeMakingScene/FlourBag", "raycastTarget": false}]}])"
                                    : "";
    // The comma belongs to this piece, so the list of children stays valid JSON when the manager
    // is left out.
    std::string manager = withManager ? R"({"name": "SceneManager", "components": [{"type": "ProbeController"}]},)" : "";
    // The flour's rest pose (rotation 5, scale 1) differs from its hold pose (rotation -20, scale
    // 1.2) and it starts under Counter, not Canvas, so a test can tell a picked-up item from a
    // resting one by any of these. Top is the last child of the canvas and gives the layer order
    // something to be measured against.
    return R"({"objects": [{"name": "Canvas", "canvas": true, "children": [)" + manager + R"(
      {"name": "Bowl", "rect": {"pos": [0, -140]}, "components": [{"type": "Image", "sprite": "GameImages/CakeMakingScene/BowlBack"},
         {"type": "BoxCollider2D", "size": [100, 120]}]},
      {"name": "Counter", "children": [
        {"name": "Flour", "rect": {"pos": [169, -160], "rot": 5, "scale": 1}, "components": [
          {"type": "Image", "sprite": "GameImages/CakeMakingScene/FlourBag"},
          {"type": "BoxCollider2D", "size": [120, 160]},
          {"type": "Item", "itemsToInteractWith": ["Bowl"], "useDefaultRotation": false, "holdRotation": [0, 0, -20],
           "useDefaultScale": false, "holdScale": [1.2, 1.2, 1], "holdSprite": "GameImages/CakeMakingScene/FlourBagHold",
           "canAnimate": )" + std::string(canAnimate ? "true" : "false") + R"(, "animType": )" + animType + R"(}])" + shadow + R"(},
        {"name": "Salt", "rect": {"pos": [-153, -160]}, "components": [
          {"type": "Image", "sprite": "GameImages/CakeMakingScene/SaltShaker"}, {"type": "BoxCollider2D", "size": [80, 140]},
          {"type": "Item", "itemsToInteractWith": ["Bowl"]}]}
      ]},
      {"name": "Top"}
    ]}]})";
}

class ItemTest : public test::EngineTest {
protected:
    void Load(const std::string& json) {
        // The one step lets the scene start before a test touches it; tests that count time have
        // to allow for this frame.
        LoadJson("Play", json);
        Step();
    }
    // Only for scenes built with the manager, as the result of Find is used unchecked.
    ProbeController* ctl() { return Find("SceneManager")->GetComponent<ProbeController>(); }
    Item* flour() { return FindAny("Flour")->GetComponent<Item>(); }
};

TEST_F(ItemTest, DragAboveTheLimitStopsThereAndStillFollowsSideways) {
    Load(Scene());
    Vec2 at = ScreenOf("Flour");
    Drag(at, {100, 950}, 10, false);
    // The limit lies at 78% of the screen height: 0.78 * 960 = 748.8. The drag to 950 and the
    // later move to 900 are both above it, so y must stay the same while x goes from 100 to 400.
    float limitY = E().ScreenToWorld({0, 0.78f * 960}).y;
    EXPECT_NEAR(FindAny("Flour")->position().y, limitY, 0.01);
    EXPECT_NEAR(FindAny("Flour")->position().x, E().ScreenToWorld({100, 0}).x, 0.01);
    Move({400, 900});
    EXPECT_NEAR(FindAny("Flour")->position().y, limitY, 0.01);
    EXPECT_NEAR(FindAny("Flour")->position().x, E().ScreenToWorld({400, 0}).x, 0.01);
    Up({400, 900});
}

TEST_F(ItemTest, PickUpTakesTheHoldPoseAndTheTopLayerThenReports) {
    Load(Scene());
    Down(ScreenOf("Flour"));
    GameObject* f = FindAny("Flour");
    GameObject* canvas = Find("Canvas");
    EXPECT_EQ(f->parent(), canvas);
    // The canvas starts with four children: SceneManager, Bowl, Counter and Top. The flour makes
    // five, so it is expected at index 5 - 2 = 3, over the bowl and the counter but just under
    // Top.
    EXPECT_EQ(f->GetSiblingIndex(), canvas->childCount() - 2);
    EXPECT_FLOAT_EQ(f->localEulerAngles.z, -20);
    EXPECT_FLOAT_EQ(f->localScale.x, 1.2f);
    EXPECT_EQ(f->GetComponent<Image>()->sprite->path, "GameImages/CakeMakingScene/FlourBagHold");
    EXPECT_EQ(f->Find("Front")->GetComponent<Image>()->sprite->path, "GameImages/CakeMakingScene/FlourBagHold");
    EXPECT_FALSE(f->Find("Shadow")->activeSelf());
    EXPECT_TRUE(flour()->HasBody());
    EXPECT_EQ(ctl()->got, (std::vector<std::string>{"SetSelectedItem Flour"}));
}

TEST_F(ItemTest, ReleaseAwayFromTargetsIsBackAtRestInTheSameFrameThenIdlesTwoSecondsLater) {
    Load(Scene("0", true));
    GameObject* f = FindAny("Flour");
    GameObject* counter = Find("Counter");
    int sibling = f->GetSiblingIndex();
    RunFor(1.0);  // before the first squash
    // The final false leaves the finger down, so that the release is a separate call and its
    // effects can be checked before another frame runs.
    Drag(ScreenOf("Flour"), {270, 700}, 6, false);
    Up({270, 700});
    EXPECT_EQ(f->parent(), counter);
    EXPECT_EQ(f->GetSiblingIndex(), sibling);
    EXPECT_NEAR(f->anchoredPosition().x, 169, 1e-3);
    EXPECT_NEAR(f->anchoredPosition().y, -160, 1e-3);
    EXPECT_FLOAT_EQ(f->localEulerAngles.z, 5);
    EXPECT_FLOAT_EQ(f->localScale.x, 1);
    EXPECT_EQ(f->GetComponent<Image>()->sprite->path, "GameImages/CakeMakingScene/FlourBag");
    EXPECT_TRUE(f->Find("Shadow")->activeSelf());
    EXPECT_EQ(ctl()->got.back(), "ItemReleased Flour");
    // The pose is back at once, but the body is only checked after a further step.
    Step();
    EXPECT_FALSE(flour()->HasBody());
    // Together with the step above this stays just short of 2 s after the release; the 0.1 s that
    // follows goes past it. The idle wait therefore counts from the release, not from the scene's
    // start.
    RunFor(1.95);
    EXPECT_FLOAT_EQ(f->localScale.x, 1);  // not yet
    RunFor(0.1);
    EXPECT_GT(f->localScale.x, 1.0f);  // the squash has begun at 2 s
}

TEST_F(ItemTest, ADropAcceptedInsideTheEnterHandlerStaysWithoutReleaseAndLosesItsBody) {
    Load(Scene());
    ctl()->acceptDrops = true;
    Drag(ScreenOf("Flour"), ScreenOf("Bowl"), 10, false);
    Step();  // the contact comes from the physics step
    // Guards the index below: entry 0 is the pick-up message, entry 1 the contact with the bowl.
    ASSERT_GE(ctl()->got.size(), 2u);
    EXPECT_EQ(ctl()->got[1], "Enter Bowl");
    GameObject* f = FindAny("Flour");
    Move(ScreenOf("Bowl", {60, 60}));  // the finger goes on; the item no longer follows
    EXPECT_NEAR(f->anchoredPosition().x, 31, 1e-3);
    Up(ScreenOf("Bowl"));
    // The handler has already settled where the item lies, so lifting the finger must neither send
    // the release message nor put the item back under Counter.
    EXPECT_EQ(std::count(ctl()->got.begin(), ctl()->got.end(), "ItemReleased Flour"), 0);
    EXPECT_NEAR(f->anchoredPosition().x, 31, 1e-3);
    EXPECT_EQ(f->parent(), Find("Canvas"));
    Step();
    EXPECT_FALSE(flour()->HasBody());
}

TEST_F(ItemTest, DoAnimateFalseKeepsTheRunningCycleUntilTheNextPickUp) {
    Load(Scene("0", true));
    // Called before the first cycle is due at 2 s. The flag does not cancel what is already
    // scheduled; the pick-up does, and with the flag off the release schedules nothing new.
    flour()->DoAnimate(false);
    GameObject* f = FindAny("Flour");
    RunFor(2.05);
    EXPECT_NE(f->localScale.x, 1.0f);  // the scheduled cycle still runs
    RunFor(2.0);
    EXPECT_NE(f->localScale.x, 1.0f);  // and repeats
    Down(ScreenOf("Flour"));
    Up(ScreenOf("Flour"));
    // Long enough for two of the 2 s waits, so a cycle started by the release would show up here
    // as a changed scale.
    RunFor(5.0);
    EXPECT_FLOAT_EQ(f->localScale.x, 1.0f);
    EXPECT_FLOAT_EQ(f->localScale.y, 1.0f);
}

TEST_F(ItemTest, APickUpInTheMiddleOfACycleStopsEveryLaterStep) {
    struct Case {
        const char* type;
        double at;
    } cases[] = {{"1", 2.15}, {"2", 2.2}, {"2", 2.6}};
    for (auto& c : cases) {
        Load(Scene(c.type, true));
        GameObject* f = FindAny("Flour");
        GameObject* sh = f->Find("Shadow");
        // Load has already run one frame, so the pick-up comes at c.at seconds of scene time,
        // inside a cycle that began at 2 s.
        RunFor(c.at - dt);
        Down(ScreenOf("Flour"));
        // Read after the pick-up, so these are the held values. A leftover step of the cycle would
        // change one of them during the next 3 s, which is why they are compared exactly.
        Vec3 s = f->localScale;
        float rot = f->localEulerAngles.z;
        Vec3 shadowPos = sh->localPosition();
        RunFor(3.0);
        EXPECT_EQ(f->localScale, s) << c.type << "@" << c.at;
        EXPECT_EQ(f->localEulerAngles.z, rot) << c.type << "@" << c.at;
        EXPECT_EQ(sh->localPosition(), shadowPos) << c.type << "@" << c.at;
        EXPECT_FALSE(sh->activeSelf()) << "the shadow stays hidden while held";
        Up(ScreenOf("Flour"));
    }
}

TEST_F(ItemTest, WaveCyclesStartFromTheRestScaleEveryTime) {
    Load(Scene("2", true));
    GameObject* f = FindAny("Flour");
    float top = 0;
    for (int i = 0; i < 6 * 246; ++i) {  // six cycles
        Step();
        // Keeps the highest scale over all the cycles. If a cycle started from the scale the last
        // one left, the peak would drift away from 1.1.
        top = std::max(top, f->localScale.y);
    }
    EXPECT_NEAR(top, 1.1f, 1e-3);
}

// Contacts need the item's body, which a resting item does not have. The empty log also shows that
// moving the item by code does not count as a pick-up.
TEST_F(ItemTest, AListedObjectTouchedWhileRestingIsNotReported) {
    Load(Scene());
    GameObject* f = FindAny("Flour");
    f->SetPosition(Find("Bowl")->position());  // overlapping, but no body
    RunFor(0.5);
    EXPECT_TRUE(ctl()->got.empty());
}

// An item whose rest place is inside a target (the spatula in the bowl) is put down there: losing
// its body is not leaving the target. Carried out while held, it does leave.
TEST_F(ItemTest, OnlyAHeldItemLeavesATarget) {
    Load(Scene());
    // This is the bowl's own position, so the release puts the item to rest inside its target.
    flour()->startPosition = {0, -140, 0};
    Drag(ScreenOf("Flour"), ScreenOf("Bowl"), 10, false);
    Up(ScreenOf("Bowl"));
    Step(3);
    auto& got = ctl()->got;
    EXPECT_EQ(std::count(got.begin(), got.end(), "Enter Bowl"), 1);
    EXPECT_EQ(std::count(got.begin(), got.end(), "Exit Bowl"), 0);
    Vec2 at = ScreenOf("Flour");  // picked up where it rests: in the bowl again, once it moves
    Down(at);
    Move(at + Vec2{0, 10});
    EXPECT_EQ(std::count(got.begin(), got.end(), "Enter Bowl"), 2);
    // Reset comes while the finger is still down, a second way to lose the body inside the bowl.
    // It must not count as leaving either.
    flour()->Reset();
    Step(3);
    EXPECT_EQ(std::count(got.begin(), got.end(), "Exit Bowl"), 0);
    Up(ScreenOf("Bowl"));
    // The same item is now carried out while held, and this is the one exit the test expects.
    Drag(ScreenOf("Flour"), ScreenOfWorld({250, 300}), 10, false);
    EXPECT_EQ(std::count(got.begin(), got.end(), "Exit Bowl"), 1);
}

TEST_F(ItemTest, PressOnOneItemAndReleaseOnAnotherGoesToTheFirst) {
    Load(Scene());
    Vec2 salt = ScreenOf("Salt");
    Down(ScreenOf("Flour"));
    Up(salt);  // no drag: the flour snaps back; the salt hears nothing
    // The whole log is compared, so a message about the salt, or a second one about the flour,
    // would fail here.
    EXPECT_EQ(ctl()->got, (std::vector<std::string>{"SetSelectedItem Flour", "ItemReleased Flour"}));
}

TEST_F(ItemTest, WithoutSceneManagerItLogsOnceAndStillDragsAndSnapsBack) {
    Load(Scene("0", false, false));
    // The missing controller is reported once at the start. The drag after it has nobody to send
    // messages to but must still end at the rest place, x = 169.
    EXPECT_EQ(test::LogLines(*trace).size(), 1u);
    Drag(ScreenOf("Flour"), {270, 600}, 5);
    EXPECT_NEAR(FindAny("Flour")->anchoredPosition().x, 169, 1e-3);
}

TEST_F(ItemTest, WithoutShadowTheShadowStepsAreSkipped) {
    Load(Scene("1", true, true, false));
    // Past the start of the first idle cycle at 2 s, so the cycle, the pick-up and the release
    // each run without a Shadow child to work on.
    RunFor(2.5);
    Drag(ScreenOf("Flour"), {270, 600}, 5);
    EXPECT_EQ(FindAny("Flour")->childCount(), 0);
    EXPECT_EQ(ctl()->got.back(), "ItemReleased Flour");
}

// ---- the hint hand

const char* kHintScene = R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
  {"name": "Hint", "components": [{"type": "Help"}], "children": [
    {"name": "Hand", "components": [{"type": "Image", "sprite": "GameImages/Common/Hand", "raycastTarget": false}]}]}
]}]})";

class HelpTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadJson("Hint", kHintScene);
        Step();
        hint = Find("Hint");
        help = hint->GetComponent<Help>();
        hand = FindAny("Hand");
    }
    // These point into the scene that SetUp loads; a test that loads another scene has to look its
    // objects up again.
    GameObject* hint = nullptr;
    Help* help = nullptr;
    GameObject* hand = nullptr;
};

TEST_F(HelpTest, PointingCycleTimesAndRepeat) {
    // The cycle begins after the 0.5 s delay. The checks fall at 0.45 and 0.51 s, then at 1.91 s
    // (1.41 into the cycle, the move just over), 2.66 s (2.16 in, hidden) and 4.66 s (4.16 in,
    // shown again).
    help->ShowHelp(Vec3{-100, 0, 0}, Vec3{100, 50, 0}, 0.5f);
    RunFor(0.45);
    EXPECT_FALSE(hand->activeSelf());
    RunFor(0.06);
    EXPECT_TRUE(hand->activeSelf());
    EXPECT_NEAR(hint->position().x, -100, 1e-3);
    RunFor(1.4);  // the move has ended (0.4 to 1.4 s after the cycle began)
    EXPECT_NEAR(hint->position().x, 100, 1e-3);
    EXPECT_NEAR(hint->position().y, 50, 1e-3);
    RunFor(0.75);  // past 2.1 s: hidden, waiting 2 s
    EXPECT_FALSE(hand->activeSelf());
    RunFor(2.0);
    EXPECT_TRUE(hand->activeSelf());  // the next cycle at 4.1 s
}

TEST_F(HelpTest, StopDuringThePressLeavesTheObjectAndTheNextHintRestartsAtTheStart) {
    help->ShowHelp(Vec3{-100, 0, 0}, Vec3{100, 50, 0}, 0.0f);
    RunFor(1.5);  // pressing (1.4 to 1.7 s)
    help->StopHelp();
    EXPECT_FALSE(hand->activeSelf());
    EXPECT_FALSE(help->isShowingHelp);
    // The hint is stopped in the middle of the press, and its position and scale must stay as they
    // were then; a step still running would change them in the next 5 s.
    Vec3 pos = hint->position();
    float scale = hint->localScale.x;
    RunFor(5.0);
    EXPECT_EQ(hint->position(), pos);
    EXPECT_EQ(hint->localScale.x, scale);
    EXPECT_FALSE(hand->activeSelf());
    // This overload takes only the delay and uses the two points of the earlier call, so the hint
    // is expected back at x = -100. The scale is checked as well, because the stop left it in
    // mid-press.
    help->ShowHelp(0.0f);
    Step();
    EXPECT_NEAR(hint->position().x, -100, 1e-3);
    EXPECT_GT(hint->localScale.x, 1.15f);
}

TEST_F(HelpTest, StopInsideABlinkStopsIt) {
    help->ShowBlinkHelp(0);
    RunFor(0.2);
    EXPECT_TRUE(hand->activeSelf());
    help->StopHelp();
    // A leftover blink would show the hand only briefly, so each frame is looked at instead of
    // just the last one.
    for (int i = 0; i < 300; ++i) {
        Step();
        ASSERT_FALSE(hand->activeSelf()) << "frame " << i;
    }
}

TEST_F(HelpTest, BlinkFlashesTwiceEveryThreeSeconds) {
    help->ShowBlinkHelp(0);
    int flashes = 0;
    bool was = false;
    for (int i = 0; i < int(6.0 / dt); ++i) {
        Step();
        bool on = hand->activeSelf();
        // Counts the changes from hidden to shown, not the frames shown. Two flashes per 3 s over
        // 6 s make 4.
        if (on && !was) ++flashes;
        was = on;
    }
    EXPECT_EQ(flashes, 4);
}

TEST_F(HelpTest, TwoShowCallsRunTwoInterleavedRepetitions) {
    help->ShowBlinkHelp(0);
    RunFor(1.5);
    // The second call does not replace the first: each keeps its own 3 s rhythm, 1.5 s apart. In
    // the 6 s counted below each gives 4 flashes, 8 together, and a single StopHelp must end both.
    help->ShowBlinkHelp(0);
    int flashes = 0;
    // Starts from the hand's present state, so a flash already under way would not be counted as a
    // new one.
    bool was = hand->activeSelf();
    for (int i = 0; i < int(6.0 / dt); ++i) {
        Step();
        bool on = hand->activeSelf();
        if (on && !was) ++flashes;
        was = on;
    }
    EXPECT_EQ(flashes, 8);
    help->StopHelp();
    RunFor(4);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(HelpTest, BackAndForthEndsWhereItStarted) {
    hint->SetLocalPosition({10, 20, 0});
    help->ShowBackNForthHelp(Vec3{110, 20, 0}, 0, 0.5f);
    // Each way takes 0.5 s, so one round trip is 1 s, and the hand must still be shown after it.
    // The next look is just past 2 s, when a second round trip would be over and x is back at 10.
    RunFor(1.0 + dt);  // there and back once
    EXPECT_TRUE(hand->activeSelf());
    RunFor(1.05);
    EXPECT_NEAR(hint->localPosition().x, 10, 1e-3);
    RunFor(0.4);
    EXPECT_FALSE(hand->activeSelf());
}

TEST_F(HelpTest, AHintObjectWithoutChildrenIsReportedOnceAndShowsNothing) {
    // Cleared first, so that the one expected line can only come from the scene loaded here.
    trace->Clear();
    LoadJson("Bare", R"({"objects": [{"name": "Hint", "components": [{"type": "Help"}]}]})");
    Step();
    EXPECT_EQ(test::LogLines(*trace).size(), 1u);
    // Nothing is compared after this call; the blink just has to run for a second with no hand to
    // switch on.
    Find("Hint")->GetComponent<Help>()->ShowBlinkHelp(0);
    RunFor(1.0);
}

}  // namespace
}  // namespace dulcino
