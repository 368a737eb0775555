// Scene entries, picture memory and RSS at 1080 × 1920 offscreen, each measurement in a fresh
// child process (an empty picture cache), pinned with taskset to all CPUs, 4 and 1.
//
//   entry frame  the time from the end of the frame that asks for a scene to the end of that
//                scene's first drawn frame (unloading, loading, the first frame's update and
//                drawing, and whatever rasterising it waits for), wall and process CPU (every
//                thread). "cold": the scene opened straight from launch (--scene), its pictures
//                not made before; "in game": the way the game gets there — the splash makes the
//                menu's pictures while it plays, the loading scene the next scene's during its
//                4 s wait, and each station is left by its own next button where that leads to
//                the next scene of the line (decoration -> final carries the decorated table);
//                the splash's, the menu's and the loading scene's frames paced at 60 a second,
//                as in play. Reference: cold, from the same run. Aim: in game under 16 ms on 4 CPUs
//                and under 50 ms on 1.
//   steady frame an ordinary frame of each scene of the line once it has settled (the median of
//                its frames 60 to 90; the final scene's also once its rate dialog is open), wall
//                and process CPU.
//   memory       texture bytes and RSS once each scene has settled, the peak RSS of the line,
//                and RSS after each of ten menu → station → menu cycles (aim: flat within 5 %),
//                the menu first settled until its banner and the native ad have loaded (they
//                load once, whenever they come: the figure is the growth between cycles).
//   peaks        live texture bytes sampled after every frame (aim: at most 40 MB), with the
//                scene and the moment of the peak: over the line with each scene left to open
//                what it opens by itself (the final scene's rate dialog), and over the whole
//                game as a player plays it (tests/game/stations/whole_game.input, with the home
//                dialog and the snapshot's preview). ENTRY_VERBOSE=1: the cache at each peak.
//   game entries every scene entry of that whole game (where the player's choices show: the
//                final scene on the chosen background), the splash's, menu's and loading scene's
//                frames paced at 60 a second, on all CPUs, 4 and 1 (median of 3 runs per entry).
//
// Usage: bench_entry [--quick]   (--quick: one repetition, all CPUs only)
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_runs.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "game/ads/admob_script.h"
#include "game/ads/native_ad.h"
#include "game/app.h"
#include "game/shell/constants.h"
#include "game/shell/settings_button.h"
#include "engine/core/settings.h"
#include "platform/headless/input_script.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/svg_raster.h"

extern char** environ;

namespace {
using namespace dul;

const char* kLine[] = {"CakeMakingScene", "MixingScene", "PouringScene", "BakingScene",
                       "DecorationScene", "FinalScene",  "MainMenuScene"};

double Wall() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }
double Cpu() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + ts.tv_nsec * 1e-9;
}
double RssMiB() {
    long pages = 0, rss = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &rss) != 2) rss = 0;
        std::fclose(f);
    }
    return double(rss) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}
double PeakRssMiB() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

struct AssetRoot {
    AssetRoot() { Resources::SetAssetRoot(DULCINO_SOURCE_DIR "/assets"); }
};

// The game as a headless run sets it up, drawing offscreen at 1080 × 1920.
struct Game : AssetRoot {
    Engine e;
    std::unique_ptr<Renderer> renderer;
    double markWall = 0, markCpu = 0;
    std::string dataDir;

    // scripted: as a headless run sets up ads and the bridge, so a script's moments hold.
    explicit Game(bool scripted = false) {
        SetLogQuiet(true);
        dataDir = std::filesystem::temp_directory_path() / ("dulcino-entry-" + std::to_string(getpid()));
        e.platform().screen = {1080, 1920};
        e.platform().dpi = 440;
        e.platform().dataPath = dataDir;
        dulcino::Options o;  // as a window runs: ad loads come when they come
        o.headless = scripted;
        dulcino::SetUpEngine(e, o);
        renderer = dulsdl::CreateOffscreenRenderer(e.platform().screen);
        RenderSystem::Of(e)->SetRenderer(renderer.get());
        // The end of every frame's drawing: where a scene change starts.
        e.AddSystem(Phase::EndOfFrame, [this] {
            markWall = Wall();
            markCpu = Cpu();
        });
    }
    ~Game() {
        RenderSystem::Of(e)->SetRenderer(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(dataDir, ec);
    }
    dulsdl::SdlRenderer& sdl() { return static_cast<dulsdl::SdlRenderer&>(*renderer); }
    void Step() { e.Step(1.0 / 60); }
    // A frame that takes at least its 1/60 s, as the game's do: what a scene prepares in the
    // background while it plays (the splash, the loading scene's 4 s) has the time it has in play.
    // (Each waits before it starts, so no wait falls between a frame's end and the next one.)
    void PacedStep() {
        double until = lastPaced + 1.0 / 60;
        if (double now = Wall(); now < until) std::this_thread::sleep_for(std::chrono::duration<double>(until - now));
        lastPaced = Wall();
        Step();
    }
    double lastPaced = 0;
    // Steps until `scene` is on screen and has drawn its first frame; the entry's wall and CPU
    // seconds.
    std::pair<double, double> StepInto(const std::string& scene, bool paced = false, int limit = 2000) {
        lastPaced = Wall();
        for (int i = 0; i < limit && e.ActiveSceneName() != scene; ++i) paced ? PacedStep() : Step();
        double w = markWall, c = markCpu;
        Step();
        return {Wall() - w, Cpu() - c};
    }
    void Settle(int frames, bool paced = false) {
        lastPaced = Wall();
        for (int i = 0; i < frames; ++i) paced ? PacedStep() : Step();
    }
};

// --- children: each prints "key value..." lines

// Leaves the scene on screen for `target` as the game does: through the station's own next button
// when it leads there (the decoration station carries its table into the final scene that way,
// and the loading scene prepares it with the scene), else straight through the loading scene.
void LeaveFor(Game& g, const std::string& target) {
    GameObject* bar = g.e.Find("SettingsBar");
    auto* next = bar ? bar->GetComponent<dulcino::SettingsButton>() : nullptr;
    if (next && next->nextScene == target)
        next->NextClicked();
    else
        dulcino::OpenThroughLoadingScene(target);
}

int ChildCold(const std::string& scene) {
    Game g;
    double w = Wall(), c = Cpu();
    if (!g.e.LoadSceneNow(scene)) return 1;
    g.Step();
    std::printf("cold %s %.6f %.6f\n", scene.c_str(), Wall() - w, Cpu() - c);
    std::fflush(stdout);
    std::_Exit(0);
}

int ChildLine() {
    Game g;
    double w = Wall(), c = Cpu();
    g.e.LoadSceneNow("SplashScene");
    g.Step();
    std::printf("launch SplashScene %.6f %.6f\n", Wall() - w, Cpu() - c);
    std::printf("mem SplashScene %.0f %.1f\n", double(g.renderer->TextureBytes()), RssMiB());
    auto [mw, mc] = g.StepInto("MainMenuScene", true);
    std::printf("entry MainMenuScene %.6f %.6f\n", mw, mc);
    g.Settle(60, true);
    std::printf("mem MainMenuScene %.0f %.1f\n", double(g.renderer->TextureBytes()), RssMiB());
    double peakTex = 0;
    for (const char* target : kLine) {
        LeaveFor(g, target);
        auto [lw, lc] = g.StepInto("LoadingScene");
        std::printf("entry LoadingScene>%s %.6f %.6f\n", target, lw, lc);
        g.lastPaced = Wall();
        for (int i = 0; i < 400 && g.e.ActiveSceneName() == "LoadingScene"; ++i) {
            g.PacedStep();
            peakTex = std::max(peakTex, double(g.renderer->TextureBytes()));
        }
        auto [tw, tc] = g.StepInto(target);
        std::printf("entry %s %.6f %.6f\n", target, tw, tc);
        if (std::getenv("ENTRY_VERBOSE"))
            std::fprintf(stderr, "entry %s: waited for %d pictures, rasterised %d, %d texture switches, %d quads\n",
                         target, g.sdl().lastFrameStats().waited, g.sdl().lastFrameStats().rasterised,
                         g.sdl().lastFrameStats().textureSwitches, g.sdl().lastFrameStats().quads);
        // Settling: the scene's ordinary frames, the median of the last 30 of 90.
        std::vector<double> fw, fc;
        for (int i = 0; i < 90; ++i) {
            double w = Wall(), c = Cpu();
            g.Step();
            if (i >= 60) {
                fw.push_back(Wall() - w);
                fc.push_back(Cpu() - c);
            }
        }
        std::printf("steady %s %.6f %.6f\n", target, benchkit::Median(fw), benchkit::Median(fc));
        peakTex = std::max(peakTex, double(g.renderer->TextureBytes()));
        std::printf("mem %s %.0f %.1f\n", target, double(g.renderer->TextureBytes()), RssMiB());
        if (std::string(target) == "FinalScene") {
            // Its rate dialog opens at 2 s: a dim over the whole screen and the panel, once it has popped.
            g.Settle(90);
            fw.clear();
            fc.clear();
            for (int i = 0; i < 30; ++i) {
                double w = Wall(), c = Cpu();
                g.Step();
                fw.push_back(Wall() - w);
                fc.push_back(Cpu() - c);
            }
            std::printf("steady FinalScene+dialog %.6f %.6f\n", benchkit::Median(fw), benchkit::Median(fc));
        }
        if (std::getenv("ENTRY_VERBOSE")) std::fprintf(stderr, "== %s\n%s", target, g.sdl().CacheReport().c_str());
    }
    std::printf("peak %.0f %.1f\n", peakTex, PeakRssMiB());
    std::fflush(stdout);
    std::_Exit(0);
}

// Live texture bytes after every frame: the peak, the scene it came in and when, each scene's own
// peak (in the order first visited), and with ENTRY_VERBOSE the cache as it was at the peak.
struct PeakWatch {
    Game& g;
    long long frames = 0;  // since the run started
    std::string scene;     // on screen
    long long sceneFrame = 0;
    double peak = 0, at = 0, into = 0;
    std::string peakScene, report;
    std::vector<std::pair<std::string, double>> perScene;
    std::map<std::string, std::string> sceneReports;  // the cache at each scene's peak
    bool verbose = std::getenv("ENTRY_VERBOSE") != nullptr;

    // Each scene entry (wall ms, from the end of the frame that asked for it to the end of the
    // new scene's first frame) and how many pictures that frame waited for, in order.
    struct Entry {
        std::string scene;
        double ms;
        int waited;
    };
    std::vector<Entry> entries;
    bool paced = false;  // the splash's and the loading scene's frames at 60 a second

    explicit PeakWatch(Game& game) : g(game) {}
    void Step() {
        // A scene opens at the end of the frame that asks for it: the frame is the old scene's.
        std::string drawn = g.e.ActiveSceneName();
        double asked = g.markWall;
        // An entry frame is timed as it runs, with no wait for its turn before it.
        bool pace = paced && drawn == scene &&
                    (drawn == "SplashScene" || drawn == "LoadingScene" || drawn == "MainMenuScene");
        pace ? g.PacedStep() : g.Step();
        if (!pace) g.lastPaced = Wall();
        ++frames;
        if (drawn != scene) {
            scene = drawn;
            sceneFrame = frames;
            if (frames > 1) entries.push_back({drawn, (Wall() - asked) * 1e3, g.sdl().lastFrameStats().waited});
        }
        double b = double(g.renderer->TextureBytes());
        auto it = std::find_if(perScene.begin(), perScene.end(), [&](auto& x) { return x.first == scene; });
        if (it == perScene.end()) {
            perScene.emplace_back(scene, b);
            if (verbose) sceneReports[scene] = Format("%.3f s into it\n", 0.0) + g.sdl().CacheReport();
        } else if (b > it->second) {
            it->second = b;
            if (verbose) sceneReports[scene] = Format("%.3f s into it\n", (frames - sceneFrame) / 60.0) + g.sdl().CacheReport();
        }
        if (b <= peak) return;
        peak = b;
        peakScene = scene;
        at = frames / 60.0;
        into = (frames - sceneFrame) / 60.0;
        if (verbose) report = g.sdl().CacheReport();
    }
    void Until(const std::string& target, int limit = 2000) {
        for (int i = 0; i < limit && g.e.ActiveSceneName() != target; ++i) Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Step();
    }
    // "scenepeak NAME BYTES" per scene, then "peak BYTES SCENE T INTO RSS" (T: seconds since the
    // run started, INTO: since the scene opened).
    void Print(const char* run) {
        for (auto& [name, b] : perScene) std::printf("scenepeak %s %.0f\n", name.c_str(), b);
        for (auto& en : entries) std::printf("gameentry %s %.2f %d\n", en.scene.c_str(), en.ms, en.waited);
        std::printf("peak %.0f %s %.3f %.3f %.1f\n", peak, peakScene.c_str(), at, into, PeakRssMiB());
        if (verbose) {
            for (auto& [name, b] : perScene)
                std::fprintf(stderr, "== %s: %s's peak %.2f MB, %s", run, name.c_str(), b / 1e6,
                             sceneReports[name].c_str());
            std::fprintf(stderr, "== %s: peak %.2f MB in %s at %.3f s (%.3f s into it)\n%s", run, peak / 1e6,
                         peakScene.c_str(), at, into, report.c_str());
        }
        std::fflush(stdout);
    }
};

// The line as ChildLine runs it, sampled after every frame; each scene stays 1.5 s, the final scene
// 4 s, past its rate dialog (at 2 s) and that dialog's pop. The splash, menu and loading scene are
// paced at 60 frames a second, as in play.
int ChildPeakLine() {
    Game g;
    PeakWatch w(g);
    w.paced = true;
    g.e.LoadSceneNow("SplashScene");
    w.Step();
    w.Until("MainMenuScene");
    w.Frames(60);
    for (const char* target : kLine) {
        LeaveFor(g, target);
        w.Until("LoadingScene");
        w.Frames(1);
        w.Until(target, 400);
        w.Frames(std::string(target) == "FinalScene" ? 240 : 90);
    }
    w.Print("line");
    std::_Exit(0);
}

// The pixel lines of the whole-game script are for a 540 × 960 screen; the bench's is twice that.
constexpr float kScriptScreenScale = 2;

// The whole game as a player plays it (the tests' whole-game script), as a headless run plays it
// at 1080 × 1920, sampled after every frame.
int ChildGame() {
    Game g(true);
    Settings::LoadFile(Resources::AssetPath("settings.json"));
    Settings::Override("snapshotFolder", g.dataDir + "/pictures/");
    InputScript file, script;
    if (!file.LoadFile(DULCINO_SOURCE_DIR "/tests/game/stations/whole_game.input")) return 1;
    for (ScriptEvent ev : file.Events()) {
        if (!ev.byName && ev.key == Key::None) ev.pos = ev.pos * kScriptScreenScale;
        script.Add(ev);
    }
    std::vector<std::string> scenes;
    int traced = AddTraceSink([&](const std::string& kind, const std::string& detail) {
        if (kind == "scene") scenes.push_back(detail);
    });
    PeakWatch w(g);
    w.paced = true;
    g.e.LoadSceneNow(g.e.SceneList().empty() ? "SplashScene" : g.e.SceneList()[0]);
    while (!g.e.platform().quitRequested && !(script.Done() && w.frames / 60.0 > script.LastTime() + 1.0)) {
        script.Feed(g.e, (w.frames + 1) / 60.0);
        w.Step();
    }
    RemoveTraceSink(traced);
    std::string path;
    for (auto& s : scenes) path += " " + s;
    std::printf("scenes %zu%s\n", scenes.size(), path.c_str());
    w.Print("whole game");
    std::_Exit(0);
}

int ChildCycles() {
    Game g;
    g.e.LoadSceneNow("MainMenuScene");
    g.Settle(30, true);
    // The ads come when they come, as in a window: the menu waits for its banner and the native
    // ad (at most 20 s), so their first loads are not counted as growth of a cycle.
    auto loaded = [&] {
        auto* ads = g.e.FindObjectOfType<dulcino::AdMobScript>();
        auto* native = g.e.FindObjectOfType<dulcino::NativeAdScript>();
        return ads && ads->IsBannerLoaded() && native && native->IsAdLoaded();
    };
    g.lastPaced = Wall();
    for (int i = 0; i < 1200 && !loaded(); ++i) g.PacedStep();
    if (!loaded()) std::fprintf(stderr, "cycles: the ads did not load in 20 s\n");
    g.Settle(30, true);
    for (int i = 0; i < 10; ++i) {
        dulcino::OpenThroughLoadingScene("CakeMakingScene");
        g.StepInto("LoadingScene");
        g.StepInto("CakeMakingScene", true);
        g.Settle(60);
        dulcino::OpenThroughLoadingScene("MainMenuScene");
        g.StepInto("LoadingScene");
        g.StepInto("MainMenuScene", true);
        g.Settle(30, true);
        std::printf("cycle %d %.1f %.0f\n", i + 1, RssMiB(), double(g.renderer->TextureBytes()));
    }
    std::fflush(stdout);
    std::_Exit(0);
}

// --- parent

std::string g_self;

// Runs this program with `args` under `taskset -c cpus` (all CPUs when empty); its output.
std::string Run(const std::string& cpus, std::vector<std::string> args) { return benchkit::RunChild(g_self, cpus, args); }

using benchkit::Median;

void Entries(const std::string& cpus, const char* label, int reps) {
    std::vector<std::string> scenes = {"SplashScene", "MainMenuScene", "LoadingScene"};
    for (auto* s : kLine)
        if (std::string(s) != "MainMenuScene") scenes.push_back(s);
    std::map<std::string, std::vector<double>> coldW, coldC, gameW, gameC, steadyW, steadyC;
    for (int r = 0; r < reps; ++r) {
        for (auto& s : scenes) {
            std::istringstream in(Run(cpus, {"--child-cold", s}));
            std::string kind, name;
            double w, c;
            while (in >> kind >> name >> w >> c) {
                coldW[name].push_back(w);
                coldC[name].push_back(c);
            }
        }
        std::istringstream in(Run(cpus, {"--child-line"}));
        for (std::string line; std::getline(in, line);) {
            std::istringstream l(line);
            std::string kind, name;
            double w, c;
            if (!(l >> kind >> name >> w >> c)) continue;
            if (kind == "steady") {
                steadyW[name].push_back(w);
                steadyC[name].push_back(c);
            }
            if (kind != "entry" && kind != "launch") continue;
            if (name.rfind("LoadingScene>", 0) == 0) name = "LoadingScene";
            gameW[name].push_back(w);
            gameC[name].push_back(c);
        }
    }
    std::printf("\n-- entry frames, %s (medians of %d runs; in game: over every pass of the run)\n", label, reps);
    std::printf("%-18s %14s %14s %14s %14s %14s %14s\n", "scene", "in game wall", "in game CPU", "cold wall", "cold CPU",
                "steady wall", "steady CPU");
    for (auto& s : scenes) {
        auto ms = [](const std::vector<double>& v) { return v.empty() ? -1.0 : Median(v) * 1000; };
        auto mx = [](const std::vector<double>& v) {
            return v.empty() ? -1.0 : *std::max_element(v.begin(), v.end()) * 1000;
        };
        std::printf("%-18s %8.1f ms%s %11.1f ms %11.1f ms %11.1f ms %11.1f ms %11.1f ms\n", s.c_str(), ms(gameW[s]),
                    s == "SplashScene" ? "*" : " ", ms(gameC[s]), ms(coldW[s]), ms(coldC[s]), ms(steadyW[s]),
                    ms(steadyC[s]));
        if (s == "LoadingScene" || s == "MainMenuScene")
            std::printf("%-18s %8.1f ms (worst pass)\n", "", mx(gameW[s]));
        if (s == "FinalScene")
            std::printf("%-18s %74.1f ms %11.1f ms\n", "  its dialog open", ms(steadyW["FinalScene+dialog"]),
                        ms(steadyC["FinalScene+dialog"]));
    }
    std::printf("* the splash is the launch: it is opened cold in the game too\n");
}

void Memory() {
    std::printf("\n-- texture bytes and RSS once each scene has settled (one run of the line)\n");
    std::istringstream in(Run("", {"--child-line"}));
    for (std::string line; std::getline(in, line);) {
        std::istringstream l(line);
        std::string kind, name;
        double a, b;
        if (l >> kind) {
            if (kind == "mem" && l >> name >> a >> b)
                std::printf("%-18s textures %6.1f MB   RSS %6.1f MiB\n", name.c_str(), a / 1e6, b);
            else if (kind == "peak" && l >> a >> b)
                std::printf("%-18s textures %6.1f MB   RSS %6.1f MiB (aim: 40 MB, 150 MiB)\n", "peak", a / 1e6, b);
        }
    }
    std::printf("\n-- RSS over ten menu -> station -> menu cycles\n");
    std::istringstream cy(Run("", {"--child-cycles"}));
    std::vector<double> rss;
    for (std::string line; std::getline(cy, line);) {
        std::istringstream l(line);
        std::string kind;
        int n;
        double r, t;
        if (l >> kind >> n >> r >> t && kind == "cycle") {
            rss.push_back(r);
            std::printf("cycle %2d  RSS %6.1f MiB  textures %6.1f MB\n", n, r, t / 1e6);
        }
    }
    if (rss.size() >= 2)
        std::printf("growth from cycle 1 to %zu: %+.1f %% (aim: within 5 %%)\n", rss.size(),
                    (rss.back() / rss.front() - 1) * 100);
}

// Every scene entry of the whole scripted game (the player's choices shown where the line shows
// the defaults: the final scene opens on the background chosen at the decoration station), on all
// CPUs, 4 and 1.
void GameEntries() {
    for (auto [cpus, label] : {std::pair{"", "all CPUs"}, std::pair{"0-3", "4 CPUs"}, std::pair{"0", "1 CPU"}}) {
        std::printf("\n-- every entry of the whole game, %s (ms, median of 3 runs; pictures waited for, most of a run)\n",
                    label);
        std::vector<std::string> names;
        std::vector<std::vector<double>> ms;
        std::vector<int> waited;
        for (int r = 0; r < 3; ++r) {
            std::istringstream in(Run(cpus, {"--child-game"}));
            size_t i = 0;
            for (std::string line; std::getline(in, line);) {
                std::istringstream l(line);
                std::string kind, name;
                double m = 0;
                int w = 0;
                if (!(l >> kind >> name >> m >> w) || kind != "gameentry") continue;
                if (i == names.size()) names.push_back(name), ms.emplace_back(), waited.push_back(0);
                ms[i].push_back(m);
                waited[i] = std::max(waited[i], w);
                ++i;
            }
        }
        double worst = 0;
        std::string worstScene;
        for (size_t i = 0; i < names.size(); ++i) {
            double m = Median(ms[i]);
            std::printf("  %-16s %6.1f  %d\n", names[i].c_str(), m, waited[i]);
            if (m > worst) worst = m, worstScene = names[i];
        }
        std::printf("worst %.1f ms (%s) (aim: under 16 ms on 4 CPUs, under 50 on 1)\n", worst, worstScene.c_str());
    }
}

// Live textures sampled after every frame, over the line and over the whole game.
void Peaks() {
    for (auto [child, label] : {std::pair{"--child-peak-line", "the line, the final scene for 4 s"},
                                std::pair{"--child-game", "the whole game as the tests' script plays it"}}) {
        std::printf("\n-- live textures after every frame: %s\n", label);
        std::istringstream in(Run("", {child}));
        for (std::string line; std::getline(in, line);) {
            std::istringstream l(line);
            std::string kind, name;
            double a = 0, t = 0, into = 0, rss = 0;
            if (!(l >> kind)) continue;
            if (kind == "scenes") {
                std::printf("%s\n", line.c_str());
            } else if (kind == "scenepeak" && l >> name >> a) {
                std::printf("%-18s peak textures %6.1f MB\n", name.c_str(), a / 1e6);
            } else if (kind == "peak" && l >> a >> name >> t >> into >> rss) {
                std::printf("%-18s textures %6.1f MB in %s at %.2f s (%.2f s into it), RSS peak %.1f MiB "
                            "(aim: 40 MB, 150 MiB)\n",
                            "peak", a / 1e6, name.c_str(), t, into, rss);
            }
        }
    }
    GameEntries();
}
}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 && !std::strcmp(argv[1], "--child-cold")) return ChildCold(argv[2]);
    if (argc > 1 && !std::strcmp(argv[1], "--child-line")) return ChildLine();
    if (argc > 1 && !std::strcmp(argv[1], "--child-cycles")) return ChildCycles();
    if (argc > 1 && !std::strcmp(argv[1], "--child-peak-line")) return ChildPeakLine();
    if (argc > 1 && !std::strcmp(argv[1], "--child-game")) return ChildGame();
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    g_self = n > 0 ? std::string(path, size_t(n)) : argv[0];
    bool quick = argc > 1 && !std::strcmp(argv[1], "--quick");
    int cpus = dulsdl::RasterPool::UsableCpus();
    std::printf("bench_entry: %d CPUs usable\n", cpus);
    Entries("", "all CPUs", quick ? 1 : 3);
    if (!quick) {
        Entries("0-3", "taskset -c 0-3 (4 CPUs)", 3);
        Entries("0", "taskset -c 0 (1 CPU)", 3);
    }
    Memory();
    Peaks();
    return 0;
}
