// Cost of one tween step per live tween. Reported as ns_per_tween (per live tween, per step).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/graphic.h"
#include "engine/tween/tween.h"

using namespace dul;

namespace {

// Objects as the game has them: under the canvas, one level of grouping.
std::vector<GameObject*> MakeObjects(Engine& e, int n) {
    GameObject* canvas = e.CreateObject("Canvas");
    canvas->isCanvas = true;
    std::vector<GameObject*> objs;
    objs.reserve(n);
    GameObject* group = nullptr;
    for (int i = 0; i < n; ++i) {
        // A new group starts at i = 0, 50, 100 and so on, so `group` is set before the first item
        // needs it; 1000 objects make 20 groups.
        if (i % 50 == 0) group = e.CreateObject("Group", canvas);
        objs.push_back(e.CreateObject("Item", group));
    }
    return objs;
}

// The kinds the stations use, running without end so the live count holds.
void StartMixed(std::vector<GameObject*>& objs, float* sink) {
    for (size_t i = 0; i < objs.size(); ++i) {
        GameObject* g = objs[i];
        // Durations run from 0.5 s to 0.99 s in steps of 0.01 s, which spreads the loop ends over
        // many steps instead of landing them all in one.
        float d = 0.5f + 0.01f * float(i % 50);
        // One tween per object, so n objects give n tweens; with n = 1000, cases 0 to 3 get 167
        // each and cases 4 and 5 get 166.
        switch (i % 6) {
            case 0:
                Tweens::LocalMoveX(g, 169, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                Tweens::Scale(g, {1.1f, 0.9f, 0}, d).SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                Tweens::Rotate(g, {0, 0, 15}, d).SetLoops(-1, LoopType::Yoyo);
                break;
            case 3:
                Tweens::AnchorPos(g, {20, 40}, d).SetEase(Ease::OutBounce).SetLoops(-1);
                break;
            case 4:
                Tweens::Fade(g->AddComponent<Graphic>(), 0, d).SetLoops(-1, LoopType::Yoyo);
                break;
            case 5:
                // This kind moves no object. It writes through `sink`, which must therefore
                // outlive every step of the manager.
                Tweens::Value(0, 1, d, [sink](float v) { *sink += v; }).SetLoops(-1);
                break;
        }
    }
}

// Times the whole loop with one pair of clock reads, then divides by live × iterations: 5 ms for
// 100 steps of 1000 tweens is 50 ns per tween. `live` is counted by the caller before the loop and
// not again.
template <class Loop>
void Measure(benchmark::State& state, int live, Loop&& step) {
    auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) step();
    auto t1 = std::chrono::steady_clock::now();
    double ns = std::chrono::duration<double, std::nano>(t1 - t0).count();
    state.counters["live"] = live;
    state.counters["ns_per_tween"] = ns / (double(live) * double(state.iterations()));
}

void BM_StepLiveTweens(benchmark::State& state) {
    Engine e;
    int n = int(state.range(0));
    auto objs = MakeObjects(e, n);
    float sink = 0;
    StartMixed(objs, &sink);
    TweenManager& m = TweenManager::Of(e);
    // Ten untimed steps keep the work of the tweens' first steps out of the figure.
    for (int i = 0; i < 10; ++i) m.Step(1 / 60., 1 / 60.);
    Measure(state, m.ActiveCount(), [&] { m.Step(1 / 60., 1 / 60.); });
    // Makes the summed values count as used, so the compiler cannot drop the additions.
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_StepLiveTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Finite tweens and sequences that end and start their successors: every step has completions,
// callbacks and new tweens, as when many items animate through their steps at once.
struct Chain {
    GameObject* go;
    // Number of stages started; Next raises it first, so the first stage is 1, a move.
    int k = 0;
    void Next() {
        ++k;
        if (k % 2) {
            // Stage 1 moves to y = 10 in 0.201 s, stage 9 to y = 20 in 0.209 s.
            Tweens::LocalMoveY(go, float(k % 7) * 10, 0.2f + 0.001f * float(k % 100)).OnComplete([this] {
                Next();
            });
        } else {
            auto s = Tweens::Sequence();
            s.Append(Tweens::Scale(go, 1.1f, 0.1f))
                .AppendInterval(0.05f)
                .Append(Tweens::Scale(go, 1.f, 0.1f));
            // Set on the sequence, not on its parts, so the next stage starts once, after all 0.25
            // s, with the scale back at 1.
            s.OnComplete([this] { Next(); });
        }
    }
};

void BM_StepWithTurnover(benchmark::State& state) {
    Engine e;
    int n = int(state.range(0));
    auto objs = MakeObjects(e, n);
    std::vector<Chain> chains;
    chains.reserve(n);
    for (auto* g : objs) chains.push_back({g});
    // The callbacks keep each chain's address, so none starts until the vector is full; it must
    // not grow or move afterwards.
    for (auto& c : chains) c.Next();
    TweenManager& m = TweenManager::Of(e);
    // Two seconds of game time, over four rounds of move and sequence, run before timing starts.
    for (int i = 0; i < 120; ++i) m.Step(1 / 60., 1 / 60.);
    Measure(state, m.ActiveCount(), [&] { m.Step(1 / 60., 1 / 60.); });
}
BENCHMARK(BM_StepWithTurnover)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
