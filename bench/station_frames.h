// What the station benchmarks share: a station scene at 1080 × 1920 on a 440 dpi phone, drawn
// offscreen, and the timing of whole frames (update and draw, with the frame read back, as a
// presented frame would wait for it), reported as the median and the worst frame.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/input/event_system.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "platform/sdl/sdl_app.h"

namespace bench {

inline const dul::Vec2 kScreen{1080, 1920};
constexpr double kDt = 1.0 / 60;

struct OffscreenStation {
    dul::Engine engine;
    std::unique_ptr<dul::Renderer> renderer;

    // draw: with the offscreen renderer; otherwise frames are built but not drawn.
    explicit OffscreenStation(const char* scene, bool draw = true) {
        dul::SetLogQuiet(true);
        dul::Resources::SetAssetRoot(DULCINO_SOURCE_DIR "/assets");
        engine.platform().screen = kScreen;
        engine.platform().dpi = 440;
        dul::EventSystem::Install(engine);
        dul::Physics2D::Install(engine);
        renderer = dulsdl::CreateOffscreenRenderer(kScreen);
        dul::RenderSystem::Install(engine).SetRenderer(draw ? renderer.get() : nullptr);
        engine.LoadSceneNow(scene);
    }
    void Step(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // One pointer event, then its frame.
    void Push(dul::InputEvent::Type type, dul::Vec2 px) {
        engine.PushInput({type, px});
        Step(1);
    }
    dul::Vec2 ScreenOf(const char* name, dul::Vec2 offset = {}) {
        dul::GameObject* g = engine.Find(name);
        return engine.WorldToScreen((g ? g->position().xy() : dul::Vec2{}) + offset);
    }
};

// Times every iteration's frame. `beforeFrame` runs untimed before each one (the finger's move of
// that frame); `particles` counts what is flying, reported as a mean.
inline void Frames(benchmark::State& state, OffscreenStation& s, const std::function<void()>& beforeFrame,
                   const std::function<int()>& particles) {
    std::vector<double> ms;
    long long flying = 0;
    uint8_t px[3];
    for (auto _ : state) {
        if (beforeFrame) beforeFrame();
        auto t0 = std::chrono::steady_clock::now();
        s.engine.Step(kDt);
        s.renderer->ReadPixels(540, 960, 1, 1, px);
        auto t1 = std::chrono::steady_clock::now();
        double sec = std::chrono::duration<double>(t1 - t0).count();
        state.SetIterationTime(sec);
        ms.push_back(sec * 1000);
        if (particles) flying += particles();
        benchmark::DoNotOptimize(px);
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    if (particles) state.counters["particles"] = double(flying) / double(ms.size());
}

}  // namespace bench
