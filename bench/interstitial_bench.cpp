// The frame the loading scene's interstitial first shows in, at 1080 × 1920 offscreen, each run in a
// fresh child process pinned to all CPUs, 4 and 1 (taskset).
//
//   show frame  wall and process CPU of the frame that first draws the interstitial (the end of
//               the loading scene's 4 s wait on the way from the main menu to the ingredients
//               station, with an interstitial loaded and asked for), the pictures it waited for
//               and rasterised. Reference: the loading scene's ordinary frames of the same run
//               (the median of its frames 60 to 90), and the ad's own frames once up (the median of
//               the next 60).
//   textures    the loading scene's peak of live texture bytes, and whether the interstitial's
//               picture still has a texture, or only a compressed copy (the loading scene is on
//               standby), once the station has opened (after the ad has closed).
//
// The menu, the loading scene and the ad's frames are paced at 60 a second, as in play.
// INTER_VERBOSE=1: the cache before and at that frame.
// Usage: bench_interstitial_bench [--quick] [--shot FILE]   (--quick: one run, all CPUs only;
// --shot: saves the frame the interstitial first shows in, from one child on all CPUs)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_runs.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "game/ads/admob_script.h"
#include "game/ads/ads_manager.h"
#include "game/app.h"
#include "game/shell/constants.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"

namespace {
using namespace dul;

const char* const kPicture = "GameImages/Ads/Interstitial";

double Wall() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
double Cpu() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}

bool Draws(const DrawList& list, const char* path) {
    for (const DrawCmd& c : list.cmds)
        if (c.sprite && c.sprite->path == path) return true;
    return false;
}

int Child(const std::string& shot) {
    SetLogQuiet(true);
    Resources::SetAssetRoot(DULCINO_SOURCE_DIR "/assets");
    const std::string dataDir = std::filesystem::temp_directory_path() / ("dulcino-inter-" + std::to_string(getpid()));
    Engine e;
    e.platform().screen = {1080, 1920};
    e.platform().dpi = 440;
    e.platform().dataPath = dataDir;
    dulcino::Options o;  // as a window runs: ad loads come when they come
    dulcino::SetUpEngine(e, o);
    auto renderer = dulsdl::CreateOffscreenRenderer(e.platform().screen);
    auto& sdl = static_cast<dulsdl::SdlRenderer&>(*renderer);
    RenderSystem& rs = *RenderSystem::Of(e);
    rs.SetRenderer(renderer.get());
    double last = Wall();
    auto paced = [&] {
        double until = last + 1.0 / 60;
        if (double now = Wall(); now < until) std::this_thread::sleep_for(std::chrono::duration<double>(until - now));
        last = Wall();
        e.Step(1.0 / 60);
    };
    e.LoadSceneNow("MainMenuScene");
    auto loaded = [&] {
        auto* ads = e.FindObjectOfType<dulcino::AdMobScript>();
        return ads && ads->IsInterLoaded();
    };
    for (int i = 0; i < 1200 && !loaded(); ++i) paced();
    if (!loaded()) {
        std::fprintf(stderr, "the interstitial did not load in 20 s\n");
        return 1;
    }
    for (int i = 0; i < 60; ++i) paced();
    dulcino::OpenThroughLoadingScene("CakeMakingScene", /*mayShowAd=*/true);
    for (int i = 0; i < 10 && e.ActiveSceneName() != "LoadingScene"; ++i) paced();
    double peak = 0;
    std::vector<double> steady;
    int frame = 0;
    bool shown = false;
    std::string before;
    for (; frame < 400 && !shown; ++frame) {
        double until = last + 1.0 / 60;
        if (double now = Wall(); now < until) std::this_thread::sleep_for(std::chrono::duration<double>(until - now));
        last = Wall();
        double w = Wall(), c = Cpu();
        e.Step(1.0 / 60);
        w = Wall() - w;
        c = Cpu() - c;
        peak = std::max(peak, double(renderer->TextureBytes()));
        if (frame >= 60 && frame < 90) steady.push_back(w);
        if (std::getenv("INTER_VERBOSE") && Draws(rs.frame(), kPicture))
            std::fprintf(stderr, "== the frame before\n%s", before.c_str());
        if (std::getenv("INTER_VERBOSE")) {
            before = sdl.CacheReport();
            std::fprintf(stderr, "frame %d: %.1f ms, waited %d, rasterised %d\n", frame, w * 1e3,
                         sdl.lastFrameStats().waited, sdl.lastFrameStats().rasterised);
        }
        if (Draws(rs.frame(), kPicture)) {
            shown = true;
            if (std::getenv("INTER_VERBOSE")) std::fprintf(stderr, "== the show frame\n%s", before.c_str());
            std::printf("show %.6f %.6f %d %d\n", w, c, sdl.lastFrameStats().waited, sdl.lastFrameStats().rasterised);
            if (!shot.empty() && !sdl.SavePng(shot)) std::fprintf(stderr, "cannot save %s\n", shot.c_str());
        }
    }
    if (!shown) {
        std::fprintf(stderr, "the interstitial did not show\n");
        return 1;
    }
    std::printf("steady %.6f\n", benchkit::Median(steady));
    // The player closes it after a second; the station opens 0.05 s later.
    std::vector<double> up;
    for (int i = 0; i < 60; ++i) {
        double until = last + 1.0 / 60;
        if (double now = Wall(); now < until) std::this_thread::sleep_for(std::chrono::duration<double>(until - now));
        last = Wall();
        e.Step(1.0 / 60);
        up.push_back(Wall() - last);
        peak = std::max(peak, double(renderer->TextureBytes()));
    }
    std::printf("adsteady %.6f\n", benchkit::Median(up));
    e.PushInput({InputEvent::Type::KeyDown, {}, Key::Escape});
    for (int i = 0; i < 60 && e.ActiveSceneName() == "LoadingScene"; ++i) {
        paced();
        peak = std::max(peak, double(renderer->TextureBytes()));
    }
    for (int i = 0; i < 30; ++i) paced();
    // 1: its texture is still held; 2: only a compressed copy (a standby scene's picture parked).
    std::string report = sdl.CacheReport(), line;
    if (size_t at = report.find(kPicture); at != std::string::npos) line = report.substr(at, report.find('\n', at) - at);
    int held = line.empty() ? 0 : line.find("(parked") != std::string::npos ? 2 : 1;
    if (std::getenv("INTER_VERBOSE")) std::fprintf(stderr, "== the station\n%s", sdl.CacheReport().c_str());
    std::printf("textures %.0f %s %d\n", peak, e.ActiveSceneName().c_str(), held);
    std::fflush(stdout);
    rs.SetRenderer(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::_Exit(0);
}

struct Runs {
    std::vector<double> wall, cpu, steady, adSteady, peak;
    int waited = 0, rasterised = 0, held = 0, parked = 0, n = 0;
};

}  // namespace

int main(int argc, char** argv) {
    std::string shot;
    bool quick = false, child = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--child")) child = true;
        else if (!std::strcmp(argv[i], "--quick")) quick = true;
        else if (!std::strcmp(argv[i], "--shot") && i + 1 < argc) shot = argv[++i];
    }
    if (child) return Child(shot);
    const std::string self = std::filesystem::canonical("/proc/self/exe");
    if (!shot.empty()) benchkit::RunChild(self, "", {"--child", "--shot", shot});
    struct Pin {
        const char* name;
        std::string cpus;
    };
    std::vector<Pin> pins = {{"all CPUs", ""}};
    if (!quick) {
        pins.push_back({"4 CPUs", "8-11"});
        pins.push_back({"1 CPU", "8"});
    }
    const int reps = quick ? 1 : 5;
    std::printf("%-9s %12s %12s %8s %11s %14s %12s %12s %s\n", "", "show wall", "show CPU", "waited", "rasterised",
                "steady (ref)", "ad frames", "tex peak MB", "after: texture / parked copy");
    for (const Pin& pin : pins) {
        Runs r;
        for (int i = 0; i < reps; ++i) {
            std::istringstream in(benchkit::RunChild(self, pin.cpus, {"--child"}));
            std::string key;
            while (in >> key) {
                if (key == "show") {
                    double w, c;
                    int wt, rz;
                    in >> w >> c >> wt >> rz;
                    r.wall.push_back(w);
                    r.cpu.push_back(c);
                    r.waited = std::max(r.waited, wt);
                    r.rasterised = std::max(r.rasterised, rz);
                    ++r.n;
                } else if (key == "steady") {
                    double s;
                    in >> s;
                    r.steady.push_back(s);
                } else if (key == "adsteady") {
                    double a;
                    in >> a;
                    r.adSteady.push_back(a);
                } else if (key == "textures") {
                    double b;
                    std::string scene;
                    int held;
                    in >> b >> scene >> held;
                    r.peak.push_back(b);
                    r.held += held == 1;
                    r.parked += held == 2;
                }
            }
        }
        std::printf("%-9s %9.1f ms %9.1f ms %8d %11d %11.1f ms %9.1f ms %12.1f %d / %d of %d\n", pin.name,
                    benchkit::Median(r.wall) * 1e3, benchkit::Median(r.cpu) * 1e3, r.waited, r.rasterised,
                    benchkit::Median(r.steady) * 1e3, benchkit::Median(r.adSteady) * 1e3, benchkit::Median(r.peak) / 1e6,
                    r.held, r.parked, r.n);
    }
    return 0;
}
