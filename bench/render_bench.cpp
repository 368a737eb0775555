// Drawing a 200-sprite scene at 1080 × 1920 offscreen: our path (hierarchy walk, DrawList, SDL
// renderer with batching) against raw SDL_RenderGeometry of the very same quads and textures in
// the same run. Aim: ours within 1.15 × raw.
//
// Argument 0/1: the sprites upright or turned. Upright sprites go to the software renderer as
// copies (our default); ".../geometry" forces triangles, the like-for-like comparison.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "engine/ui/image.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"

namespace {
using namespace dul;

constexpr int kSprites = 200;
const Vec2 kScreen{1080, 1920};

// Items of the ingredients station, as a station scene shows them: scattered, turned, scaled,
// some tinted or faded.
const char* kPictures[] = {
    "GameImages/CakeMakingScene/Butter",      "GameImages/CakeMakingScene/Egg",
    "GameImages/CakeMakingScene/FlourBag",    "GameImages/CakeMakingScene/MilkJug",
    "GameImages/CakeMakingScene/SaltShaker",  "GameImages/CakeMakingScene/SugarIn",
    "GameImages/CakeMakingScene/EggShelf",    "GameImages/CakeMakingScene/BowlFront",
    "GameImages/CakeMakingScene/ButterSlice", "GameImages/CakeMakingScene/EggShadow",
};

struct Scene {
    Engine engine;
    std::unique_ptr<Renderer> renderer;
    RenderSystem* rs = nullptr;

    explicit Scene(bool turned) {
        SetLogQuiet(true);
        engine.platform().screen = kScreen;
        renderer = dulsdl::CreateOffscreenRenderer(kScreen);
        rs = &RenderSystem::Install(engine);
        rs->SetRenderer(renderer.get());
        GameObject* canvas = engine.CreateObject("Canvas");
        canvas->isCanvas = true;
        canvas->canvasSize = engine.CanvasSize();
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-300, 300), y(-450, 450), rot(-40, 40), sc(0.4f, 0.9f),
            c(0.7f, 1.f);
        for (int i = 0; i < kSprites; ++i) {
            GameObject* g = engine.CreateObject("Item", canvas);
            g->SetAnchoredPosition({x(rng), y(rng)});
            float r = rot(rng);
            if (turned) g->localEulerAngles.z = r;
            float s = sc(rng);
            g->localScale = {s, s, 1};
            auto* img = g->AddComponent<Image>();
            // Runs of one picture, as a scene's rows of like items give.
            img->sprite = Resources::LoadSprite(kPictures[(i / 10) % std::size(kPictures)]);
            img->color = {c(rng), c(rng), c(rng), i % 5 == 0 ? 0.6f : 1.f};
        }
        engine.Step(1.0 / 60);  // rasterises every picture once
    }
    dulsdl::SdlRenderer& sdl() { return static_cast<dulsdl::SdlRenderer&>(*renderer); }
};

Scene& TheScene(bool turned) {
    static Scene upright(false), tilted(true);
    return turned ? tilted : upright;
}

void ReadOnePixel(Renderer& r) {
    uint8_t px[3];
    r.ReadPixels(540, 960, 1, 1, px);  // waits for the frame, as a presented frame would
    benchmark::DoNotOptimize(px);
}

// The whole frame our way: walk, DrawList, batched geometry (or copies).
void OurPath(benchmark::State& state, bool copies) {
    Scene& s = TheScene(state.range(0));
    s.sdl().SetSoftwareCopies(copies);
    for (auto _ : state) {
        s.rs->DrawFrame();
        ReadOnePixel(*s.renderer);
    }
    s.sdl().SetSoftwareCopies(true);
    state.counters["calls"] = s.sdl().lastFrameStats().geometryCalls;
    state.counters["copies"] = s.sdl().lastFrameStats().copies;
    state.counters["quads"] = s.sdl().lastFrameStats().quads;
}
void BM_OurPath(benchmark::State& state) { OurPath(state, true); }
void BM_OurPathGeometryOnly(benchmark::State& state) { OurPath(state, false); }
BENCHMARK(BM_OurPath)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OurPathGeometryOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same quads, textures and order, prepared once, drawn with raw SDL_RenderGeometry: one call
// per run of quads of one texture (as a hand-written batcher would).
void BM_RawGeometry(benchmark::State& state) {
    Scene& s = TheScene(state.range(0));
    auto& sdl = s.sdl();
    DrawList list;
    s.rs->BuildDrawList(list);
    RenderView view = s.rs->View();
    struct Run {
        SDL_Texture* tex;
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
    };
    std::vector<Run> runs;
    for (const DrawCmd& c : list.cmds) {
        if (c.kind != DrawCmd::Kind::Quad) continue;
        SDL_FRect uv{0, 0, 1, 1};
        SDL_Texture* tex = c.sprite ? sdl.PictureTexture(*c.sprite, view.scale, &uv) : nullptr;
        if (runs.empty() || runs.back().tex != tex) runs.push_back({tex, {}, {}});
        Run& r = runs.back();
        int base = int(r.v.size());
        for (const DrawVertex& v : c.v) {
            SDL_Color col{Uint8(v.color.r * 255), Uint8(v.color.g * 255), Uint8(v.color.b * 255),
                          Uint8(v.color.a * 255)};
            r.v.push_back(
                {{view.screen.x * 0.5f + v.pos.x * view.scale, view.screen.y * 0.5f - v.pos.y * view.scale},
                 col,
                 {uv.x + v.uv.x * uv.w, uv.y + v.uv.y * uv.h}});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) r.idx.push_back(base + i);
    }
    SDL_Renderer* r = sdl.sdl();
    for (auto _ : state) {
        sdl.BeginFrame(view);
        for (const Run& run : runs)
            SDL_RenderGeometry(r, run.tex, run.v.data(), int(run.v.size()), run.idx.data(),
                               int(run.idx.size()));
        ReadOnePixel(*s.renderer);
    }
    state.counters["calls"] = double(runs.size());
}
BENCHMARK(BM_RawGeometry)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The CPU side alone: walking the hierarchy into a DrawList.
void BM_BuildDrawList(benchmark::State& state) {
    Scene& s = TheScene(true);
    DrawList list;
    for (auto _ : state) {
        list.Clear();
        s.rs->BuildDrawList(list);
        benchmark::DoNotOptimize(list.cmds.data());
    }
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
