// The game in a real window, on SDL's OpenGL renderer (under Xvfb: Mesa's llvmpipe), each part
// against raw SDL in the same window and the same run:
//   drawlist   the ingredients station's real draw list drawn by our renderer, against the very
//              geometry calls it makes (textures, vertices, blend modes) made through raw
//              SDL_RenderGeometry, and raw SDL_RenderCopyEx (one call per quad); aim: ours at most
//              1.05 × raw geometry.
//   idle       process CPU of the main menu left alone, against a bare SDL loop that clears and
//              presents with vsync in a window of the game's size (and one that also copies a
//              full-window texture); aim: at most 1.2 × the bare loop. Also each one's frame rate
//              (the menu paces itself where it copies only what changed to the screen). Beside it,
//              the menu's own frames drawn whole by ours against the same geometry calls replayed
//              through raw SDL.
//   present    time from process start to the game's first present (its launch screen) and to
//              its first frame with the splash's pictures, each against a bare SDL window of the
//              game's window's size and flags that clears and presents once; aim: at most 1.3 ×.
//              Also against a bare window that shows one picture of its size in its first frame.
//              The bare windows are a program of SDL alone (window_bench_bare, beside this one);
//              the bare window of this binary, which loads all the game's libraries before its
//              main, is shown beside them. Quiet (all CPUs), and busy: every child pinned to 4 CPUs
//              that two busy loops share.
//              The game opens the machine's own sound device, as a player's start does.
// Figures are medians of several paired runs, each ratio taken within its pair.
//   playthrough a scripted run of the whole game (the tests' whole-game input) in the window: frame-time
//              histogram, the longest frame, frames over 16 ms and over 700 ms, on all CPUs and
//              pinned to one with taskset; aim: none over 700 ms on 1 CPU.
// Needs a display: ./dev bench runs it under xvfb-run. Usage: bench_window [part...]
#include <SDL.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/child_runs.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"
#include "game/app.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"

extern char** environ;

namespace {
using namespace dul;
using Clock = std::chrono::steady_clock;

constexpr int kW = 1080, kH = 1920;
std::string g_self;

double Now() { return std::chrono::duration<double>(Clock::now().time_since_epoch()).count(); }
double CpuSeconds() {
    rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_utime.tv_usec * 1e-6 + u.ru_stime.tv_sec + u.ru_stime.tv_usec * 1e-6;
}

std::string Run(const std::string& cpus, std::vector<std::string> args, double* startedAt = nullptr) {
    return benchkit::RunChild(g_self, cpus, args, [&] {
        if (startedAt) *startedAt = Now();
    });
}

using benchkit::Median;

// A window as the game opens one (same flags, renderer flags and place), of w × h points.
SDL_Window* OpenWindow(SDL_Renderer** r, bool vsync, int w = kW, int h = kH) {
    SDL_Window* win = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!win) return nullptr;
    *r = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                         (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    return *r ? win : nullptr;
}

// The size of the window the game drew its first frame in (it shrinks an emulated screen to fit
// the desktop): the bare loops open theirs just as large.
void GameWindowSize(int& w, int& h) {
    w = kW;
    h = kH;
    if (SDL_Window* win = SDL_GL_GetCurrentWindow()) SDL_GetWindowSize(win, &w, &h);
}

// The renderer done with everything asked so far: one pixel read back.
void Finish(SDL_Renderer* r) {
    SDL_Rect one{kW / 2, kH / 2, 1, 1};
    Uint32 px;
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

// --- draw list

// The very geometry calls our renderer made, straight through SDL: the reference it is held to.
void Replay(SDL_Renderer* sr, const std::vector<dulsdl::SdlRenderer::GeometryCall>& calls) {
    for (auto& c : calls) {
        if (c.tex) {
            SDL_SetTextureBlendMode(c.tex, c.blend);
            SDL_SetTextureScaleMode(c.tex, c.scale);
        } else {
            SDL_SetRenderDrawBlendMode(sr, c.blend);
        }
        SDL_RenderGeometry(sr, c.tex, c.verts.data(), int(c.verts.size()), c.indices.data(), int(c.indices.size()));
    }
}

int PartDrawList() {
    SetLogQuiet(true);
    SDL_Renderer* sr = nullptr;
    SDL_Window* win = OpenWindow(&sr, false);
    if (!win) {
        std::printf("drawlist: no window (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_RendererInfo info;
    SDL_GetRendererInfo(sr, &info);
    Resources::SetAssetRoot(DULCINO_SOURCE_DIR "/assets");
    Engine e;
    e.platform().screen = {float(kW), float(kH)};
    e.platform().dpi = 440;
    dulcino::Options o;
    dulcino::SetUpEngine(e, o);
    auto ours = std::make_unique<dulsdl::SdlRenderer>(sr, win);
    ours->SetSkipUnchanged(false);
    ours->SetBackgroundUpgrades(false);
    RenderSystem::Of(e)->SetRenderer(ours.get());
    e.LoadSceneNow("CakeMakingScene");
    for (int i = 0; i < 150; ++i) e.Step(1.0 / 60);  // the first pair offered, items idling
    ours->FinishPreparing();
    e.Step(1.0 / 60);
    DrawList list;
    for (const DrawCmd& c : RenderSystem::Of(e)->frame().cmds)
        if (c.kind != DrawCmd::Kind::Text) list.cmds.push_back(c);
    RenderView view = RenderSystem::Of(e)->View();
    ours->Render(list, view);  // anything still missing is made now

    // The very calls ours makes for this list (textures, vertices, blend modes), made through raw
    // SDL: what ours adds over them is the draw path's own cost.
    std::vector<dulsdl::SdlRenderer::GeometryCall> calls;
    ours->RecordGeometry(&calls);
    ours->Render(list, view);
    ours->RecordGeometry(nullptr);
    size_t quads = 0;
    for (auto& c : calls) quads += c.verts.size() / 4;

    auto clear = [&] {
        SDL_SetRenderTarget(sr, nullptr);
        SDL_RenderSetClipRect(sr, nullptr);
        SDL_SetRenderDrawColor(sr, 24, 16, 12, 255);  // as ours clears a window
        SDL_RenderClear(sr);
    };
    auto drawOurs = [&] { ours->Render(list, view); };
    auto drawGeometry = [&] {
        clear();
        Replay(sr, calls);
        SDL_SetRenderDrawBlendMode(sr, SDL_BLENDMODE_BLEND);
    };
    // One SDL_RenderCopyEx per quad (a fill for an untextured one), the quad's box turned by its angle.
    auto drawCopies = [&] {
        clear();
        for (auto& c : calls) {
            int tw = 0, th = 0;
            if (c.tex) SDL_QueryTexture(c.tex, nullptr, nullptr, &tw, &th);
            for (size_t i = 0; i + 3 < c.verts.size(); i += 4) {
                const SDL_Vertex* q = &c.verts[i];
                const SDL_FPoint &p0 = q[0].position, &p1 = q[1].position, &p3 = q[3].position;
                float w = std::hypot(p1.x - p0.x, p1.y - p0.y), h = std::hypot(p3.x - p0.x, p3.y - p0.y);
                SDL_FPoint mid{(q[1].position.x + q[3].position.x) * 0.5f, (q[1].position.y + q[3].position.y) * 0.5f};
                SDL_FRect dst{mid.x - w * 0.5f, mid.y - h * 0.5f, w, h};
                double angle = std::atan2(p1.y - p0.y, p1.x - p0.x) * 180 / M_PI;
                SDL_Color k = q[0].color;
                if (!c.tex) {
                    SDL_SetRenderDrawBlendMode(sr, c.blend);
                    SDL_SetRenderDrawColor(sr, k.r, k.g, k.b, k.a);
                    SDL_RenderFillRectF(sr, &dst);
                    continue;
                }
                float u0 = std::min(q[0].tex_coord.x, q[1].tex_coord.x), u1 = std::max(q[0].tex_coord.x, q[1].tex_coord.x);
                float v0 = std::min(q[0].tex_coord.y, q[3].tex_coord.y), v1 = std::max(q[0].tex_coord.y, q[3].tex_coord.y);
                SDL_Rect src{int(u0 * tw), int(v0 * th), std::max(1, int((u1 - u0) * tw)), std::max(1, int((v1 - v0) * th))};
                SDL_SetTextureColorMod(c.tex, k.r, k.g, k.b);
                SDL_SetTextureAlphaMod(c.tex, k.a);
                SDL_SetTextureBlendMode(c.tex, c.blend);
                SDL_RenderCopyExF(sr, c.tex, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
                SDL_SetTextureColorMod(c.tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.tex, 255);
            }
        }
        SDL_SetRenderDrawBlendMode(sr, SDL_BLENDMODE_BLEND);
    };
    // Rounds of frames, the three ways frame by frame in turns (each first, second and third as
    // often), every frame finished before the next; a round's ratio is of its three sums, so the
    // machine's load (shared, drifting) weighs on each way alike. Medians of the rounds are shown.
    constexpr int kRounds = 15, kFrames = 21;
    for (int i = 0; i < 10; ++i) {  // warm: textures resident, shaders made
        drawOurs();
        drawGeometry();
        drawCopies();
        Finish(sr);
    }
    std::vector<double> oursMs, geomMs, copyMs, toGeom, toCopy;
    auto timed = [&](auto& draw, double& sum) {
        double t0 = Now();
        draw();
        Finish(sr);
        sum += Now() - t0;
    };
    for (int round = 0; round < kRounds; ++round) {
        double o = 0, g = 0, c = 0;
        for (int i = 0; i < kFrames; ++i) {
            switch (i % 3) {
                case 0: timed(drawOurs, o), timed(drawGeometry, g), timed(drawCopies, c); break;
                case 1: timed(drawGeometry, g), timed(drawCopies, c), timed(drawOurs, o); break;
                default: timed(drawCopies, c), timed(drawOurs, o), timed(drawGeometry, g); break;
            }
        }
        oursMs.push_back(o * 1000 / kFrames);
        geomMs.push_back(g * 1000 / kFrames);
        copyMs.push_back(c * 1000 / kFrames);
        toGeom.push_back(o / g);
        toCopy.push_back(o / c);
    }
    drawOurs();
    int switches = ours->lastFrameStats().textureSwitches, geometryCalls = ours->lastFrameStats().geometryCalls;
    std::printf("drawlist: renderer %s, %dx%d; %zu quads in %zu geometry calls; ours %d texture switches, %d geometry "
                "calls\n",
                info.name, kW, kH, quads, calls.size(), switches, geometryCalls);
    std::printf("drawlist: ours %.3f ms  raw SDL_RenderGeometry %.3f ms  raw SDL_RenderCopyEx %.3f ms  ours/geometry "
                "%.3f (aim <= 1.05)  ours/copyEx %.3f (medians of %d rounds of %d frames each way, ratios within a round)\n",
                Median(oursMs), Median(geomMs), Median(copyMs), Median(toGeom), Median(toCopy), kRounds, kFrames);
    RenderSystem::Of(e)->SetRenderer(nullptr);
    ours.reset();
    SDL_DestroyWindow(win);
    return 0;
}

// --- idle CPU and first present: children

// The game at its main menu on a kW × kH screen in a window, left alone; CPU share over frames
// 120..720. Prints "idle CPU WALL W H" (W × H: its window's size).
int ChildIdleGame() {
    SetLogQuiet(true);
    dulcino::Options o;
    o.scene = "MainMenuScene";
    o.screenW = kW;
    o.screenH = kH;
    o.screenGiven = true;
    o.frames = 720;
    o.dataDir = std::filesystem::temp_directory_path() / ("dulcino-idle-" + std::to_string(getpid()));
    int n = 0, w = kW, h = kH;
    double w0 = 0, c0 = 0;
    o.onFrame = [&](double) {
        if (++n == 1) GameWindowSize(w, h);
        if (n == 120) {
            w0 = Now();
            c0 = CpuSeconds();
        }
    };
    dulcino::RunGame(o);
    std::printf("idle %.4f %.4f %d %d\n", CpuSeconds() - c0, Now() - w0, w, h);
    std::fflush(stdout);
    std::_Exit(0);
}

// A bare loop in a window of w × h: clear (and, with `copy`, one full-window texture) and present
// with vsync.
int ChildIdleBare(bool copy, int w, int h) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Renderer* r = nullptr;
    SDL_Window* win = OpenWindow(&r, true, w, h);
    if (!win) return 1;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
    std::vector<Uint32> px(size_t(w) * h, 0xFFF4E0FFu);
    SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
    double w0 = 0, c0 = 0;
    for (int i = 0; i < 720; ++i) {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
        if (i == 120) {
            w0 = Now();
            c0 = CpuSeconds();
        }
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        if (copy) SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderPresent(r);
    }
    std::printf("idle %.4f %.4f %d %d\n", CpuSeconds() - c0, Now() - w0, w, h);
    std::fflush(stdout);
    std::_Exit(0);
}

// The main menu's own frames, in a window of w × h with vsync, drawn whole two ways in one process:
// by the engine and our renderer (update, draw list, geometry, present), and as the very geometry
// calls those frames made, replayed through raw SDL and presented. Prints "replay OURS RAW" in
// process CPU per second of each.
int ChildIdleReplay(int w, int h) {
    SetLogQuiet(true);
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Renderer* sr = nullptr;
    SDL_Window* win = OpenWindow(&sr, true, w, h);
    if (!win) return 1;
    Resources::SetAssetRoot(DULCINO_SOURCE_DIR "/assets");
    Engine e;
    e.platform().screen = {float(w), float(h)};  // the window's own pixels, as the game draws into it
    e.platform().dpi = 440;
    dulcino::Options o;
    dulcino::SetUpEngine(e, o);
    auto ours = std::make_unique<dulsdl::SdlRenderer>(sr, win);
    // Every frame drawn whole, as the replay draws it (the game itself draws only what changed).
    ours->SetSkipUnchanged(false);
    RenderSystem::Of(e)->SetRenderer(ours.get());
    e.LoadSceneNow("MainMenuScene");
    auto pump = [] {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
        }
    };
    constexpr int kFrames = 360;
    for (int i = 0; i < 120; ++i) {  // settled: pictures made, crops done
        pump();
        e.Step(1.0 / 60);
        ours->Present();
    }
    ours->FinishPreparing();
    std::vector<std::vector<dulsdl::SdlRenderer::GeometryCall>> frames(kFrames);
    double c0 = CpuSeconds(), w0 = Now();
    // A present that does not wait for the refresh (parts copied to the screen) is paced as the
    // game's loop paces it, to the same 60 frames a second as the replay's swaps.
    double due = w0;
    for (int i = 0; i < kFrames; ++i) {
        pump();
        ours->RecordGeometry(&frames[size_t(i)]);
        e.Step(1.0 / 60);
        ours->Present();
        due += 1.0 / 60;
        if (!ours->PresentWaitsForRefresh() && due > Now())
            std::this_thread::sleep_for(std::chrono::duration<double>(due - Now()));
    }
    ours->RecordGeometry(nullptr);
    double oursShare = (CpuSeconds() - c0) / (Now() - w0) * 100;
    c0 = CpuSeconds();
    w0 = Now();
    for (auto& calls : frames) {
        pump();
        SDL_SetRenderTarget(sr, nullptr);
        SDL_RenderSetClipRect(sr, nullptr);
        SDL_SetRenderDrawColor(sr, 24, 16, 12, 255);
        SDL_RenderClear(sr);
        Replay(sr, calls);
        SDL_RenderPresent(sr);
    }
    double rawShare = (CpuSeconds() - c0) / (Now() - w0) * 100;
    std::printf("replay %.2f %.2f\n", oursShare, rawShare);
    std::fflush(stdout);
    std::_Exit(0);
}

// Prints "LAUNCH FIRST W H": the clocks when the game's launch screen and its first frame are on
// screen (LAUNCH 0: it showed none), its window's size. `sound`: SDL_AUDIODRIVER for the game,
// "-" for the machine's default.
int ChildFirstGame(const std::string& sound) {
    if (sound == "-") unsetenv("SDL_AUDIODRIVER");
    else setenv("SDL_AUDIODRIVER", sound.c_str(), 1);
    std::freopen("/dev/null", "w", stderr);  // the sound libraries' own complaints
    SetLogQuiet(true);
    dulcino::Options o;
    o.screenW = kW;
    o.screenH = kH;
    o.screenGiven = true;
    o.frames = 1;
    o.dataDir = std::filesystem::temp_directory_path() / ("dulcino-first-" + std::to_string(getpid()));
    static double launch = 0;
    o.onLaunchFrame = [] { launch = Now(); };
    o.onFrame = [](double) {
        double t = Now();
        int w, h;
        GameWindowSize(w, h);
        std::printf("%.6f %.6f %d %d\n", launch, t, w, h);
        std::fflush(stdout);
        std::_Exit(0);
    };
    dulcino::RunGame(o);
    return 1;
}

int ChildFirstBare(int w, int h) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Renderer* r = nullptr;
    SDL_Window* win = OpenWindow(&r, true, w, h);
    if (!win) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("%.6f %d %d\n", Now(), w, h);
    std::fflush(stdout);
    std::_Exit(0);
}

// --- the whole game, scripted

// The tests' whole-game input (kept in step with the game by tools/playthrough/whole_game.py),
// made for a 540 × 960 screen: its lines in screen pixels are scaled to kW × kH (names and canvas
// offsets need nothing). Returns the scaled copy's path, empty if the input cannot be read.
std::string ScaledWholeGameInput() {
    std::ifstream in(DULCINO_SOURCE_DIR "/tests/game/stations/whole_game.input");
    if (!in) return "";
    std::string path = std::filesystem::temp_directory_path() / ("dulcino-play-" + std::to_string(getpid()) + ".input");
    std::ofstream out(path);
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string t, kind, x, y;
        if (line[0] != '#' && words >> t >> kind >> x >> y && (kind == "down" || kind == "move" || kind == "up") &&
            x[0] != '@') {
            char buf[128];
            std::snprintf(buf, sizeof buf, "%s %s %g %g", t.c_str(), kind.c_str(), std::atof(x.c_str()) * kW / 540,
                          std::atof(y.c_str()) * kH / 960);
            line = buf;
        }
        out << line << "\n";
    }
    return out ? path : "";
}

int ChildPlay() {
    SetLogQuiet(true);
    dulcino::Options o;
    o.screenW = kW;
    o.screenH = kH;
    o.screenGiven = true;
    o.input = ScaledWholeGameInput();
    if (o.input.empty()) return 1;
    // No interstitials: in a window ads load in real time, so one could show at another moment
    // than the input expects; without them the taps that would close one land on nothing.
    o.ads = "no-fill";
    o.dataDir = std::filesystem::temp_directory_path() / ("dulcino-play-" + std::to_string(getpid()));
    std::vector<double> ms;
    o.onFrame = [&](double s) { ms.push_back(s * 1000); };
    int rc = dulcino::RunGame(o);
    std::filesystem::remove(o.input);
    for (double m : ms) std::printf("%.3f\n", m);
    std::fflush(stdout);
    std::_Exit(rc);
}

struct Idle {
    double share = 0;  // CPU time over wall time, %
    double fps = 0;    // of the 600 frames measured
    int w = 0, h = 0;
};
Idle ParseIdle(const std::string& out) {
    Idle r;
    double c = 0, wall = 0;
    std::istringstream in(out);
    std::string k;
    in >> k >> c >> wall >> r.w >> r.h;
    r.share = wall > 0 ? c / wall * 100 : 0;
    r.fps = wall > 0 ? 600 / wall : 0;
    return r;
}

// Paired runs: each bare loop runs right after the game, in a window of the game's size; the
// ratios are taken within a pair and their medians shown.
void IdleCpu() {
    constexpr int kPairs = 5;
    std::vector<double> game, bare, copy, toBare, toCopy, replayOurs, replayRaw, toRaw, gameFps, bareFps;
    int w = 0, h = 0;
    for (int i = 0; i < kPairs; ++i) {
        Idle g = ParseIdle(Run("", {"--child-idle-game"}));
        w = g.w > 0 ? g.w : kW;
        h = g.h > 0 ? g.h : kH;
        Idle b = ParseIdle(Run("", {"--child-idle-bare", std::to_string(w), std::to_string(h)}));
        Idle c = ParseIdle(Run("", {"--child-idle-copy", std::to_string(w), std::to_string(h)}));
        game.push_back(g.share);
        bare.push_back(b.share);
        gameFps.push_back(g.fps);
        bareFps.push_back(b.fps);
        copy.push_back(c.share);
        toBare.push_back(g.share / std::max(0.1, b.share));
        toCopy.push_back(g.share / std::max(0.1, c.share));
        std::istringstream r(Run("", {"--child-idle-replay", std::to_string(w), std::to_string(h)}));
        std::string k;
        double ro = 0, rr = 0;
        if (r >> k >> ro >> rr) {
            replayOurs.push_back(ro);
            replayRaw.push_back(rr);
            toRaw.push_back(ro / std::max(0.1, rr));
        }
    }
    std::printf("idle: window %dx%d; main menu %.1f %% CPU  bare present loop %.1f %%  bare loop copying a full-window "
                "texture %.1f %%  menu/bare %.2f (aim <= 1.2)  menu/copy loop %.2f (medians of %d pairs)\n",
                w, h, Median(game), Median(bare), Median(copy), Median(toBare), Median(toCopy), kPairs);
    std::printf("idle: frame rate, main menu %.1f fps  bare present loop %.1f fps\n", Median(gameFps), Median(bareFps));
    std::printf("idle: the menu's own frames drawn whole in one process, ours (update, draw list, renderer) %.1f %% CPU  the same "
                "geometry calls replayed through raw SDL %.1f %%  ours/raw %.2f (medians of %zu)\n",
                Median(replayOurs), Median(replayRaw), Median(toRaw), toRaw.size());
}

// A process spinning on CPUs `cpus` until it is killed: the load of a shared machine.
pid_t StartBusy(const std::string& cpus) {
    std::vector<std::string> argv = {"taskset", "-c", cpus, g_self, "--child-busy"};
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawnp(&pid, "taskset", nullptr, nullptr, cargs.data(), environ) == 0 ? pid : 0;
}

// The last four CPUs this process may use, "a,b,c,d".
std::string FourCpus() {
    cpu_set_t set;
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        for (int c = 0; c < CPU_SETSIZE; ++c)
            if (CPU_ISSET(c, &set)) cpus.push_back(c);
    std::string r;
    for (size_t i = cpus.size() > 4 ? cpus.size() - 4 : 0; i < cpus.size(); ++i)
        r += (r.empty() ? "" : ",") + std::to_string(cpus[i]);
    return r;
}

std::string g_sound = "-";  // SDL_AUDIODRIVER as the bench was given it ("-": none)
std::string g_bare;         // window_bench_bare beside this binary

// Paired runs of the game, the bare window, the bare window of this binary and the bare window
// with a picture, in turns (each first, second, third and fourth as often), after one warm-up run
// of each; ratios within a run.
void FirstPresent(const std::string& cpus, const char* label) {
    constexpr int kRuns = 8;  // each child in each place twice
    std::vector<double> launch, game, bare, linked, picture, toLaunch, toLinked, toGame, toGameLinked, toPicture;
    int w = kW, h = kH;
    // The time from spawning a child to the clocks it prints.
    auto spawn = [&](const std::string& program, std::vector<std::string> args, double& t0) {
        return benchkit::RunChild(program, cpus, args, [&] { t0 = Now(); });
    };
    auto game2 = [&](double& a, double& b) {
        double t0, ta, tb;
        std::istringstream in(spawn(g_self, {"--child-first-game", g_sound}, t0));
        if (!(in >> ta >> tb)) return false;
        a = ta > 0 ? (ta - t0) * 1000 : 0;
        b = (tb - t0) * 1000;
        in >> w >> h;
        return true;
    };
    auto single = [&](const std::string& program, std::vector<std::string> args, double& ms) {
        double t0, t;
        std::istringstream in(spawn(program, std::move(args), t0));
        if (!(in >> t)) return false;
        ms = (t - t0) * 1000;
        return true;
    };
    double gl, gf, bm, lm, pm;
    if (!game2(gl, gf)) {
        std::printf("present (%s): the game showed no frame\n", label);
        return;
    }
    const std::string ws = std::to_string(w), hs = std::to_string(h);
    auto child = [&](int k) {
        switch (k) {
            case 0: return game2(gl, gf);
            case 1: return single(g_bare, {ws, hs}, bm);
            case 2: return single(g_self, {"--child-first-bare", ws, hs}, lm);
            default: return single(g_bare, {ws, hs, "picture"}, pm);
        }
    };
    for (int k = 1; k < 4; ++k) child(k);  // warm-up
    for (int i = 0; i < kRuns; ++i) {
        bool ok = true;
        for (int k = 0; k < 4; ++k) ok = child((i + k) % 4) && ok;
        if (!ok) continue;
        launch.push_back(gl);
        game.push_back(gf);
        bare.push_back(bm);
        linked.push_back(lm);
        picture.push_back(pm);
        double first = gl > 0 ? gl : gf;
        toLaunch.push_back(first / std::max(0.1, bm));
        toLinked.push_back(first / std::max(0.1, lm));
        toGame.push_back(gf / std::max(0.1, bm));
        toGameLinked.push_back(gf / std::max(0.1, lm));
        toPicture.push_back(gf / std::max(0.1, pm));
    }
    std::printf("present (%s): window %sx%s; the game's first present (its launch screen) %.1f ms  bare SDL window "
                "%.1f ms  ratio %.2f (aim <= 1.3)  bare window in the game's binary %.1f ms  ratio %.2f\n",
                label, ws.c_str(), hs.c_str(), Median(launch), Median(bare), Median(toLaunch), Median(linked),
                Median(toLinked));
    std::printf("present (%s): the game's first frame with the splash's pictures %.1f ms  to the bare window %.2f  to "
                "the one in the game's binary %.2f  bare window showing one full-window picture %.1f ms  game/picture "
                "%.2f (medians of %zu runs of the four, from process start)\n",
                label, Median(game), Median(toGame), Median(toGameLinked), Median(picture), Median(toPicture),
                toGame.size());
}

void FirstPresentQuietAndBusy() {
    FirstPresent("", "quiet, all CPUs");
    std::string four = FourCpus();
    pid_t busy[2] = {StartBusy(four), StartBusy(four)};
    std::string label = "busy, CPUs " + four + " shared with two busy loops";
    FirstPresent(four, label.c_str());
    for (pid_t p : busy)
        if (p > 0) {
            kill(p, SIGKILL);
            waitpid(p, nullptr, 0);
        }
}

void Play(const std::string& cpus, const char* label) {
    std::istringstream in(Run(cpus, {"--child-play"}));
    std::vector<double> ms;
    for (double m; in >> m;) ms.push_back(m);
    if (ms.empty()) {
        std::printf("playthrough (%s): no frames\n", label);
        return;
    }
    const double edges[] = {4, 8, 16, 33, 50, 100, 200, 700};
    std::vector<int> bins(std::size(edges) + 1, 0);
    for (double m : ms) {
        size_t b = 0;
        while (b < std::size(edges) && m > edges[b]) ++b;
        ++bins[b];
    }
    auto over = [&](double t) { return std::count_if(ms.begin(), ms.end(), [t](double m) { return m > t; }); };
    std::printf("playthrough (%s): %zu frames, median %.2f ms, longest %.1f ms, over 16 ms: %ld, over 700 ms: %ld "
                "(aim: none on 1 CPU)\n",
                label, ms.size(), Median(ms), *std::max_element(ms.begin(), ms.end()), long(over(16)),
                long(over(700)));
    std::printf("  histogram (ms):");
    double lo = 0;
    for (size_t b = 0; b < bins.size(); ++b) {
        if (b < std::size(edges)) std::printf(" %g-%g: %d", lo, edges[b], bins[b]);
        else std::printf(" >%g: %d", lo, bins[b]);
        if (b < std::size(edges)) lo = edges[b];
    }
    std::printf("\n");
}
}  // namespace

int main(int argc, char** argv) {
    if (const char* sound = std::getenv("SDL_AUDIODRIVER"); sound && *sound) g_sound = sound;
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound device needed, none waited for
    std::string a1 = argc > 1 ? argv[1] : "";
    if (a1 == "--child-drawlist") return PartDrawList();
    if (a1 == "--child-idle-game") return ChildIdleGame();
    int w = argc > 3 ? std::atoi(argv[2]) : kW, h = argc > 3 ? std::atoi(argv[3]) : kH;
    if (a1 == "--child-idle-bare") return ChildIdleBare(false, w, h);
    if (a1 == "--child-idle-copy") return ChildIdleBare(true, w, h);
    if (a1 == "--child-idle-replay") return ChildIdleReplay(w, h);
    if (a1 == "--child-first-game") return ChildFirstGame(argc > 2 ? argv[2] : "dummy");
    if (a1 == "--child-busy") {
        volatile unsigned long spins = 0;
        for (;;) spins = spins + 1;
    }
    if (a1 == "--child-first-bare") return ChildFirstBare(w, h);
    if (a1 == "--child-play") return ChildPlay();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("bench_window: no display; run it under xvfb-run (./dev bench does)\n");
        return 0;
    }
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    g_self = n > 0 ? std::string(path, size_t(n)) : argv[0];
    g_bare = (std::filesystem::path(g_self).parent_path() / "window_bench_bare").string();
    std::vector<std::string> parts;
    for (int i = 1; i < argc; ++i) parts.push_back(argv[i]);
    if (parts.empty()) parts = {"drawlist", "idle", "present", "playthrough"};
    for (auto& p : parts) {
        if (p == "drawlist") std::printf("%s", Run("", {"--child-drawlist"}).c_str());
        if (p == "idle") IdleCpu();
        if (p == "present") FirstPresentQuietAndBusy();
        if (p == "playthrough") {
            Play("", "all CPUs");
            Play("0", "taskset -c 0, 1 CPU");
        }
    }
    return 0;
}
