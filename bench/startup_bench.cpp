// Time from process start to the first drawn frame of the splash scene, offscreen at
// 1080 × 1920. Each iteration starts this program again as a child, which loads the real scene,
// draws one frame, reads it back and reports the clock; the parent takes the time since it
// started the child. Aim: under 150 ms.
//
// The game itself can be timed the same way from a shell (it also writes the PNG and exits):
//   /usr/bin/time -f %es ./build/dulcino --headless --frames 1 --screen 1080x1920 --shot /tmp/first.png
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "platform/sdl/sdl_app.h"

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;  // one clock for the whole machine
std::string g_self;

double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }

// The child: everything a headless run does up to its first frame.
int FirstFrame() {
    using namespace dul;
    SetLogQuiet(true);
    Engine e;
    e.platform().screen = {1080, 1920};
    auto renderer = dulsdl::CreateOffscreenRenderer(e.platform().screen);
    if (!renderer) return 1;
    RenderSystem::Install(e).SetRenderer(renderer.get());
    e.LoadSceneListFile(Resources::AssetPath("scenes/scenes.json"));
    if (!e.LoadSceneNow(e.SceneList().empty() ? "SplashScene" : e.SceneList()[0])) return 1;
    e.Step(1.0 / 60);
    uint8_t px[3];
    if (!renderer->ReadPixels(540, 960, 1, 1, px)) return 1;
    std::printf("%.6f\n", Now());
    std::fflush(stdout);
    std::_Exit(0);  // the frame is what is timed, not the tear-down
}

void BM_FirstFrameFromProcessStart(benchmark::State& state) {
    for (auto _ : state) {
        int out[2];
        if (pipe(out) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_adddup2(&fa, out[1], 1);
        posix_spawn_file_actions_addclose(&fa, out[0]);
        char arg0[] = "startup_bench", arg1[] = "--first-frame";
        char* argv[] = {arg0, arg1, nullptr};
        double start = Now();
        pid_t pid;
        int rc = posix_spawn(&pid, g_self.c_str(), &fa, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&fa);
        close(out[1]);
        if (rc != 0) {
            close(out[0]);
            state.SkipWithError("cannot start the child");
            return;
        }
        char buf[64] = {0};
        ssize_t n = read(out[0], buf, sizeof buf - 1);
        close(out[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (n <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the child drew no frame");
            return;
        }
        state.SetIterationTime(std::strtod(buf, nullptr) - start);
    }
}
BENCHMARK(BM_FirstFrameFromProcessStart)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--first-frame") == 0) return FirstFrame();
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    g_self = n > 0 ? std::string(path, size_t(n)) : argv[0];
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
