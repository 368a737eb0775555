// The snapshot's press frame at 1080 × 1920 offscreen, in the final scene: the frame in which the
// camera is pressed does its update and draw, then at its end reads the whole screen back, encodes
// it as a JPEG at quality 100 and writes it (temporary file, flush to disk, rename). One iteration
// is one press frame; between them the cross closes the preview. Reports the median and the worst
// press frame, and the same for its three parts measured on their own.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"
#include "engine/core/settings.h"
#include "engine/input/event_system.h"
#include "engine/physics/physics.h"
#include "engine/render/codec.h"
#include "engine/render/render_system.h"
#include "game/sharing/screenshot_script.h"
#include "platform/sdl/sdl_app.h"

namespace {
using namespace dul;
using namespace dulcino;
using Clock = std::chrono::steady_clock;

const Vec2 kScreen{1080, 1920};
constexpr double kDt = 1.0 / 60;

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

struct Scene {
    Engine engine;
    std::unique_ptr<Renderer> renderer;
    ScreenShotScript* shot = nullptr;
    std::string folder;

    Scene() {
        SetLogQuiet(true);
        Resources::SetAssetRoot(DULCINO_SOURCE_DIR "/assets");
        folder = (std::filesystem::temp_directory_path() / "dulcino-snapshot-bench").string();
        std::filesystem::remove_all(folder);
        Settings::Override("snapshotFolder", folder);
        engine.platform().screen = kScreen;
        engine.platform().dpi = 440;
        EventSystem::Install(engine);
        Physics2D::Install(engine);
        renderer = dulsdl::CreateOffscreenRenderer(kScreen);
        RenderSystem::Install(engine).SetRenderer(renderer.get());
        engine.LoadSceneNow("FinalScene");
        Step(150);  // past the burst and the rate dialog's opening
        shot = engine.FindObjectOfType<ScreenShotScript>();
    }
    ~Scene() { std::filesystem::remove_all(folder); }
    void Step(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
};

void Report(benchmark::State& state, std::vector<double>& ms, const char* name) {
    std::sort(ms.begin(), ms.end());
    state.counters[std::string(name) + "_median_ms"] = ms[ms.size() / 2];
    state.counters[std::string(name) + "_worst_ms"] = ms.back();
}

void BM_SnapshotPressFrame(benchmark::State& state) {
    Scene s;
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.shot->ScreenshotButtonClicked();  // as the camera button does in the frame's input phase
        s.engine.Step(kDt);
        auto t1 = Clock::now();
        state.SetIterationTime(Ms(t0, t1) / 1000);
        ms.push_back(Ms(t0, t1));
        if (s.shot->lastSaved().empty()) state.SkipWithError("the snapshot was not saved");
        state.PauseTiming();
        s.shot->CrossClicked();
        s.Step(2);
        state.ResumeTiming();
    }
    Report(state, ms, "frame");
    state.SetLabel("press frame: update, draw, capture, JPEG q100, write; 1080x1920");
}

// For comparison: a frame of the same scene without a press.
void BM_FinalSceneFrame(benchmark::State& state) {
    Scene s;
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = Clock::now();
        s.engine.Step(kDt);
        auto t1 = Clock::now();
        state.SetIterationTime(Ms(t0, t1) / 1000);
        ms.push_back(Ms(t0, t1));
    }
    Report(state, ms, "frame");
    state.SetLabel("the final scene's frame without a press: update and draw; 1080x1920");
}

// The end of the press frame on its own, part by part.
void BM_SnapshotParts(benchmark::State& state) {
    Scene s;
    std::vector<double> capture, encode, write;
    std::string file = s.folder + "/parts.jpg";
    for (auto _ : state) {
        auto t0 = Clock::now();
        TexturePtr t = RenderSystem::Of(s.engine)->Capture(int(kScreen.x), int(kScreen.y));
        auto t1 = Clock::now();
        std::vector<uint8_t> jpeg;
        EncodeJpeg(*t, 100, jpeg);
        auto t2 = Clock::now();
        WriteFileAtomically(file, std::string(jpeg.begin(), jpeg.end()));
        auto t3 = Clock::now();
        state.SetIterationTime(Ms(t0, t3) / 1000);
        capture.push_back(Ms(t0, t1));
        encode.push_back(Ms(t1, t2));
        write.push_back(Ms(t2, t3));
        state.counters["jpeg_kib"] = double(jpeg.size()) / 1024;
    }
    Report(state, capture, "capture");
    Report(state, encode, "encode");
    Report(state, write, "write");
    state.SetLabel("read-back, JPEG q100, temporary file + fsync + rename; 1080x1920");
}

BENCHMARK(BM_SnapshotPressFrame)->Iterations(40)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FinalSceneFrame)->Iterations(40)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotParts)->Iterations(40)->Repetitions(3)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
