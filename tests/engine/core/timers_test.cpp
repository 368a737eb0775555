// Delayed calls and routines changed from inside one another: cancelled, stopped, asked for again
// (in the slot just freed), all within one long frame that crosses their moments.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/registry.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

std::vector<std::string> g_log;
// Engine time when the current case was set up. Log subtracts it, so the moments in the expected
// lists count from 0 in each case.
double g_t0 = 0;

// Logs "<object>.<what>@<moment>" for its calls and routines, then runs `hook` with what it was.
class Caller : public Component {
public:
    std::function<void(Caller*, const std::string&)> hook;
    void Log(const std::string& what) {
        // LogicalTime gives the moment the call was due, not the end of the frame that ran it: a
        // call asked for after 0.2 logs "@0.20" although the frame is half a second long.
        g_log.push_back(Format("%s.%s@%.2f", gameObject()->name.c_str(), what.c_str(),
                               Engine::Current().LogicalTime() - g_t0));
        // The entry is written before the hook runs, so whatever the hook sets off is logged after
        // its cause.
        if (hook) hook(this, what);
    }
    void Ping() { Log("Ping"); }
    void Pong() { Log("Pong"); }
    // The tag is taken by value so that the coroutine keeps its own copy across the wait; a
    // reference would outlive the temporary string made for the call.
    Routine After(double seconds, std::string tag) {
        co_await Wait(seconds);
        Log(tag);
    }
    // Never returns by itself. A wait asked for at the end of a frame has to mean the end of the
    // next one, or this loop would spin inside a single frame.
    Routine EachEndOfFrame() {
        while (true) {
            co_await EndOfFrame();
            Log("end");
        }
    }
};
DUL_REGISTER(Caller) { t.method("Ping", &Caller::Ping).method("Pong", &Caller::Pong); }

struct Case {
    const char* what;
    std::function<void(Caller* a, Caller* b)> setup;
    std::vector<std::string> want;
};

class Timers : public test::EngineTest {
protected:
    // Each case on two fresh objects, over two frames of half a second ("--" between them).
    void Run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            GameObject* ga = E().CreateObject("A");
            GameObject* gb = E().CreateObject("B");
            auto* a = ga->AddComponent<Caller>();
            auto* b = gb->AddComponent<Caller>();
            // Takes the new components through their first frame before the clock is read and the
            // log emptied, so that frame adds nothing to the result.
            Step();
            g_log.clear();
            g_t0 = E().time().time;
            // Runs between frames, so the delays asked for here count from g_t0.
            c.setup(a, b);
            E().Step(0.5);
            g_log.push_back("--");
            E().Step(0.5);
            // EXPECT rather than ASSERT: after a mismatch the two objects must still be destroyed,
            // or their pending calls would log into the next case.
            EXPECT_EQ(g_log, c.want);
            E().DestroyImmediate(ga);
            E().DestroyImmediate(gb);
        }
    }
};

TEST_F(Timers, DelayedCallsChangedFromInsideCalls) {
    Run({
        {"due at the same moment: in the order asked for, across components",
         [](Caller* a, Caller* b) {
             // B asks first although A was created first, so the tie at 0.30 shows that the order
             // of asking decides.
             b->Invoke("Ping", 0.3f);
             a->Invoke("Ping", 0.3f);
             a->Invoke("Pong", 0.2f);
         },
         {"A.Pong@0.20", "B.Ping@0.30", "A.Ping@0.30", "--"}},
        {"a call cancels another due at the same moment",
         [](Caller* a, Caller* b) {
             // B's call is already due when A's runs, so it has to be checked again just before
             // its turn.
             a->hook = [b](Caller*, const std::string&) { b->CancelInvoke("Ping"); };
             a->Invoke("Ping", 0.2f);
             b->Invoke("Ping", 0.2f);
         },
         {"A.Ping@0.20", "--"}},
        {"a repeating call cancels itself in a frame that crosses more repeats",
         [](Caller* a, Caller*) {
             // The first frame also crosses the repeats at 0.2, 0.3 and 0.4; none may run after
             // the cancel at 0.1.
             a->hook = [](Caller* self, const std::string&) { self->CancelInvoke(); };
             a->InvokeRepeating("Ping", 0.1f, 0.1f);
         },
         {"A.Ping@0.10", "--"}},
        {"a call asked for inside a call, due at once: at the caller's moment, after what was due then",
         [](Caller* a, Caller* b) {
             a->hook = [](Caller* self, const std::string& what) {
                 // The hook also runs for Pong. Without the name check each Pong would ask for
                 // another at the same moment, without end.
                 if (what == "Ping") self->Invoke("Pong", 0);
             };
             a->Invoke("Ping", 0.1f);
             b->Invoke("Ping", 0.1f);
             b->Invoke("Pong", 0.2f);
         },
         {"A.Ping@0.10", "B.Ping@0.10", "A.Pong@0.10", "B.Pong@0.20", "--"}},
        {"a cancelled call's place, taken by a later one, does not run at the old moment",
         [](Caller* a, Caller* b) {
             // Two places are freed and taken again. Had the old moment 0.1 stayed tied to its
             // place, a call would show up at 0.10; instead the first is at 0.40, and 0.70 falls
             // in the second frame.
             a->Invoke("Ping", 0.1f);
             a->CancelInvoke("Ping");
             b->Invoke("Pong", 0.4f);
             a->InvokeRepeating("Ping", 0.1f, 0.1f);
             a->CancelInvoke();
             a->Invoke("Pong", 0.7f);
         },
         {"B.Pong@0.40", "--", "A.Pong@0.70"}},
        {"cancelling one name keeps the others, wherever they were asked for",
         [](Caller* a, Caller*) {
             a->Invoke("Pong", 0.1f);
             a->Invoke("Ping", 0.2f);
             a->Invoke("Pong", 0.3f);
             a->Invoke("Ping", 0.4f);
             // Has to drop both Pings, at 0.2 and 0.4, from between the Pongs at 0.1 and 0.3.
             a->CancelInvoke("Ping");
             EXPECT_FALSE(a->IsInvoking("Ping"));
             EXPECT_TRUE(a->IsInvoking("Pong"));
         },
         {"A.Pong@0.10", "A.Pong@0.30", "--"}},
    });
}

TEST_F(Timers, RoutinesChangedFromInsideRoutines) {
    Run({
        {"due at the same moment: in the order started, whatever place a newer one took",
         [](Caller* a, Caller* b) {
             a->StartCoroutine(a->After(0.2, "x"));
             b->StartCoroutine(b->After(0.2, "y"));
             // Frees x's place before z starts. Although z may sit where x was, y started earlier
             // and so resumes first.
             a->StopAllCoroutines();
             a->StartCoroutine(a->After(0.2, "z"));
         },
         {"B.y@0.20", "A.z@0.20", "--"}},
        {"a routine stops another due at the same moment",
         [](Caller* a, Caller* b) {
             a->hook = [b](Caller*, const std::string&) { b->StopAllCoroutines(); };
             a->StartCoroutine(a->After(0.2, "x"));
             b->StartCoroutine(b->After(0.2, "y"));
         },
         {"A.x@0.20", "--"}},
        {"a stopped routine's wait does not wake the one started in its place",
         [](Caller* a, Caller*) {
             // If x's wait could still wake its place, z would log at 0.10 instead of 0.70.
             a->StartCoroutine(a->After(0.1, "x"));
             a->StopAllCoroutines();
             a->StartCoroutine(a->After(0.7, "z"));
         },
         {"--", "A.z@0.70"}},
        {"a routine started inside another, its wait over within the frame: resumed in it, at its moment",
         [](Caller* a, Caller* b) {
             a->hook = [](Caller* self, const std::string& what) {
                 // The new wait counts from x's moment: 0.10 + 0.05 = 0.15, ahead of y at 0.30.
                 // Counted from the end of the frame it would slip into the second one.
                 if (what == "x") self->StartCoroutine(self->After(0.05, "w"));
             };
             a->StartCoroutine(a->After(0.1, "x"));
             b->StartCoroutine(b->After(0.3, "y"));
         },
         {"A.x@0.10", "A.w@0.15", "B.y@0.30", "--"}},
        {"a routine stops itself and starts another, which keeps going",
         [](Caller* a, Caller*) {
             a->hook = [](Caller* self, const std::string& what) {
                 if (what != "x") return;
                 // Called from inside x while x is still running, so the stop must let x return
                 // from Log, and must not reach the routine started on the next line.
                 self->StopAllCoroutines();
                 self->StartCoroutine(self->After(0.1, "z"));
             };
             a->StartCoroutine(a->After(0.1, "x"));
         },
         {"A.x@0.10", "A.z@0.20", "--"}},
        {"waiting for the end of the frame again from there: once a frame",
         [](Caller* a, Caller*) { a->StartCoroutine(a->EachEndOfFrame()); },
         {"A.end@0.50", "--", "A.end@1.00"}},
    });
}

}  // namespace
}  // namespace dul
