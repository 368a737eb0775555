// The transform tween component, configured by scene data and started by one call.
#include <nlohmann/json.hpp>

#include "engine/core/registry.h"
#include "engine/data/loader.h"
#include "engine/tween/tween_component.h"
#include "fixture.h"

namespace dul::tween_test {

// Loads objects from JSON text, starts their TransformTween by message, by direct call or at scene
// start, and checks the transforms it drives. Completion is observed through this probe, whose
// method the scene data names as a target, so the path from data to a called method is covered as
// well. Other tests cover bad field values and removal of the component while its tween runs.
class TweenDoneProbe : public Component {
  public:
    void Done() { ++done; }
    int done = 0;
};
// Registration lets the JSON name the type and its method as text; both strings must match the
// ones used in the scene data.
DUL_REGISTER(TweenDoneProbe) {
    t.method("Done", &TweenDoneProbe::Done);
}

namespace {

class TweenComponent : public TweenFixture {
  protected:
    // Malformed JSON throws in parse before any object is made. A bad field value inside valid
    // JSON gets past it and is left to the loader.
    GameObject* Load(const char* text) {
        return SceneLoader::Instantiate(e, nlohmann::json::parse(text), nullptr, "<next button>");
    }
};

TEST_F(TweenComponent, PlayRunsTheTweenTheDataDescribes) {
    GameObject* next = Load(R"({"name": "NextButton", "components": [
        {"type": "TweenDoneProbe"},
        {"type": "TransformTween", "property": "Scale", "from": [0, 0, 0], "to": [1, 1, 1], "duration": 0.5,
         "delay": 0.25, "ease": "OutBack",
         "onComplete": [{"target": "NextButton", "component": "TweenDoneProbe", "method": "Done"}]}]})");
    ASSERT_NE(next, nullptr);
    auto* tt = next->GetComponent<TransformTween>();
    auto* probe = next->GetComponent<TweenDoneProbe>();
    ASSERT_NE(tt, nullptr);
    EXPECT_EQ(tt->ease, Ease::OutBack);
    EXPECT_EQ(next->localScale.x, 1.f);  // nothing before Play

    ASSERT_TRUE(SendMessage(next, "Play"));
    EXPECT_EQ(next->localScale.x, 0.f);  // jumps to `from` at once
    // The delay of 0.25 and then half of the 0.5 duration, in a single frame.
    e.Step(0.25 + 0.25);
    EXPECT_NEAR(next->localScale.y, Evaluate(Ease::OutBack, 0.5f), 1e-4);
    e.Step(0.25);
    EXPECT_EQ(next->localScale, (Vec3{1, 1, 1}));
    EXPECT_EQ(probe->done, 1);

    // Playing again starts over; Stop leaves it where it is, without the completion.
    tt->Play();
    // Again half-way after the delay, so Stop catches the scale in mid-move.
    e.Step(0.5);
    tt->Stop();
    float held = next->localScale.x;
    e.Step(1);
    EXPECT_EQ(next->localScale.x, held);
    EXPECT_EQ(probe->done, 1);
    // Checks that Complete can be reached by name, as Play was by message.
    EXPECT_TRUE(tt->CallMethod("Complete"));
}

TEST_F(TweenComponent, LoopsAndOtherTargetsAndPlayOnStart) {
    // The component sits on Pulse but moves Glow. With useFrom off and relative on, the move goes
    // from (10, 0) to 20 above it, and the second yoyo play brings it back.
    GameObject* root = Load(R"({"name": "Root", "children": [
        {"name": "Glow", "rect": {"pos": [10, 0]}},
        {"name": "Pulse", "components": [{"type": "TransformTween", "property": "LocalPosition",
          "target": "Root/Glow", "useFrom": false, "relative": true, "to": [0, 20, 0], "duration": 1,
          "loops": 2, "loopType": "Yoyo", "playOnStart": true}]}]})");
    GameObject* glow = root->Find("Glow");
    e.Step(1 / 60.);  // scene start: plays
    Run(0.5);
    // The first step may already have moved it: at 20 units a second one frame is 0.33, which the
    // tolerance of 0.5 takes in.
    EXPECT_NEAR(Y(glow), 10, 0.5);
    Run(1.5);
    EXPECT_EQ(glow->localPosition(), (Vec3{10, 0, 0}));
    EXPECT_FALSE(root->Find("Pulse")->GetComponent<TransformTween>()->IsPlaying());
}

TEST_F(TweenComponent, FieldTyposAreLoadErrorsNamingTheField) {
    LogCapture logs;
    // An unknown ease name, a number where 7 is no loop type, and an unknown property. Each gets
    // its own error, and the object still loads.
    GameObject* g = Load(R"({"name": "Bad", "components": [{"type": "TransformTween", "ease": "OutBak",
        "loopType": 7, "property": "Colour"}]})");
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(logs.Has("field \"ease\""));
    EXPECT_TRUE(logs.Has("field \"loopType\""));
    EXPECT_TRUE(logs.Has("field \"property\""));
    auto* tt = g->GetComponent<TransformTween>();
    EXPECT_EQ(tt->ease, Ease::Linear);  // defaults kept
    EXPECT_EQ(tt->property, TransformTween::Property::Scale);
}

TEST_F(TweenComponent, RemovingTheComponentStopsItsTween) {
    // Made in code with no target set, so it turns the object it sits on.
    auto* tt = A->AddComponent<TransformTween>();
    tt->property = TransformTween::Property::Rotation;
    tt->to = {0, 0, 90};
    tt->Play();
    Run(0.5);
    e.Destroy(tt);
    // The angle is read one frame after the removal, so any motion within that frame does not
    // count against it.
    e.Step(1 / 60.);
    float z = A->localEulerAngles.z;
    Run(1);
    EXPECT_EQ(A->localEulerAngles.z, z);
    EXPECT_FALSE(Tweens::IsTweening(A));
}

}  // namespace
}  // namespace dul::tween_test
