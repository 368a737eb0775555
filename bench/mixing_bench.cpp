// The mixing station at its heaviest, at 1080 × 1920 offscreen: the spatula held in the bowl and
// stirred round the batter with one move a frame (each one a step: the bar moves, the batter's
// picture changes every 50), the mixing loop playing and the stirring hint sliding across the
// batter. One iteration is one whole frame, update and draw; median and worst frame.
#include <cmath>

#include "bench/station_frames.h"
#include "game/stations/mixing_scene.h"

namespace {
using namespace dul;
using namespace dulcino;
using bench::OffscreenStation;

struct Stirring : OffscreenStation {
    int phase = 0;
    explicit Stirring(bool draw = true) : OffscreenStation("MixingScene", draw) {
        Step(40);  // past the black cover
        Vec2 at = ScreenOf("Spatula");
        Push(InputEvent::Type::Down, at);  // the stirring hint starts 0.5 s from here
        Push(InputEvent::Type::Move, at + Vec2{0, 30});
        Push(InputEvent::Type::Move, Next());
        Step(30);  // the hint is under way
    }
    Vec2 Next() {
        float a = float(2 * M_PI * phase++ / 60);
        return engine.WorldToScreen({130 * std::cos(a), -210 + 28 * std::sin(a)});
    }
};

// 240 frames: the batter is still being stirred (it is smooth at the 251st step).
void BM_StirringFrame(benchmark::State& state) {
    Stirring s;
    bench::Frames(state, s, [&] { s.engine.PushInput({InputEvent::Type::Move, s.Next()}); }, nullptr);
    auto* station = s.engine.Find("SceneManager")->GetComponent<MixingScene>();
    state.counters["steps"] = station->frameCount + 50 * (station->mixtureFrameNum - 1);
    state.SetLabel("spatula stirring in the bowl, loop and stirring hint; update + draw, 1080x1920");
}
void BM_StirringUpdateOnly(benchmark::State& state) {
    Stirring s(false);
    bench::Frames(state, s, [&] { s.engine.PushInput({InputEvent::Type::Move, s.Next()}); }, nullptr);
    state.SetLabel("the same frames, built but not drawn");
}
BENCHMARK(BM_StirringFrame)->Iterations(240)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StirringUpdateOnly)->Iterations(240)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
