// The ingredients station at its heaviest, at 1080 × 1920 offscreen: the flour bag pouring with
// its dust, the hint hand pointing and every ingredient on the counter playing its attention
// animation. One iteration is one whole frame, update and draw (the frame read back, as a
// presented frame would wait for it). Reports the median and the worst frame of the pour.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/event_system.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "game/interaction/help.h"
#include "game/interaction/item.h"
#include "game/stations/cake_making_scene.h"
#include "platform/sdl/sdl_app.h"

namespace {
using namespace dul;
using namespace dulcino;

const Vec2 kScreen{1080, 1920};
constexpr double kDt = 1.0 / 60;

struct Station {
    Engine engine;
    std::unique_ptr<Renderer> renderer;
    GameObject* flour = nullptr;

    // pour: the heaviest moment; otherwise the station at rest, waiting for its first drag.
    // draw: with the offscreen renderer; otherwise the frame is built but not drawn.
    explicit Station(bool pour = true, bool draw = true) {
        SetLogQuiet(true);
        Resources::SetAssetRoot(DULCINO_SOURCE_DIR "/assets");
        engine.platform().screen = kScreen;
        engine.platform().dpi = 440;
        EventSystem::Install(engine);
        Physics2D::Install(engine);
        renderer = dulsdl::CreateOffscreenRenderer(kScreen);
        RenderSystem::Install(engine).SetRenderer(draw ? renderer.get() : nullptr);
        engine.LoadSceneNow("CakeMakingScene");
        flour = engine.Find("Flour");
        if (!pour) {
            Step(100);
            return;
        }
        // The flour is offered at 1.45 s; carry it onto the bowl and keep the finger there.
        Step(100);
        Vec2 at = engine.WorldToScreen(flour->position().xy());
        Push(InputEvent::Type::Down, at);
        Push(InputEvent::Type::Move, at + Vec2{0, 30});
        Push(InputEvent::Type::Move,
             engine.WorldToScreen(engine.Find("Bowl")->position().xy() + Vec2{0, 40}));
        // Everything else that can move does: the hint points, every item idles.
        auto* help = engine.Find("Hint")->GetComponent<Help>();
        help->ShowHelp(Vec3{169, -151, 0}, Vec3{-5, -135, 0}, 0, false);
        engine.ForEachObject([](GameObject* g) {
            if (auto* it = g->GetComponent<Item>(); it && g->name != "Flour") it->DoAnimate(true);
        });
        Step(36);  // the bag has tilted and started to pour
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    void Push(InputEvent::Type type, Vec2 px) {
        engine.PushInput({type, px});
        Step(1);
    }
    int Particles() {
        auto* p = flour->GetComponentInChildren<ParticleSystem>(true);
        return p ? p->particleCount() : 0;
    }
};

void Frames(benchmark::State& state, Station& s) {
    std::vector<double> ms;
    long long particles = 0;
    uint8_t px[3];
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        s.engine.Step(kDt);
        s.renderer->ReadPixels(540, 960, 1, 1, px);
        auto t1 = std::chrono::steady_clock::now();
        double sec = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(sec);
        ms.push_back(sec * 1000);
        particles += s.Particles();
        benchmark::DoNotOptimize(px);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["particles"] = double(particles) / double(ms.size());
}

void BM_FlourPourFrame(benchmark::State& state) {
    Station s;
    Frames(state, s);
    state.SetLabel("flour pour with dust, hint pointing, all items idling; update + draw, 1080x1920");
}
// For comparison: the same frames without drawing, and the station at rest with drawing.
void BM_FlourPourUpdateOnly(benchmark::State& state) {
    Station s(true, false);
    Frames(state, s);
    state.SetLabel("the same frames, built but not drawn");
}
void BM_StationAtRestFrame(benchmark::State& state) {
    Station s(false, true);
    Frames(state, s);
    state.SetLabel("first pair on the counter, nothing moving; update + draw");
}
// The pour emits for 5 s from its start; 280 frames stay inside it.
BENCHMARK(BM_FlourPourFrame)->Iterations(280)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlourPourUpdateOnly)
    ->Iterations(280)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StationAtRestFrame)
    ->Iterations(280)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
