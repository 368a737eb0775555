// The ingredients station at its heaviest, at 1080 × 1920 offscreen: the flour bag pouring with
// its dust, the hint hand pointing and every ingredient on the counter playing its attention
// animation. One iteration is one whole frame, update and draw (the frame read back, as a
// presented frame would wait for it). Reports the median and the worst frame of the pour.
#include "bench/station_frames.h"

#include "engine/anim/particle_system.h"
#include "game/interaction/help.h"
#include "game/interaction/item.h"

namespace {
using namespace dul;
using namespace dulcino;
using bench::OffscreenStation;

struct Station : OffscreenStation {
    GameObject* flour = nullptr;

    // pour: the heaviest moment; otherwise the station at rest, waiting for its first drag.
    explicit Station(bool pour = true, bool draw = true) : OffscreenStation("CakeMakingScene", draw) {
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
        Push(InputEvent::Type::Move, ScreenOf("Bowl", {0, 40}));
        // Everything else that can move does: the hint points, every item idles.
        auto* help = engine.Find("Hint")->GetComponent<Help>();
        help->ShowHelp(Vec3{169, -151, 0}, Vec3{-5, -135, 0}, 0, false);
        engine.ForEachObject([](GameObject* g) {
            if (auto* it = g->GetComponent<Item>(); it && g->name != "Flour") it->DoAnimate(true);
        });
        Step(36);  // the bag has tilted and started to pour
    }
    int Particles() {
        auto* p = flour->GetComponentInChildren<ParticleSystem>(true);
        return p ? p->particleCount() : 0;
    }
};

void Frames(benchmark::State& state, Station& s) {
    bench::Frames(state, s, nullptr, [&] { return s.Particles(); });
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
