// The decoration station at its heaviest, at 1080 × 1920 offscreen: 100 pieces on the cake, each
// turned and resized, the tools panel shown and the grid full of candle thumbnails gliding after
// a fling. One iteration is one whole frame, update and draw (the frame read back, as a presented
// frame would wait for it). Reports the median and the worst frame.
#include <benchmark/benchmark.h>

#include "bench/station_frames.h"
#include "engine/ui/scroll_rect.h"
#include "game/stations/decoration_item.h"
#include "game/stations/panning_tools.h"

namespace {
using namespace dul;
using namespace dulcino;

constexpr int kPieces = 100;

struct Decorated : bench::OffscreenStation {
    ScrollRect* scroll = nullptr;

    // turned: each piece turned and resized; otherwise upright at scale 1 (for comparison).
    explicit Decorated(bool draw, bool turned = true) : OffscreenStation("DecorationScene", draw) {
        Step(40);
        // 20 pieces of each adding category, spread over the cake's front and top, each turned
        // and resized differently.
        const char* categories[] = {"FruitButton", "SweetsButton", "CandlesButton", "ToppersButton", "SprinklesButton"};
        GameObject* last = nullptr;
        for (int i = 0; i < kPieces; ++i) {
            auto* item = engine.Find(categories[i % 5])->GetComponent<DecorationItem>();
            item->ApplyItem(2 + (i / 5) % (item->subItemsCount - 1));
            last = item->subItemsList.back().get();
            float u = float(i % 10) / 9, v = float(i / 10) / 9;
            last->SetAnchoredPosition({-170 + 340 * u, -100 + 300 * v});
            if (!turned) continue;
            last->localEulerAngles.z = float((i * 37) % 360);
            float s = 0.8f + 0.4f * float((i * 7) % 9) / 8;
            last->localScale = {s, s, 0};
        }
        scroll = engine.FindObjectOfType<ScrollRect>();
        if (GameObject* t = engine.Find("Canvas")->Find("PanningTools")) {
            t->GetComponent<PanningTools>()->Select(last);
            t->SetActive(true);
        }
        Click("CandlesButton");
        Step(2);
    }
    void Click(const char* name) {
        Vec2 at = ScreenOf(name);
        Push(InputEvent::Type::Down, at);
        Push(InputEvent::Type::Up, at);
    }
    // A fling of the grid: it glides for a while afterwards.
    void Fling() {
        if (scroll) scroll->SetVelocity({-2500, 0});
    }
};

// A fling every second, so the grid keeps gliding through the timed frames.
void Frames(benchmark::State& state, Decorated& d) {
    int frame = 0;
    bench::Frames(state, d, [&] {
        if (frame++ % 60 == 0) d.Fling();
    }, nullptr);
}

void BM_DecoratedCakeFrame(benchmark::State& state) {
    Decorated d(true);
    Frames(state, d);
    state.SetLabel("100 turned and resized pieces, tools shown, the candle grid gliding; update + draw, 1080x1920");
}
void BM_DecoratedCakeUpdateOnly(benchmark::State& state) {
    Decorated d(false);
    Frames(state, d);
    state.SetLabel("the same frames, built but not drawn");
}
void BM_UprightPiecesFrame(benchmark::State& state) {
    Decorated d(true, false);
    Frames(state, d);
    state.SetLabel("the same with the 100 pieces upright at scale 1; update + draw");
}
BENCHMARK(BM_DecoratedCakeFrame)->Iterations(300)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecoratedCakeUpdateOnly)
    ->Iterations(300)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UprightPiecesFrame)->Iterations(300)->Repetitions(5)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
