/*
 * Runs the game in an SDL window, and also builds offscreen renderers and writes drawn frames to
 * PNG. The windowed run opens the display, sizes the window, creates an SDL renderer, then loops:
 * poll events into engine input, step the engine, present, and wait if the display does not set
 * the pace. Pointer positions pass through a map that shares the screen size the engine sees, so
 * both are refreshed together on each pass. Video must be initialised before any window exists,
 * and teardown goes in reverse: engine renderer restored, wrapper destroyed, window destroyed,
 * video quit.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/core/log.h"
#include "engine/render/codec.h"
#include "engine/render/render_system.h"
#include "engine/render/scene_pictures.h"
#include "platform/headless/input_script.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"

namespace dulsdl {
using namespace dul;

std::unique_ptr<Renderer> CreateOffscreenRenderer(Vec2 screenPx) {
    // Rounded sizes are held to at least one pixel, since SDL cannot make a usable surface of zero
    // size: 0.3 rounds to 0 and becomes 1.
    int w = std::max(1, int(std::lround(screenPx.x))), h = std::max(1, int(std::lround(screenPx.y)));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The software renderer draws straight into the surface, so the surface has to outlive it.
    // That is why both are passed on together below, and why the surface is freed here only when
    // no renderer came of it.
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
        LogError(Format("cannot draw offscreen at %dx%d: %s", w, h, SDL_GetError()));
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(r, nullptr, surface);
}

// Reads back the whole frame at the renderer's own size. False means no frame could be read,
// encoding failed or the file could not be written; only the first is logged here.
bool SaveFramePng(Renderer& renderer, const std::string& file) {
    Vec2 size = renderer.FrameSize();
    int w = int(size.x), h = int(size.y);
    auto t = Texture::Create(w, h);
    if (w <= 0 || h <= 0 || !renderer.ReadPixels(0, 0, w, h, t->pixels.data())) {
        LogError(Format("cannot save %s: no drawn frame to read", file.c_str()));
        return false;
    }
    std::vector<uint8_t> png;
    // The file is not touched unless encoding succeeded.
    return EncodePng(*t, png) && WriteFileBytes(file, png);
}

namespace {
// Maps window points to the game's screen pixels (bottom left origin), through high-DPI scaling
// and the letterbox of an emulated screen.
struct PointerMap {
    SDL_Window* window;
    SDL_Renderer* renderer;
    Vec2 screen;

    // SDL reports the mouse in window points, while the renderer may have more pixels than that.
    // With a window 800 points wide and 1600 pixels of output, x = 100 becomes pixel 200.
    Vec2 FromPoints(float x, float y) const {
        int ww = 1, wh = 1, ow = 1, oh = 1;
        SDL_GetWindowSize(window, &ww, &wh);
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        return FromPixels(x * ow / std::max(1, ww), y * oh / std::max(1, wh), ow, oh);
    }
    // SDL gives touches as fractions of the window from 0 to 1, so they scale by the output size
    // directly and need no window size.
    Vec2 FromNormalised(float nx, float ny) const {
        int ow = 1, oh = 1;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        return FromPixels(nx * ow, ny * oh, ow, oh);
    }
    // Undoes the letterbox: s is the largest scale at which the screen fits, and dx and dy are the
    // bars left on either side. A 400x400 screen in 1000x500 output gives s = 1.25, dx = 250, dy =
    // 0, so pixel (500, 100) is 200 across and 80 down, returned as (200, 320). Points on the bars
    // are not clamped and come out beyond the screen's edges.
    Vec2 FromPixels(float px, float py, int ow, int oh) const {
        float s = std::min(ow / screen.x, oh / screen.y);
        float dx = (ow - screen.x * s) * 0.5f, dy = (oh - screen.y * s) * 0.5f;
        float sx = (px - dx) / s, sy = (py - dy) / s;
        return {sx, screen.y - sy};
    }
};

void ToggleFullscreen(SDL_Window* w) {
    // The desktop full-screen flag includes SDL's plain full-screen bit, so a window in either
    // mode goes back to windowed.
    bool full = SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_SetWindowFullscreen(w, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// The window's icon from a PNG; without one the desktop shows its default, which is no reason
// to stop.
void SetIcon(SDL_Window* w, const std::string& file) {
    if (file.empty()) return;
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) {
        LogWarning(Format("cannot use %s as the window's icon: %s", file.c_str(), IMG_GetError()));
        return;
    }
    SDL_SetWindowIcon(w, s);
    // SDL makes its own copy of the icon, so the surface can go at once.
    SDL_FreeSurface(s);
}
}  // namespace

// True for F11, or for Alt with either Enter key. Repeats are refused because a held key would
// otherwise flip the window back and forth.
bool IsFullscreenToggle(const SDL_KeyboardEvent& key) {
    if (key.type != SDL_KEYDOWN || key.repeat) return false;
    if (key.keysym.sym == SDLK_F11) return true;
    bool enter = key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER;
    return enter && (key.keysym.mod & KMOD_ALT);
}

// On true the video subsystem is left initialised and the caller must quit it; on false nothing is
// left running.
bool OpenDisplay() {
    auto set = [](const char* name) {
        const char* v = SDL_getenv(name);
        // A variable set to an empty string counts as unset.
        return v && *v;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) {
        std::fprintf(stderr,
                     "dulcino: no display to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
                     "run with --headless\n");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "dulcino: no display to open a window on (%s); run with --headless\n",
                     SDL_GetError());
        return false;
    }
    // With no display SDL falls back to an invisible window; only take one when asked for by
    // name (SDL_VIDEODRIVER=dummy in tests).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy")) &&
        !(asked && !std::strcmp(asked, driver))) {
        std::fprintf(stderr, "dulcino: no display to open a window on; run with --headless\n");
        // Initialisation did succeed here, so it has to be undone before refusing.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

// Returns 0 after a normal run, 1 if the callback before the first frame refuses or the final shot
// cannot be saved, and 2 if no display, window or renderer can be had. The engine's previous
// renderer is put back before a run that entered the loop returns.
int RunWindowed(Engine& engine, const WindowOptions& o) {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches come as fingers only, not twice
    if (!OpenDisplay()) return 2;
    bool emulated = o.screenWidth > 0 && o.screenHeight > 0;
    int ww = o.windowWidth, wh = o.windowHeight;
    if (emulated) {
        // The device's screen, shrunk to fit the desktop if it is larger.
        ww = o.screenWidth;
        wh = o.screenHeight;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            // One factor for both sides keeps the device's proportions, and the 1 stops small
            // screens from being enlarged. A 1080x1920 screen on a usable 1920x1080 desktop gets s
            // of about 0.506, a window near 546x972.
            float s = std::min({1.f, 0.9f * usable.w / ww, 0.9f * usable.h / wh});
            ww = std::max(1, int(ww * s));
            wh = std::max(1, int(wh * s));
        }
    }
    // The first scene's pictures rasterise while the window and its renderer come up.
    const std::string firstScene = o.firstScene.empty() ? engine.ActiveSceneName() : o.firstScene;
    if (!firstScene.empty()) {
        Vec2 screen = emulated ? Vec2{float(o.screenWidth), float(o.screenHeight)} : Vec2{float(ww), float(wh)};
        // Two scales multiply into the size pictures are drawn at: reference units to screen
        // pixels, then the emulated screen to its shrunken window. The last argument below is the
        // screen measured in reference units. Window sizes serve here because no renderer exists
        // yet to ask for its output size.
        float scale = std::min(screen.x / Engine::kReferenceWidth, screen.y / Engine::kReferenceHeight);
        float fit = emulated ? std::min(float(ww) / screen.x, float(wh) / screen.y) : 1.f;
        SdlRenderer::PrepareAhead(FindScenePictures(firstScene), scale * fit, screen * (1 / scale));
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* window =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, ww, wh, flags);
    if (!window) {
        std::fprintf(stderr, "dulcino: cannot open a window (%s); run with --headless\n", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 2;
    }
    // Target textures: captures (snapshots, --shot) draw a frame into one.
    Uint32 rflags =
        SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | (o.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* sr = SDL_CreateRenderer(window, -1, rflags);
    // The fallback does not ask for vsync, so the loop later reads the renderer's own flags
    // instead of relying on the option.
    if (!sr) sr = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
    if (!sr) {
        std::fprintf(stderr, "dulcino: cannot draw in the window (%s); run with --headless\n",
                     SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 2;
    }
    // A launch colour with zero alpha means no launch frame. Otherwise one plain frame is
    // presented before the callback below runs, so the window shows something meanwhile.
    if (o.launchColour.a > 0) {
        auto level = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
        SDL_SetRenderDrawColor(sr, level(o.launchColour.r), level(o.launchColour.g), level(o.launchColour.b), 255);
        SDL_RenderClear(sr);
        SDL_RenderPresent(sr);
        if (o.onLaunchFrame) o.onLaunchFrame();
    }
    if (o.beforeFirstFrame) {
        int pw = 1, ph = 1;
        SDL_GetRendererOutputSize(sr, &pw, &ph);
        // The callback may depend on the screen size, so it is set before the call, by the same
        // rule the loop uses later.
        engine.platform().screen = emulated ? Vec2{float(o.screenWidth), float(o.screenHeight)}
                                            : Vec2{float(std::max(1, pw)), float(std::max(1, ph))};
        if (!o.beforeFirstFrame()) {
            // No wrapper holds the SDL renderer at this point, so it is destroyed by hand, before
            // its window.
            SDL_DestroyRenderer(sr);
            SDL_DestroyWindow(window);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return 1;
        }
    }
    int rc = 0;
    {
        SdlRenderer renderer(sr, window);
        RenderSystem& rs = RenderSystem::Install(engine);
        Renderer* previous = rs.renderer();
        rs.SetRenderer(&renderer);
        Platform& platform = engine.platform();

        // An emulated screen keeps its size however the window is resized; otherwise the screen
        // follows the output in pixels, never below 1x1.
        auto screenSize = [&]() -> Vec2 {
            if (emulated) return {float(o.screenWidth), float(o.screenHeight)};
            int w = 1, h = 1;
            SDL_GetRendererOutputSize(sr, &w, &h);
            return {float(std::max(1, w)), float(std::max(1, h))};
        };
        platform.screen = screenSize();
        PointerMap map{window, sr, platform.screen};
        SDL_FingerID finger = 0;
        bool fingerDown = false;
        const double freq = double(SDL_GetPerformanceFrequency());
        Uint64 last = SDL_GetPerformanceCounter();
        bool first = true;
        int frames = 0;
        SDL_RendererInfo info;
        const bool vsync = SDL_GetRendererInfo(sr, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
        int refresh = 60;
        SDL_DisplayMode mode;
        // SDL reports a rate of 0 when it does not know it, and 60 then stands.
        if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0) refresh = mode.refresh_rate;
        Uint64 lastPresent = last;
        // Starts at one full refresh, so vsync is believed until measured frames show otherwise.
        double recent = 1.0 / refresh;
        bool vsyncPaces = vsync;
        Uint64 due = 0;  // when the next frame is to start, where the loop paces itself

        while (!platform.quitRequested) {
            platform.screen = screenSize();
            // The map holds its own copy of the size, which would place pointers wrongly after a
            // resize if it were not renewed.
            map.screen = platform.screen;
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                InputEvent in;
                switch (ev.type) {
                    case SDL_QUIT:
                        platform.Quit();
                        break;
                    case SDL_MOUSEBUTTONDOWN:
                    case SDL_MOUSEBUTTONUP:
                        if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT)
                            break;
                        in.type =
                            ev.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::Down : InputEvent::Type::Up;
                        in.position = map.FromPoints(float(ev.button.x), float(ev.button.y));
                        engine.PushInput(in);
                        break;
                    case SDL_MOUSEMOTION:
                        if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
                        in.type = InputEvent::Type::Move;
                        in.position = map.FromPoints(float(ev.motion.x), float(ev.motion.y));
                        engine.PushInput(in);
                        break;
                    case SDL_FINGERDOWN:
                        if (fingerDown) break;  // only the first finger is the pointer
                        fingerDown = true;
                        finger = ev.tfinger.fingerId;
                        in.type = InputEvent::Type::Down;
                        in.position = map.FromNormalised(ev.tfinger.x, ev.tfinger.y);
                        engine.PushInput(in);
                        break;
                    case SDL_FINGERMOTION:
                    case SDL_FINGERUP:
                        // Other fingers are ignored until the first one lifts; after that, the
                        // next finger to go down becomes the pointer.
                        if (!fingerDown || ev.tfinger.fingerId != finger) break;
                        in.type = ev.type == SDL_FINGERUP ? InputEvent::Type::Up : InputEvent::Type::Move;
                        in.position = map.FromNormalised(ev.tfinger.x, ev.tfinger.y);
                        if (ev.type == SDL_FINGERUP) fingerDown = false;
                        engine.PushInput(in);
                        break;
                    case SDL_KEYDOWN:
                        if (ev.key.repeat) break;
                        in.type = InputEvent::Type::KeyDown;
                        // The switch does not swallow the key: the engine still receives F11 as
                        // itself and Alt+Enter as Other.
                        if (IsFullscreenToggle(ev.key)) ToggleFullscreen(window);
                        if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
                            in.key = Key::Escape;
                        else if (ev.key.keysym.sym == SDLK_F11)
                            in.key = Key::F11;
                        else
                            in.key = Key::Other;
                        engine.PushInput(in);
                        break;
                    case SDL_WINDOWEVENT:
                        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) renderer.Expose();
                        break;
                    default:
                        break;
                }
            }
            // Leaves before the step, so a quit found among the events does not advance the game
            // once more.
            if (platform.quitRequested) break;
            // A full-screen switch or a resize just handled shows in this very frame.
            platform.screen = screenSize();

            Uint64 now = SDL_GetPerformanceCounter();
            // Scripted runs advance by a fixed 1/60 s whatever the real time, which keeps them
            // repeatable. Otherwise real time counts, capped so that a two-second stall moves the
            // game by only 0.1 s.
            double dt = o.script || first ? 1.0 / 60 : std::min(0.1, double(now - last) / freq);
            first = false;
            last = now;
            // The script is given the time this step will reach, and before the step, so its input
            // can act in the same frame.
            if (o.script) o.script->Feed(engine, engine.time().unscaledTime + dt);
            engine.Step(dt);
            bool drawn = renderer.lastFrameDrawn();
            renderer.Present();
            // The icon's PNG is read once the first frame is on screen: nothing waits for it.
            if (frames == 0) SetIcon(window, o.icon);
            ++frames;
            Uint64 end = SDL_GetPerformanceCounter();
            if (o.onFrame) o.onFrame(double(end - now) / freq);
            // Tested after the count goes up, so a limit of 0 still runs one frame. A negative
            // limit means none, and a script then ends the run once game time is more than a
            // second past its last entry.
            if (o.frames >= 0 && frames >= o.frames) break;
            if (o.frames < 0 && o.script && o.script->Done() &&
                engine.time().unscaledTime > o.script->LastTime() + 1.0)
                break;

            // Pacing: a presented frame waits for vsync in Present; only when it cannot (no vsync,
            // a slower target than the display, nothing drawn) does the loop sleep the rest.
            int fps = platform.targetFrameRate > 0 ? platform.targetFrameRate : refresh;
            double interval = double(end - lastPresent) / freq;
            if (drawn) {
                lastPresent = end;
                // Presents that come back much faster than the display refreshes: vsync is not there.
                recent = recent * 0.9 + interval * 0.1;
                // A renderer that copies only what changed to the screen does not wait for it.
                vsyncPaces = vsync && renderer.PresentWaitsForRefresh() && recent > 0.6 / refresh;
            }
            // A target above the refresh rate needs no sleep while vsync holds the loop; a target
            // of 30 on a 60 Hz display does.
            bool sleep = !drawn || !vsyncPaces || fps < refresh;
            if (!sleep) {
                due = 0;
            } else {
                // Frames start a period apart, so what a sleep overran is taken from the next one;
                // a loop that fell a period behind starts afresh. To the microsecond: whole
                // milliseconds would run the display's 16.7 ms frames at 16.
                Uint64 period = Uint64(freq / fps);
                // With a 16.7 ms period and a start due at 116.7, a frame starting at 117.2 makes
                // the next due at 133.3, not 133.9. One starting at 140 is past that, so the next
                // is due at 156.7.
                due = due == 0 || due + period < now ? now + period : due + period;
                Uint64 at = SDL_GetPerformanceCounter();
                // Waits of 0.2 ms or less are skipped. The test also keeps the unsigned
                // subtraction below from wrapping when the due time has passed.
                if (due > at + Uint64(freq * 0.0002))
                    std::this_thread::sleep_for(std::chrono::microseconds(long(double(due - at) / freq * 1e6)));
            }
        }
        if (!o.shot.empty() && !renderer.SavePng(o.shot)) rc = 1;
        // The renderer is local to this block, so the engine must let go of its pointer before the
        // block ends. The shot comes first, while the renderer still exists.
        rs.SetRenderer(previous);
    }
    // Comes after the block so that the renderer's destructor runs while its window still exists.
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return rc;
}

}  // namespace dulsdl
