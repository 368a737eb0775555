// The pouring station at its heaviest, at 1080 × 1920 offscreen: the bowl tilted over a mould with
// its batter stream running, the mould's batter rising and the bowl's sinking. One iteration is
// one whole frame, update and draw; median and worst frame of the pour.
#include "bench/station_frames.h"

#include "engine/anim/particle_system.h"

namespace {
using namespace dul;
using bench::OffscreenStation;

struct Pouring : OffscreenStation {
    ParticleSystem* stream = nullptr;
    explicit Pouring(bool draw = true) : OffscreenStation("PouringScene", draw) {
        Step(40);  // past the black cover
        Vec2 at = ScreenOf("Bowl");
        Push(InputEvent::Type::Down, at);
        Push(InputEvent::Type::Move, at + Vec2{0, 30});
        Push(InputEvent::Type::Move, ScreenOf("Mold 2", {0, 90}));
        Step(40);  // tilted, and the stream has begun (0.5 s)
        stream = engine.Find("Stream")->GetComponent<ParticleSystem>();
    }
};

// 260 frames from 0.7 s into the pour: the stream runs until 5.2 s, the bowl goes back at 5.9 s.
void BM_PourFrame(benchmark::State& state) {
    Pouring s;
    bench::Frames(state, s, nullptr, [&] { return s.stream->particleCount(); });
    state.SetLabel("bowl pouring into a mould with its stream, batters moving; update + draw, 1080x1920");
}
void BM_PourUpdateOnly(benchmark::State& state) {
    Pouring s(false);
    bench::Frames(state, s, nullptr, [&] { return s.stream->particleCount(); });
    state.SetLabel("the same frames, built but not drawn");
}
BENCHMARK(BM_PourFrame)->Iterations(260)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PourUpdateOnly)->Iterations(260)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
