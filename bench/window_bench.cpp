// The game in a real window, on SDL's OpenGL renderer (under Xvfb: Mesa's llvmpipe), each part
// against raw SDL in the same window and the same run:
//   drawlist   the ingredients station's real draw list drawn by our renderer, against the same
//              quads, textures and blend modes through raw SDL_RenderGeometry (one call per run
//              of one texture) and raw SDL_RenderCopyEx (one call per quad); aim: ours at most
//              1.05 × raw geometry.
//   idle       process CPU of the main menu left alone, against a bare SDL loop that clears and
//              presents with vsync in the same size of window (and one that also copies a
//              full-window texture); aim: at most 1.2 × the bare loop.
//   present    time from process start to the first frame on screen, against a bare SDL window
//              that clears and presents once; aim: at most 1.3 ×.
//   playthrough a scripted run of the whole game (bench/whole_game.input) in the window: frame-time
//              histogram, the longest frame, frames over 16 ms and over 700 ms, on all CPUs and
//              pinned to one with taskset; aim: none over 700 ms on 1 CPU.
// Needs a display: ./dev bench runs it under xvfb-run. Usage: bench_window [part...]
#include <SDL.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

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
    std::vector<std::string> argv;
    if (!cpus.empty()) argv = {"taskset", "-c", cpus};
    argv.push_back(g_self);
    for (auto& a : args) argv.push_back(a);
    std::vector<char*> cargs;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    int out[2];
    if (pipe(out) != 0) return "";
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    pid_t pid;
    if (startedAt) *startedAt = Now();
    int rc = posix_spawnp(&pid, cargs[0], &fa, nullptr, cargs.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    std::string text;
    if (rc == 0) {
        char buf[4096];
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
        int status;
        waitpid(pid, &status, 0);
    }
    close(out[0]);
    return text;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

SDL_Window* OpenWindow(SDL_Renderer** r, bool vsync) {
    SDL_Window* w = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kW, kH, 0);
    if (!w) return nullptr;
    *r = SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                       (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    return *r ? w : nullptr;
}

// The renderer done with everything asked so far: one pixel read back.
void Finish(SDL_Renderer* r) {
    SDL_Rect one{kW / 2, kH / 2, 1, 1};
    Uint32 px;
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
}

// --- draw list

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

    // The same quads for raw SDL: textures and where each picture lies in them from our cache.
    struct Quad {
        SDL_Texture* tex;
        SDL_FRect uv;
        SDL_Vertex v[4];
    };
    std::vector<Quad> quads;
    for (const DrawCmd& c : list.cmds) {
        if (c.kind != DrawCmd::Kind::Quad) continue;
        Quad q{};
        if (c.sprite && !c.sprite->missing) q.tex = ours->PictureTexture(*c.sprite, view.scale, &q.uv);
        else q.uv = {0, 0, 1, 1};
        for (int i = 0; i < 4; ++i) {
            const DrawVertex& v = c.v[i];
            q.v[i].position = {kW * 0.5f + v.pos.x * view.scale, kH * 0.5f - v.pos.y * view.scale};
            q.v[i].color = {Uint8(std::lround(std::clamp(v.color.r, 0.f, 1.f) * 255)),
                            Uint8(std::lround(std::clamp(v.color.g, 0.f, 1.f) * 255)),
                            Uint8(std::lround(std::clamp(v.color.b, 0.f, 1.f) * 255)),
                            Uint8(std::lround(std::clamp(v.color.a, 0.f, 1.f) * 255))};
            q.v[i].tex_coord = {q.uv.x + v.uv.x * q.uv.w, q.uv.y + v.uv.y * q.uv.h};
        }
        quads.push_back(q);
    }
    // Blend modes as ours sets them: opaque pictures at full alpha are copied, the rest blended.
    auto blend = [&](SDL_Texture* t, Uint8 a) {
        return t && a == 255 && ours->Opaque(t) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    };
    struct Batch {
        SDL_Texture* tex;
        SDL_BlendMode mode;
        std::vector<SDL_Vertex> v;
        std::vector<int> idx;
    };
    std::vector<Batch> batches;
    for (const Quad& q : quads) {
        SDL_BlendMode m = blend(q.tex, std::min({q.v[0].color.a, q.v[1].color.a, q.v[2].color.a, q.v[3].color.a}));
        if (batches.empty() || batches.back().tex != q.tex || batches.back().mode != m)
            batches.push_back({q.tex, m, {}, {}});
        Batch& b = batches.back();
        int base = int(b.v.size());
        for (const SDL_Vertex& v : q.v) b.v.push_back(v);
        for (int i : {0, 1, 2, 0, 2, 3}) b.idx.push_back(base + i);
    }

    auto time = [&](auto draw) {
        std::vector<double> ms;
        for (int rep = 0; rep < 7; ++rep) {
            double t0 = Now();
            for (int i = 0; i < 40; ++i) {
                draw();
                Finish(sr);
            }
            ms.push_back((Now() - t0) * 1000 / 40);
        }
        return Median(ms);
    };
    auto clear = [&] {
        SDL_SetRenderTarget(sr, nullptr);
        SDL_RenderSetClipRect(sr, nullptr);
        SDL_SetRenderDrawColor(sr, 0, 0, 0, 255);
        SDL_RenderClear(sr);
    };
    double oursMs = time([&] { ours->Render(list, view); });
    int switches = ours->lastFrameStats().textureSwitches, calls = ours->lastFrameStats().geometryCalls;
    double geomMs = time([&] {
        clear();
        for (Batch& b : batches) {
            if (b.tex) SDL_SetTextureBlendMode(b.tex, b.mode);
            SDL_RenderGeometry(sr, b.tex, b.v.data(), int(b.v.size()), b.idx.data(), int(b.idx.size()));
        }
    });
    double copyMs = time([&] {
        clear();
        for (const Quad& q : quads) {
            const SDL_FPoint &p0 = q.v[0].position, &p1 = q.v[1].position, &p3 = q.v[3].position;
            float w = std::hypot(p1.x - p0.x, p1.y - p0.y), h = std::hypot(p3.x - p0.x, p3.y - p0.y);
            SDL_FPoint c{(q.v[1].position.x + q.v[3].position.x) * 0.5f, (q.v[1].position.y + q.v[3].position.y) * 0.5f};
            SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
            double angle = std::atan2(p1.y - p0.y, p1.x - p0.x) * 180 / M_PI;
            SDL_Color k = q.v[0].color;
            if (!q.tex) {
                SDL_SetRenderDrawBlendMode(sr, k.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(sr, k.r, k.g, k.b, k.a);
                SDL_RenderFillRectF(sr, &dst);
                continue;
            }
            int tw, th;
            SDL_QueryTexture(q.tex, nullptr, nullptr, &tw, &th);
            float u0 = std::min(q.v[0].tex_coord.x, q.v[1].tex_coord.x), u1 = std::max(q.v[0].tex_coord.x, q.v[1].tex_coord.x);
            float v0 = std::min(q.v[0].tex_coord.y, q.v[3].tex_coord.y), v1 = std::max(q.v[0].tex_coord.y, q.v[3].tex_coord.y);
            SDL_Rect src{int(u0 * tw), int(v0 * th), std::max(1, int((u1 - u0) * tw)), std::max(1, int((v1 - v0) * th))};
            SDL_SetTextureColorMod(q.tex, k.r, k.g, k.b);
            SDL_SetTextureAlphaMod(q.tex, k.a);
            SDL_SetTextureBlendMode(q.tex, blend(q.tex, k.a));
            SDL_RenderCopyExF(sr, q.tex, &src, &dst, angle, nullptr, SDL_FLIP_NONE);
            SDL_SetTextureColorMod(q.tex, 255, 255, 255);
            SDL_SetTextureAlphaMod(q.tex, 255);
        }
    });
    std::printf("drawlist: renderer %s; %zu quads, %zu runs of one texture for raw geometry; ours %d texture "
                "switches, %d geometry calls\n",
                info.name, quads.size(), batches.size(), switches, calls);
    std::printf("drawlist: ours %.3f ms  raw SDL_RenderGeometry %.3f ms  raw SDL_RenderCopyEx %.3f ms  ours/geometry "
                "%.3f (aim <= 1.05)  ours/copyEx %.3f\n",
                oursMs, geomMs, copyMs, oursMs / geomMs, oursMs / copyMs);
    RenderSystem::Of(e)->SetRenderer(nullptr);
    ours.reset();
    SDL_DestroyWindow(win);
    return 0;
}

// --- idle CPU and first present: children

// The game at its main menu in a window of kW × kH, left alone; CPU share over frames 120..720.
int ChildIdleGame() {
    SetLogQuiet(true);
    dulcino::Options o;
    o.scene = "MainMenuScene";
    o.screenW = kW;
    o.screenH = kH;
    o.screenGiven = true;
    o.frames = 720;
    o.dataDir = std::filesystem::temp_directory_path() / ("dulcino-idle-" + std::to_string(getpid()));
    int n = 0;
    double w0 = 0, c0 = 0;
    o.onFrame = [&](double) {
        if (++n == 120) {
            w0 = Now();
            c0 = CpuSeconds();
        }
    };
    dulcino::RunGame(o);
    std::printf("idle %.4f %.4f\n", CpuSeconds() - c0, Now() - w0);
    std::fflush(stdout);
    std::_Exit(0);
}

// A bare loop: clear (and, with `copy`, one full-window texture) and present with vsync.
int ChildIdleBare(bool copy) {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Renderer* r = nullptr;
    SDL_Window* w = OpenWindow(&r, true);
    if (!w) return 1;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kW, kH);
    std::vector<Uint32> px(size_t(kW) * kH, 0xFFF4E0FFu);
    SDL_UpdateTexture(t, nullptr, px.data(), kW * 4);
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
    std::printf("idle %.4f %.4f\n", CpuSeconds() - c0, Now() - w0);
    std::fflush(stdout);
    std::_Exit(0);
}

int ChildFirstGame() {
    SetLogQuiet(true);
    dulcino::Options o;
    o.screenW = kW;
    o.screenH = kH;
    o.screenGiven = true;
    o.frames = 1;
    o.dataDir = std::filesystem::temp_directory_path() / ("dulcino-first-" + std::to_string(getpid()));
    o.onFrame = [](double) {
        std::printf("%.6f\n", Now());
        std::fflush(stdout);
        std::_Exit(0);
    };
    dulcino::RunGame(o);
    return 1;
}

int ChildFirstBare() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Renderer* r = nullptr;
    SDL_Window* w = OpenWindow(&r, true);
    if (!w) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("%.6f\n", Now());
    std::fflush(stdout);
    std::_Exit(0);
}

// --- the whole game, scripted

int ChildPlay() {
    SetLogQuiet(true);
    dulcino::Options o;
    o.screenW = kW;
    o.screenH = kH;
    o.screenGiven = true;
    o.input = DULCINO_SOURCE_DIR "/bench/whole_game.input";
    o.ads = "no-fill";  // as the script was made: no interstitial to close
    o.dataDir = std::filesystem::temp_directory_path() / ("dulcino-play-" + std::to_string(getpid()));
    std::vector<double> ms;
    o.onFrame = [&](double s) { ms.push_back(s * 1000); };
    int rc = dulcino::RunGame(o);
    std::string out;
    for (double m : ms) std::printf("%.3f\n", m);
    std::fflush(stdout);
    std::_Exit(rc);
}

void Idle() {
    auto share = [](const std::string& out) {
        double c = 0, w = 1;
        std::istringstream in(out);
        std::string k;
        in >> k >> c >> w;
        return w > 0 ? c / w * 100 : 0;
    };
    std::vector<double> game, bare, copy;
    for (int i = 0; i < 3; ++i) {
        game.push_back(share(Run("", {"--child-idle-game"})));
        bare.push_back(share(Run("", {"--child-idle-bare"})));
        copy.push_back(share(Run("", {"--child-idle-copy"})));
    }
    std::printf("idle: main menu %.1f %% CPU  bare present loop %.1f %%  bare loop copying a full-window texture "
                "%.1f %%  menu/bare %.2f (aim <= 1.2)  menu/copy loop %.2f (medians of 3)\n",
                Median(game), Median(bare), Median(copy), Median(game) / std::max(0.1, Median(bare)),
                Median(game) / std::max(0.1, Median(copy)));
}

void FirstPresent() {
    std::vector<double> game, bare;
    for (int i = 0; i < 5; ++i) {
        double t0;
        std::string out = Run("", {"--child-first-game"}, &t0);
        game.push_back((std::strtod(out.c_str(), nullptr) - t0) * 1000);
        out = Run("", {"--child-first-bare"}, &t0);
        bare.push_back((std::strtod(out.c_str(), nullptr) - t0) * 1000);
    }
    std::printf("present: first frame of the game %.1f ms  bare SDL window %.1f ms  ratio %.2f (aim <= 1.3) "
                "(medians of 5, from process start)\n",
                Median(game), Median(bare), Median(game) / std::max(0.1, Median(bare)));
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
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // no sound device needed, none waited for
    std::string a1 = argc > 1 ? argv[1] : "";
    if (a1 == "--child-drawlist") return PartDrawList();
    if (a1 == "--child-idle-game") return ChildIdleGame();
    if (a1 == "--child-idle-bare") return ChildIdleBare(false);
    if (a1 == "--child-idle-copy") return ChildIdleBare(true);
    if (a1 == "--child-first-game") return ChildFirstGame();
    if (a1 == "--child-first-bare") return ChildFirstBare();
    if (a1 == "--child-play") return ChildPlay();
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::printf("bench_window: no display; run it under xvfb-run (./dev bench does)\n");
        return 0;
    }
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    g_self = n > 0 ? std::string(path, size_t(n)) : argv[0];
    std::vector<std::string> parts;
    for (int i = 1; i < argc; ++i) parts.push_back(argv[i]);
    if (parts.empty()) parts = {"drawlist", "idle", "present", "playthrough"};
    for (auto& p : parts) {
        if (p == "drawlist") std::printf("%s", Run("", {"--child-drawlist"}).c_str());
        if (p == "idle") Idle();
        if (p == "present") FirstPresent();
        if (p == "playthrough") {
            Play("", "all CPUs");
            Play("0", "taskset -c 0, 1 CPU");
        }
    }
    return 0;
}
