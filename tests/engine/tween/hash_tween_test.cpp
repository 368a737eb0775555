// The hash tween helper: named-argument moves of single coordinates with a completion by name.
#include "engine/tween/hash_tween.h"

#include "engine/core/registry.h"
#include "fixture.h"

namespace dul::tween_test {

// Hears what a finished menu move calls.
class MenuProbe : public Component {
  public:
    void HideButton(GameObject* b) {
        hidden.push_back(b ? b->name : "(none)");
        if (b) b->SetActive(false);
    }
    std::vector<std::string> hidden;
};
// The moves below name their completion as a string, and this entry ties the string HideButton to
// the method.
DUL_REGISTER(MenuProbe) {
    t.method("HideButton", &MenuProbe::HideButton);
}

namespace {

class HashTweens : public TweenFixture {
  protected:
    GameObject* bar = e.CreateObject("Bar");
    MenuProbe* probe = bar->AddComponent<MenuProbe>();
    GameObject* button = e.CreateObject("Home", bar);
    // The button starts at local (0, 0), which is then world (100, 50).
    void SetUp() override { bar->SetLocalPosition({100, 50, 0}); }
};

TEST_F(HashTweens, MovesOnlyTheNamedLocalCoordinate) {
    HashTween::MoveTo(button, {{"x", 100}, {"islocal", true}, {"time", 0.25f}, {"easetype", "easeOutBack"}});
    e.Step(0.125);
    // At half the time OutBack is already past the end, at about 108.8; the second step has to
    // come back to exactly 100.
    EXPECT_NEAR(X(button), 100 * Evaluate(Ease::OutBack, 0.5f), 1e-3);
    button->SetLocalPosition({X(button), -40, 0});  // y belongs to someone else
    e.Step(0.125);
    EXPECT_EQ(X(button), 100.f);
    EXPECT_EQ(Y(button), -40.f);
}

TEST_F(HashTweens, WorldCoordinatesUnlessLocal) {
    HashTween::MoveTo(button, {{"y", 300}, {"time", 0.5}});
    e.Step(0.5);
    // Without islocal the end is in world units, so under the bar at y = 50 the local y becomes
    // 250.
    EXPECT_FLOAT_EQ(button->position().y, 300);
    EXPECT_FLOAT_EQ(button->position().x, 100);  // x untouched

    HashTween::MoveTo(button, {{"position", Vec3{1, 2, 3}}, {"islocal", true}, {"time", 0}});
    e.Step(1 / 60.);
    EXPECT_EQ(button->localPosition(), (Vec3{1, 2, 3}));
}

TEST_F(HashTweens, MoveByAddsToWhereTheCoordinateIsWhenTheMoveStarts) {
    HashTween::MoveBy(button, {{"x", 100}, {"islocal", true}, {"time", 0.25f}, {"delay", 0.5f}});
    e.Step(0.25);
    button->SetLocalPosition({20, 0, 0});
    // One step covers the rest of the delay and the whole move. The offset is added to the 20 set
    // during the delay, giving 120; a start read at the call would give 100.
    e.Step(1);
    EXPECT_EQ(X(button), 120.f);
}

// Closing the gear menu: every button slides back and is hidden when its own move ends.
TEST_F(HashTweens, CompletionCallsTheOperationOnTheTargetWithTheParameter) {
    std::vector<GameObject*> buttons;
    float step = 100;
    for (int i = 0; i < 3; ++i) {
        GameObject* b = e.CreateObject("Button" + std::to_string(i), bar);
        b->SetLocalPosition({0, -step * (i + 1), 0});
        // The end is worked out at the call: Button1 stands at -200 and gets -200 + 200 = 0, so
        // all three moves end at 0 and at the same moment.
        HashTween::MoveTo(b, {{"y", Y(b) + step * (i + 1)},
                              {"islocal", true},
                              {"time", 0.25f},
                              {"easetype", "easeInBack"},
                              {"oncomplete", "HideButton"},
                              {"oncompletetarget", bar},
                              {"oncompleteparams", b}});
        buttons.push_back(b);
    }
    // After 0.2 s the moves of 0.25 s are still running; the next 0.1 s finishes them, and the
    // completions come in the order the moves were made.
    Run(0.2);
    EXPECT_TRUE(probe->hidden.empty());  // not at the press
    Run(0.1);
    EXPECT_EQ(probe->hidden, (std::vector<std::string>{"Button0", "Button1", "Button2"}));
    for (auto* b : buttons) {
        EXPECT_EQ(Y(b), 0.f);
        EXPECT_FALSE(b->activeSelf());
    }
}

TEST_F(HashTweens, TheMovedObjectHearsItsOwnCompletionByDefault) {
    auto* own = button->AddComponent<MenuProbe>();
    HashTween::MoveTo(button,
                      {{"x", 5}, {"time", 0.1f}, {"oncomplete", "HideButton"}, {"oncompleteparams", button}});
    e.Step(0.2);
    EXPECT_EQ(own->hidden, std::vector<std::string>{"Home"});
    // With no oncompletetarget the call goes to the button's own probe and not to the one on its
    // parent.
    EXPECT_TRUE(probe->hidden.empty());
}

TEST_F(HashTweens, BadArgumentsAreLoggedAndTheMoveGoesOn) {
    LogCapture logs;
    HashTween::MoveTo(button, {{"x", 10},
                               {"islocal", true},
                               {"time", 1},
                               {"easetype", "wobbly"},
                               {"speeed", 3},
                               {"oncomplete", "NoSuchOperation"}});
    e.Step(0.5);
    // An unknown ease falls back to linear, so half the time gives 5. The log is checked after the
    // move is over, so it does not matter whether a bad argument is reported at the call or at
    // completion.
    EXPECT_NEAR(X(button), 5, 1e-3);  // linear
    e.Step(0.5);
    EXPECT_EQ(X(button), 10.f);
    EXPECT_TRUE(logs.Has("\"speeed\""));
    EXPECT_TRUE(logs.Has("\"wobbly\""));
    EXPECT_TRUE(logs.Has("NoSuchOperation"));
    EXPECT_FALSE(HashTween::MoveTo(nullptr, {{"x", 1}}).IsActive());
}

TEST_F(HashTweens, ACompletionTargetThatIsGoneIsSkipped) {
    GameObject* other = e.CreateObject("Other");
    other->AddComponent<MenuProbe>();
    HashTween::MoveTo(button,
                      {{"x", 5}, {"time", 0.5f}, {"oncomplete", "HideButton"}, {"oncompletetarget", other}});
    e.Step(0.1);
    e.DestroyImmediate(other);
    e.Step(1);
    // The move does not need the destroyed target and still ends at 5. Its completion is dropped,
    // not passed on to the bar's probe.
    EXPECT_EQ(button->position().x, 5.f);
    EXPECT_TRUE(probe->hidden.empty());
}

}  // namespace
}  // namespace dul::tween_test
