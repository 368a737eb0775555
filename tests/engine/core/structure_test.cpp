// Structural changes asked for while a frame walks the objects: never a use-after-free (this runs
// under ASan), and the game sees the change as it asked for it, or is told when it must wait.
#include <gtest/gtest.h>

#include "engine/core/registry.h"
#include "engine/input/event_system.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

std::vector<std::string> g_log;

// Does `action` to the object at `target` (a path from the scene root) from one of its hooks.
class Wrecker : public Component {
public:
    enum class When { Start, Update, Routine, DelayedCall, Tween, Click };
    enum class Action { DestroyImmediate, LoadSceneNow, SwitchOffSelf };
    When when = When::Update;
    Action action = Action::DestroyImmediate;
    std::string target;
    bool done = false;
    int afterwards = 0;  // written after the action returns: the wrecker's own memory must still be there

    void Start() override {
        if (when == When::Start) Act();
        if (when == When::Routine) StartCoroutine(Run());
        if (when == When::DelayedCall) Invoke("Act", 0);
        if (when == When::Tween) Tweens::DelayedCall(0, [this] { Act(); }, this);
        if (when == When::Click)
            if (auto* b = gameObject()->GetComponent<Button>()) b->onClick.AddListener([this] { Act(); });
    }
    void Update() override {
        g_log.push_back(gameObject()->name + ".Update");
        if (when == When::Update) Act();
    }
    void OnDestroy() override { g_log.push_back(gameObject()->name + ".OnDestroy"); }
    Routine Run() {
        co_await NextFrame();
        Act();
        co_await Wait(1);
        g_log.push_back(gameObject()->name + ".resumed after its own end");
    }
    void Act() {
        if (done) return;
        done = true;
        Engine& e = Engine::Current();
        if (action == Action::DestroyImmediate) e.DestroyImmediate(e.Find(target));
        if (action == Action::LoadSceneNow) e.LoadSceneNow("Playground");
        if (action == Action::SwitchOffSelf) gameObject()->SetActive(false);
        ++afterwards;
    }
};
DUL_REGISTER(Wrecker) { t.method("Act", &Wrecker::Act); }

// Root, with A (the wrecker), B after it in the update order, and C under B.
const char* kScene = R"({"objects": [
  {"name": "Root", "canvas": true, "children": [
    {"name": "A", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}, {"type": "Button"}, {"type": "Wrecker"}]},
    {"name": "B", "components": [{"type": "Wrecker"}], "children": [
      {"name": "C", "components": [{"type": "Wrecker"}]}]}]}]})";

class StructuralChange : public test::EngineTest {
protected:
    Wrecker* Load(Wrecker::When when, Wrecker::Action action, const std::string& target) {
        g_log.clear();
        LoadJson("S", kScene);
        auto* w = Find("A")->GetComponent<Wrecker>();
        w->when = when;
        w->action = action;
        w->target = target;
        return w;
    }
    // Steps until the wrecker has acted; its frame's log.
    std::vector<std::string> RunUntilDone(Wrecker* w, Ref<Wrecker> alive) {
        for (int i = 0; i < 5; ++i) {
            g_log.clear();
            if (w->when == Wrecker::When::Click && i == 1) {
                Down(ScreenOf("A"));
                Up(ScreenOf("A"));
            } else {
                Step();
            }
            if (!alive || w->done) break;
        }
        return g_log;
    }
    static bool Has(const std::vector<std::string>& log, const std::string& what) {
        return std::find(log.begin(), log.end(), what) != log.end();
    }
};

TEST_F(StructuralChange, DestroyImmediateDuringAFrameDestroysAtOnceAndFreesAfterTheWalk) {
    using W = Wrecker::When;
    struct Case {
        W when;
        std::string target;
    };
    const Case cases[] = {
        {W::Start, "Root/B"},      {W::Update, "Root/B"},       {W::Update, "Root/A"},
        {W::Update, "Root"},       {W::Routine, "Root/A"},      {W::DelayedCall, "Root/A"},
        {W::Tween, "Root/B"},      {W::Click, "Root/A"},        {W::Update, "Root/B/C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + " from hook " + std::to_string(int(c.when)));
        Wrecker* w = Load(c.when, Wrecker::Action::DestroyImmediate, c.target);
        Ref<Wrecker> wr(w);
        Ref<GameObject> gone(Find(c.target));
        ASSERT_TRUE(gone);
        auto log = RunUntilDone(w, wr);
        EXPECT_FALSE(gone) << "the object is gone as soon as DestroyImmediate returns";
        EXPECT_EQ(Find(c.target), nullptr);
        // Whatever was destroyed updates no more in that frame, and says OnDestroy once.
        std::string name = c.target.substr(c.target.rfind('/') + 1);
        if (name != "A" && name != "Root") {
            auto at = std::find(log.begin(), log.end(), name + ".OnDestroy");
            EXPECT_NE(at, log.end());
            EXPECT_EQ(std::count(log.begin(), log.end(), name + ".OnDestroy"), 1);
            EXPECT_EQ(std::find(at, log.end(), name + ".Update"), log.end());
        }
        if (wr) {
            EXPECT_EQ(w->afterwards, 1);
        }
        RunFor(1.5);  // a routine whose object went never resumes
        EXPECT_FALSE(Has(g_log, "A.resumed after its own end"));
    }
}

TEST_F(StructuralChange, LoadSceneNowDuringAFrameOpensTheSceneAtItsEnd) {
    using W = Wrecker::When;
    for (W when : {Wrecker::When::Update, Wrecker::When::Routine, Wrecker::When::Click}) {
        SCOPED_TRACE(int(when));
        Wrecker* w = Load(when, Wrecker::Action::LoadSceneNow, "");
        trace->Clear();
        auto log = RunUntilDone(w, Ref<Wrecker>(w));
        // The frame that asked ran to its end on the old scene, then the new one opened.
        EXPECT_TRUE(Has(log, "B.Update") || when != Wrecker::When::Update);
        EXPECT_EQ(E().ActiveSceneName(), "Playground");
        EXPECT_EQ(Find("A"), nullptr);
        EXPECT_TRUE(trace->Has("log", "LoadSceneNow(\"Playground\") during a frame"));
        EXPECT_TRUE(trace->Has("scene", "Playground"));
    }
}

TEST_F(StructuralChange, ARoutineThatSwitchesOffItsOwnObjectEndsAtItsNextWait) {
    Wrecker* w = Load(Wrecker::When::Routine, Wrecker::Action::SwitchOffSelf, "");
    RunUntilDone(w, Ref<Wrecker>(w));
    EXPECT_EQ(w->afterwards, 1);
    EXPECT_FALSE(Find("A"));
    Find("Root")->Find("A")->SetActive(true);  // switched on again: the stopped routine stays stopped
    RunFor(1.5);
    EXPECT_FALSE(Has(g_log, "A.resumed after its own end"));
}

}  // namespace
}  // namespace dul
