// How the engine's per-frame work grows with the number of things: ns per item at n = 10, 100,
// 1,000 and 10,000 for trigger contacts, waiting routines, delayed calls, destroying objects and
// finding one by name. Each prints its reference from the same run:
//   contacts  the all-pairs test of the very same shapes (what the step did before its broad
//             phase); aim: 1,000 colliders under 1 ms a step.
//   destroy   ns per object should not grow with n (linear); aim: 10,000 in a frame linear.
//   find      the first object of n against the last one: a Find that stops at its match costs
//             the same whatever comes after it.
//   routines, delayed calls  ns per item should stay flat as n grows: a frame in which each one
//             runs, one in which each one is stopped (cancelled) and started (asked for) again,
//             and routines that go through every kind of wait.
//   order     a frame in which an object joins, one goes and one moves to another parent, against
//             the same frame with no change (the reference): the update order is kept, not rebuilt.
#include <benchmark/benchmark.h>

#include <random>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"

namespace {
using namespace dul;

class Ticker : public Component {
public:
    int ticks = 0;
    void Tick() { ++ticks; }
    Routine Loop() {
        while (true) {
            co_await Wait(0.01);
            ++ticks;
        }
    }
    Routine EveryWait() {
        while (true) {
            co_await Wait(0.01);
            co_await NextFrame();
            co_await EndOfFrame();
            co_await WaitRealtime(0.01);
            ++ticks;
        }
    }
    Routine Once() {
        co_await Wait(10);
        ++ticks;
    }
};

class Updater : public Component {
public:
    int updates = 0;
    void Update() override { ++updates; }
};
DUL_REGISTER(Ticker) { t.method("Tick", &Ticker::Tick); }

void PerItem(benchmark::State& st, int n) {
    st.counters["ns_per_item"] =
        benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    st.counters["n"] = n;
}

// n trigger boxes scattered over a 3000 × 3000 area (about as crowded as a station's items at
// 1,000), half of them on bodies.
struct Colliders {
    Engine e;
    std::vector<BoxCollider2D*> boxes;
    explicit Colliders(int n) {
        SetLogQuiet(true);
        Physics2D::Install(e);
        std::mt19937 rng(3);
        std::uniform_real_distribution<float> at(-1500, 1500);
        for (int i = 0; i < n; ++i) {
            GameObject* g = e.CreateObject("C" + std::to_string(i));
            g->SetLocalPosition({at(rng), at(rng), 0});
            auto* b = g->AddComponent<BoxCollider2D>();
            b->size = {60, 60};
            if (i % 2) g->AddComponent<Rigidbody2D>();
            boxes.push_back(b);
        }
        e.Step(1.0 / 60);
    }
};

void BM_ContactStep(benchmark::State& st) {
    int n = int(st.range(0));
    Colliders c(n);
    Physics2D* w = Physics2D::Of(c.e);
    for (auto _ : st) w->Step();
    PerItem(st, n);
    st.counters["contacts"] = double(w->ContactCount());
}
BENCHMARK(BM_ContactStep)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

void BM_ContactAllPairsReference(benchmark::State& st) {
    int n = int(st.range(0));
    Colliders c(n);
    for (auto _ : st) {
        int touching = 0;
        for (size_t i = 0; i < c.boxes.size(); ++i)
            for (size_t j = i + 1; j < c.boxes.size(); ++j) touching += Overlaps(*c.boxes[i], *c.boxes[j]);
        benchmark::DoNotOptimize(touching);
    }
    PerItem(st, n);
}
BENCHMARK(BM_ContactAllPairsReference)->RangeMultiplier(10)->Range(10, 1000)->Unit(benchmark::kMicrosecond);

struct Tickers {
    Engine e;
    explicit Tickers(int n, bool routines) {
        SetLogQuiet(true);
        for (int i = 0; i < n; ++i) {
            auto* t = e.CreateObject("T" + std::to_string(i))->AddComponent<Ticker>();
            if (routines) t->StartCoroutine(t->Loop());
            else t->InvokeRepeating("Tick", 0.01f, 0.01f);
        }
        e.Step(1.0 / 60);
    }
};

void BM_Routines(benchmark::State& st) {
    int n = int(st.range(0));
    Tickers t(n, true);
    for (auto _ : st) t.e.Step(1.0 / 60);
    PerItem(st, n);
    st.SetLabel("a frame in which every routine resumes once");
}
BENCHMARK(BM_Routines)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

void BM_DelayedCalls(benchmark::State& st) {
    int n = int(st.range(0));
    Tickers t(n, false);
    for (auto _ : st) t.e.Step(1.0 / 60);
    PerItem(st, n);
    st.SetLabel("a frame in which every repeating call runs once");
}
BENCHMARK(BM_DelayedCalls)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

struct Owners {
    Engine e;
    std::vector<Ticker*> t;
    explicit Owners(int n) {
        SetLogQuiet(true);
        for (int i = 0; i < n; ++i) t.push_back(e.CreateObject("T" + std::to_string(i))->AddComponent<Ticker>());
        e.Step(1.0 / 60);
    }
};

void BM_RoutinesRestarted(benchmark::State& st) {
    int n = int(st.range(0));
    Owners o(n);
    for (auto* t : o.t) t->StartCoroutine(t->Once());
    for (auto _ : st) {
        for (auto* t : o.t) {
            t->StopAllCoroutines();
            t->StartCoroutine(t->Once());
        }
        o.e.Step(1.0 / 60);
    }
    PerItem(st, n);
    st.SetLabel("each owner stops its routine and starts another, with the frame");
}
BENCHMARK(BM_RoutinesRestarted)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

void BM_DelayedCallsCancelled(benchmark::State& st) {
    int n = int(st.range(0));
    Owners o(n);
    for (auto* t : o.t) t->Invoke("Tick", 10);
    for (auto _ : st) {
        for (auto* t : o.t) {
            t->CancelInvoke("Tick");
            t->Invoke("Tick", 10);
        }
        o.e.Step(1.0 / 60);
    }
    PerItem(st, n);
    st.SetLabel("each owner cancels its call and asks for another, with the frame");
}
BENCHMARK(BM_DelayedCallsCancelled)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

void BM_RoutinesEveryWait(benchmark::State& st) {
    int n = int(st.range(0));
    Owners o(n);
    for (auto* t : o.t) t->StartCoroutine(t->EveryWait());
    for (auto _ : st) o.e.Step(1.0 / 60);
    PerItem(st, n);
    st.SetLabel("routines going through timed, next-frame, end-of-frame and real-time waits");
}
BENCHMARK(BM_RoutinesEveryWait)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

// n updating objects in groups of 10 under 10-child parents, each frame one object joins a group,
// one goes and one moves to another group.
void Order(benchmark::State& st, bool change) {
    int n = int(st.range(0));
    SetLogQuiet(true);
    Engine e;
    std::vector<GameObject*> groups, members;
    for (int i = 0; i < n; ++i) {
        if (i % 10 == 0) groups.push_back(e.CreateObject("G" + std::to_string(i)));
        GameObject* g = e.CreateObject("M" + std::to_string(i), groups.back());
        g->AddComponent<Updater>();
        members.push_back(g);
    }
    e.Step(1.0 / 60);
    std::mt19937 rng(5);
    for (auto _ : st) {
        if (change) {
            GameObject* g = e.CreateObject("New", groups[rng() % groups.size()]);
            g->AddComponent<Updater>();
            size_t gone = rng() % members.size();
            e.Destroy(members[gone]);
            members[gone] = g;
            members[rng() % members.size()]->SetParent(groups[rng() % groups.size()]);
        }
        e.Step(1.0 / 60);
    }
    PerItem(st, n);
}
void BM_OrderUnderChange(benchmark::State& st) { Order(st, true); }
void BM_OrderSteadyReference(benchmark::State& st) { Order(st, false); }
BENCHMARK(BM_OrderUnderChange)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OrderSteadyReference)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

void BM_DestroyInOneFrame(benchmark::State& st) {
    int n = int(st.range(0));
    SetLogQuiet(true);
    Engine e;
    for (int i = 0; i < 200; ++i) e.CreateObject("Keep" + std::to_string(i))->AddComponent<Ticker>();
    std::vector<GameObject*> objs;
    for (auto _ : st) {
        st.PauseTiming();
        objs.clear();
        for (int i = 0; i < n; ++i) {
            GameObject* g = e.CreateObject("D" + std::to_string(i));
            g->AddComponent<Ticker>();
            objs.push_back(g);
        }
        e.Step(1.0 / 60);
        st.ResumeTiming();
        for (GameObject* g : objs) e.Destroy(g);
        e.Step(1.0 / 60);
    }
    PerItem(st, n);
    st.SetLabel("n objects destroyed in one frame, with the frame they go in");
}
BENCHMARK(BM_DestroyInOneFrame)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kMicrosecond);

void Find(benchmark::State& st, bool first) {
    int n = int(st.range(0));
    SetLogQuiet(true);
    Engine e;
    for (int i = 0; i < n; ++i) e.CreateObject("F" + std::to_string(i));
    std::string name = first ? "F0" : "F" + std::to_string(n - 1);
    for (auto _ : st) benchmark::DoNotOptimize(e.Find(name));
    st.counters["n"] = n;
}
void BM_FindFirstOfN(benchmark::State& st) { Find(st, true); }
void BM_FindLastOfNReference(benchmark::State& st) { Find(st, false); }
BENCHMARK(BM_FindFirstOfN)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FindLastOfNReference)->RangeMultiplier(10)->Range(10, 10000)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
