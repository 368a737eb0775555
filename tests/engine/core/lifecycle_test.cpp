/*
 * Checks when the engine runs component callbacks, deferred destruction, scene changes, delayed
 * calls, waiting routines and services. A recording component appends a line to one shared list
 * for each call, and tests step the engine and compare the list, often clearing it first so that
 * only the part under test remains. Destruction and scene loads are requested at one moment and
 * take effect during a later step, so the checks before and after a step differ on purpose. The
 * service tests at the end build their own engines, because they look at what happens when an
 * engine ends.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/registry.h"
#include "engine/tween/tween.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// One list for all probes, so the order of calls across different objects can be compared as a
// single sequence.
std::vector<std::string> g_events;

// Records its lifecycle calls as "<object>.<call>".
class Probe : public Component {
public:
    // Reads the name at the moment of the call, so the object must still be reachable from its
    // component even inside OnDisable and OnDestroy.
    std::string label() const { return gameObject()->name; }
    void Awake() override { g_events.push_back(label() + ".Awake"); }
    void OnEnable() override { g_events.push_back(label() + ".OnEnable"); }
    void Start() override { g_events.push_back(label() + ".Start"); }
    void Update() override {
        if (logUpdates) g_events.push_back(label() + ".Update");
        // The request comes after the update is recorded and does not end the object at once, so
        // the rest of the frame still sees it.
        if (destroySelfInUpdate) Engine::Current().Destroy(gameObject());
    }
    void OnDisable() override { g_events.push_back(label() + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(label() + ".OnDestroy"); }
    void Ping() { g_events.push_back(label() + ".Ping"); }
    void Say(std::string s) { g_events.push_back(label() + ".Say " + s); }
    void Tick() { g_events.push_back(label() + Format(".Tick@%.3f", Time::time())); }
    // Records the engine's logical time, which during a delayed call is the moment the call was
    // due, even when one long frame covers it.
    void Stamp() { g_events.push_back(Format("%.4f", Engine::Current().LogicalTime())); }
    bool logUpdates = false;
    // Not registered below, so it is set from code, unlike logUpdates, which scene text can switch
    // on.
    bool destroySelfInUpdate = false;
};
DUL_REGISTER(Probe) {
    t.field("logUpdates", &Probe::logUpdates)
        .method("Ping", &Probe::Ping)
        .method("Say", &Probe::Say)
        .method("Tick", &Probe::Tick)
        .method("Stamp", &Probe::Stamp);
}

class Lifecycle : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        g_events.clear();
    }
    // Gives the position of the first match, or the largest size_t when there is none. A missing
    // entry on the left of EXPECT_LT therefore fails the check, but one on the right passes it.
    static size_t IndexOf(const std::string& e) {
        auto it = std::find(g_events.begin(), g_events.end(), e);
        return it == g_events.end() ? size_t(-1) : size_t(it - g_events.begin());
    }
};

const char* kTwoObjects = R"({"objects": [
  {"name": "A", "components": [{"type": "Probe", "logUpdates": true}],
   "children": [{"name": "B", "components": [{"type": "Probe", "logUpdates": true}]}]}
]})";

TEST_F(Lifecycle, CreationOfAllBeforeAnySceneStartAndStartBeforeFirstFrame) {
    LoadJson("T", kTwoObjects);
    // Loading makes two passes: every Awake comes first, parent before child, and then every
    // OnEnable. Start waits for the first step.
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.Awake", "B.Awake", "A.OnEnable", "B.OnEnable"}));
    Step();
    // Skips the four entries recorded during loading, leaving just those of the first frame.
    std::vector<std::string> frame1(g_events.begin() + 4, g_events.end());
    EXPECT_EQ(frame1, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update"}));
}

TEST_F(Lifecycle, DestroyDuringAFrameIsDeferredAndTakesTheChildren) {
    LoadJson("T", kTwoObjects);
    Step();
    GameObject* a = Find("A");
    // After the step the raw pointer no longer points to a live object, so the later checks go
    // through handles, which turn null by themselves.
    Ref<GameObject> ra(a), rb(Find("B"));
    g_events.clear();
    a->GetComponent<Probe>()->destroySelfInUpdate = true;
    Step();
    // A still finishes its frame, B still updates, then both go, children first.
    EXPECT_LT(IndexOf("B.Update"), IndexOf("B.OnDestroy"));
    EXPECT_LT(IndexOf("B.OnDestroy"), IndexOf("A.OnDestroy"));
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rb);
    EXPECT_EQ(Find("B"), nullptr);
}

TEST_F(Lifecycle, InactiveObjectsWakeWhenActivated) {
    LoadJson("T", R"({"objects": [{"name": "A", "active": false, "components": [{"type": "Probe"}]}]})");
    Step();
    // An object that is loaded inactive gets no callback at all, not even Awake, until it is
    // activated.
    EXPECT_TRUE(g_events.empty());
    FindAny("A")->SetActive(true);
    Step();
    EXPECT_EQ(g_events, (std::vector<std::string>{"A.Awake", "A.OnEnable", "A.Start"}));
    FindAny("A")->SetActive(false);
    // There is no step in between: OnDisable runs inside SetActive itself.
    EXPECT_EQ(g_events.back(), "A.OnDisable");
}

TEST_F(Lifecycle, SceneLoadRequestedTwiceInOneFrameOpensTheLastOnce) {
    LoadJson("T", kTwoObjects);
    Step();
    trace->Clear();
    nlohmann::json s1 = nlohmann::json::parse(R"({"objects": [{"name": "One"}]})");
    nlohmann::json s2 = nlohmann::json::parse(R"({"objects": [{"name": "Two"}]})");
    E().LoadSceneJson("S1", s1);
    E().LoadSceneJson("S2", s2);
    EXPECT_NE(Find("A"), nullptr);  // nothing happens before the end of the frame
    Step();
    // The second request replaces the first, so S1 is never opened and the trace holds one scene
    // entry.
    EXPECT_EQ(trace->Details("scene"), (std::vector<std::string>{"S2"}));
    EXPECT_EQ(Find("A"), nullptr);
    EXPECT_EQ(Find("One"), nullptr);
    EXPECT_NE(Find("Two"), nullptr);
    EXPECT_EQ(E().ActiveSceneName(), "S2");
}

TEST_F(Lifecycle, SurviveLoadObjectKeepsItsChildren) {
    LoadJson("T", kTwoObjects);
    Step();
    GameObject* a = Find("A");
    // Only the parent is marked. The child has to survive because it belongs to that parent.
    E().DontDestroyOnLoad(a);
    E().LoadSceneJson("S", nlohmann::json::parse(R"({"objects": [{"name": "C"}]})"));
    g_events.clear();
    Step();
    EXPECT_EQ(Find("A"), a);
    EXPECT_NE(Find("B"), nullptr);
    EXPECT_EQ(Find("B")->parent(), a);
    EXPECT_EQ(IndexOf("A.OnDestroy"), size_t(-1));
}

TEST_F(Lifecycle, UnknownSceneIsLoggedAndTheGameStays) {
    LoadJson("T", kTwoObjects);
    Step();
    E().LoadScene("NoSuchScene");
    Step();
    // The failed request costs one log line, and the old scene and its name stay as they were.
    EXPECT_NE(Find("A"), nullptr);
    EXPECT_EQ(E().ActiveSceneName(), "T");
    ASSERT_EQ(test::LogLines(*trace).size(), 1u);
    EXPECT_NE(test::LogLines(*trace)[0].find("NoSuchScene"), std::string::npos);
}

TEST_F(Lifecycle, HandlesToDestroyedTargetsAreNull) {
    GameObject* g = E().CreateObject("X");
    Probe* p = g->AddComponent<Probe>();
    Ref<GameObject> rg(g);
    Ref<Probe> rp(p);
    E().Destroy(g);
    EXPECT_TRUE(rg);  // deferred
    Step();
    EXPECT_FALSE(rg);
    EXPECT_FALSE(rp);
    // A new object reusing the slot does not revive the old handle.
    GameObject* h = E().CreateObject("Y");
    EXPECT_FALSE(rg);
    EXPECT_TRUE(Ref<GameObject>(h));
}

// ---- messages and delayed calls

TEST_F(Lifecycle, SendMessageCallsTheComponentThatHasTheOperation) {
    GameObject* g = E().CreateObject("M");
    g->AddComponent<Probe>();
    // The result tells whether some component on the object had the named operation. The text
    // value is passed on as Say's argument.
    EXPECT_TRUE(SendMessage(g, "Say", Value("hi")));
    EXPECT_FALSE(SendMessage(g, "NoSuchOperation"));
    EXPECT_EQ(g_events.back(), "M.Say hi");
}

TEST_F(Lifecycle, CancelInvokeOfAPendingNameStopsOnlyThatName) {
    GameObject* g = E().CreateObject("I");
    Probe* p = g->AddComponent<Probe>();
    // Lets the first frame's callbacks happen before the list is cleared, so that only delayed
    // calls are counted afterwards.
    Step();
    g_events.clear();
    p->Invoke("Ping", 0.5f);
    // Due at the same moment as Ping, so a cancel that went by time instead of by name would stop
    // this one too.
    p->Invoke("Tick", 0.5f);
    EXPECT_TRUE(p->IsInvoking("Ping"));
    p->CancelInvoke("Ping");
    EXPECT_FALSE(p->IsInvoking("Ping"));
    RunFor(1.0);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_EQ(g_events[0].substr(0, 6), "I.Tick");
}

TEST_F(Lifecycle, RepeatingCallsCrossedByOneLongFrameRunEachOnceInOrder) {
    GameObject* g = E().CreateObject("R");
    Probe* p = g->AddComponent<Probe>();
    Step();
    g_events.clear();
    p->InvokeRepeating("Tick", 0.25f, 0.5f);
    E().Step(1.3);  // crosses 0.25, 0.75, 1.25
    EXPECT_EQ(g_events.size(), 3u);
    p->CancelInvoke();
    // Without the cancel, this frame would cross 1.75, 2.25, 2.75 and 3.25 and add four more
    // calls.
    E().Step(2.0);
    EXPECT_EQ(g_events.size(), 3u);
}

TEST_F(Lifecycle, DelayedCallOfADestroyedComponentDoesNothing) {
    GameObject* g = E().CreateObject("D");
    Probe* p = g->AddComponent<Probe>();
    p->Invoke("Ping", 0.1f);
    E().Destroy(g);
    g_events.clear();
    RunFor(0.5);
    // Counts the one entry instead of asking for an empty list, because destroying the object
    // records callbacks of its own.
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "D.Ping"), 0);
}

TEST_F(Lifecycle, TimeScaleZeroStopsTheGameClockForDelayedCalls) {
    GameObject* g = E().CreateObject("Z");
    Probe* p = g->AddComponent<Probe>();
    Step();
    g_events.clear();
    p->Invoke("Ping", 0.2f);
    Time::SetTimeScale(0);
    // A full second passes with the game clock stopped, so the call due after 0.2 must still be
    // pending. At normal speed the next 0.25 is enough to reach it.
    RunFor(1.0);
    EXPECT_TRUE(g_events.empty());
    Time::SetTimeScale(1);
    RunFor(0.25);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Z.Ping"}));
}

TEST_F(Lifecycle, TimersStartedInsideOtherTimersCountFromTheirMoment) {
    GameObject* g = E().CreateObject("L");
    Probe* p = g->AddComponent<Probe>();
    Step();
    g_events.clear();
    double t0 = E().time().time;
    // The delayed function holds a handle and looks the component up again when it runs, so it
    // does nothing if the component is gone by then.
    Ref<Probe> rp(p);
    // A tween's delayed call at 0.1 asks for a call 0.2 later: due at 0.3, not at the frame's end.
    Tweens::DelayedCall(0.1f, [rp] {
        if (Probe* q = rp.get()) q->Invoke("Stamp", 0.2f);
    });
    E().Step(1.0);
    // Gives a call that was started inside the long frame one more short frame to run in. The
    // recorded moment must still be 0.1 + 0.2 = 0.3 after the start.
    E().Step(0.01);
    ASSERT_EQ(g_events.size(), 1u);
    EXPECT_NEAR(std::stod(g_events[0]) - t0, 0.3, 1e-3);
}

// ---- waiting routines

class RoutineUser : public Component {
public:
    // Kept inside the component, so a routine that resumed after its component was destroyed would
    // write to freed memory.
    std::vector<double> stamps;
    Routine Chain() {
        co_await Wait(0.14);
        stamps.push_back(Engine::Current().time().time);
        co_await Wait(0.93);
        stamps.push_back(Engine::Current().time().time);
        co_await Wait(1.06);
        stamps.push_back(Engine::Current().time().time);
    }
    Routine Frames() {
        co_await EndOfFrame();
        // A marker instead of a time: it shows only that the end of the frame was reached.
        stamps.push_back(-1);
        co_await NextFrame();
        stamps.push_back(double(Engine::Current().time().frameCount));
    }
};
DUL_REGISTER(RoutineUser) {}

TEST_F(Lifecycle, ChainedWaitsLandWithinOneFrameOfTheirExactTimes) {
    GameObject* g = E().CreateObject("W");
    auto* r = g->AddComponent<RoutineUser>();
    double t0 = E().time().time;
    r->StartCoroutine(r->Chain());
    RunFor(3.0);
    ASSERT_EQ(r->stamps.size(), 3u);
    // These are the running sums of the waits: 0.14, then 0.14 + 0.93 = 1.07, then 1.07 + 1.06 =
    // 2.13. Each wait has to count from the moment the last one was due. Counting from the frame
    // that noticed it would add up the delays and could break the limit of one frame.
    double want[3] = {0.14, 1.07, 2.13};
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(r->stamps[i] - t0, want[i] - 1e-9);
        EXPECT_LT(r->stamps[i] - t0, want[i] + dt + 1e-9);
    }
}

TEST_F(Lifecycle, RoutinesDieWithTheirComponent) {
    GameObject* g = E().CreateObject("W");
    auto* r = g->AddComponent<RoutineUser>();
    r->StartCoroutine(r->Chain());
    // By now the first wait is over and the routine is suspended in the second, which would end at
    // 1.07.
    RunFor(0.5);
    E().Destroy(g);
    RunFor(3.0);  // must not resume into a destroyed component (ASan would say so)
    SUCCEED();
}

TEST_F(Lifecycle, EndOfFrameAndNextFrameWaits) {
    GameObject* g = E().CreateObject("W");
    auto* r = g->AddComponent<RoutineUser>();
    long long f0 = E().time().frameCount;
    r->StartCoroutine(r->Frames());
    EXPECT_TRUE(r->stamps.empty());
    Step();
    ASSERT_EQ(r->stamps.size(), 1u);
    Step();
    Step();
    ASSERT_EQ(r->stamps.size(), 2u);
    // The first step finishes the wait for the end of frame f0 + 1, and the second resumes the
    // routine in frame f0 + 2. The third step adds no stamp.
    EXPECT_EQ(r->stamps[1], double(f0 + 2));
}

// Services go newest first, once the objects are gone: an object's OnDestroy and a service made
// later may both still use the ones made before them.
TEST(EngineServices, GoNewestFirstAfterTheObjects) {
    // Static because the member functions of a local class cannot use automatic variables of the
    // function around it. It is cleared in case the test is run repeatedly in one process.
    static std::vector<std::string> order;
    order.clear();
    struct Clock {
        explicit Clock(Engine&) {}
        ~Clock() { order.push_back("Clock"); }
        int ticks = 0;
    };
    struct Alarm {
        // Asking for the clock in the constructor finishes the clock before the alarm, so the
        // reference stays valid as long as services are destroyed in reverse order.
        explicit Alarm(Engine& e) : clock(e.Service<Clock>()) {}
        ~Alarm() { order.push_back(Format("Alarm (clock at %d)", clock.ticks)); }
        Clock& clock;
    };
    struct User : Component {
        void OnDestroy() override {
            // The 7 shows up in the alarm's last message only if this callback ran earlier and the
            // clock was still alive when the alarm was destroyed.
            Engine::Current().Service<Clock>().ticks = 7;
            order.push_back("User.OnDestroy");
        }
    };
    {
        Engine e;
        e.CreateObject("U")->AddComponent<User>();
        e.Service<Alarm>();  // makes the clock it needs first
        EXPECT_EQ(&e.Service<Alarm>().clock, e.FindService<Clock>());
        EXPECT_EQ(e.FindService<User>(), nullptr);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"User.OnDestroy", "Alarm (clock at 7)", "Clock"}));
}

// Whatever a run set (settings, the asset folder, resources and scene files read, lines said
// once) is gone for the next engine.
TEST(EngineServices, EachRunStartsFromAFreshWorld) {
    test::TempDir other;
    int said = 0;
    // Counts only log entries whose text is exactly "once". The sink refers to a local counter, so
    // it is removed before the test returns.
    int sink = AddTraceSink([&](const std::string& kind, const std::string& d) { said += kind == "log" && d == "once"; });
    SetLogQuiet(true);
    const std::string root = Resources::AssetRoot();
    for (int run = 0; run < 2; ++run) {
        Engine e;
        // The checks at the top of the loop matter in the second run, after the first has changed
        // the setting, the asset root and the loaded sprites.
        EXPECT_EQ(Settings::GetString("extra", "none"), "none");
        EXPECT_EQ(Resources::AssetRoot(), root);
        // In the second run Dot.svg is still on disk in the other folder, so false here means that
        // both the root and anything remembered about the sprite were reset.
        EXPECT_FALSE(Resources::SpriteExists("Probe/Dot"));
        LogOnce(LogLevel::Warning, "world-test", "once");
        Settings::Override("extra", "\"set by run\"");
        Resources::SetAssetRoot(other.path());
        std::filesystem::create_directories(other.path() + "/Resources/Probe");
        std::ofstream(other.path() + "/Resources/Probe/Dot.svg") << R"(<svg width="4" height="4"/>)";
        EXPECT_EQ(Resources::LoadSprite("Probe/Dot")->size, (Vec2{4, 4}));
    }
    // One line for each engine: the memory of what has been said once does not carry over to the
    // next.
    EXPECT_EQ(said, 2);
    RemoveTraceSink(sink);
    SetLogQuiet(false);
}

}  // namespace
}  // namespace dul
