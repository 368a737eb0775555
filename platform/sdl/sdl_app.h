#pragma once
// The desktop backend: a window with its main loop, an offscreen renderer for headless drawing,
// and the device services on SDL.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/renderer.h"

struct SDL_KeyboardEvent;

namespace dul {
class InputScript;
}

namespace dulsdl {

struct WindowOptions {
    int windowWidth = 540, windowHeight = 960;  // points, when no screen is emulated
    // An emulated device screen in pixels (--screen WxH): the game sees exactly this size and the
    // window shows it scaled to fit. 0: the game sees the window's own pixels.
    int screenWidth = 0, screenHeight = 0;
    bool fullscreen = false;
    int frames = -1;   // --frames N: stop after N frames; < 0 runs until quit
    std::string shot;  // --shot FILE: the last drawn frame as PNG, written at the end
    // --input FILE: played on the run's unscaled clock, which then runs in fixed 1/60 s steps as
    // headless runs do (so a script and its trace mean the same in a window); the run ends 1 s
    // after the script's last event unless `frames` says otherwise.
    dul::InputScript* script = nullptr;
    std::string title = "Dulcino";
    std::string icon;  // PNG for the window's icon; empty: the desktop's default
    bool vsync = true;
    // Called after every frame with its wall time in seconds, presenting included (benchmarks).
    std::function<void(double)> onFrame;
    // The scene whose pictures start rasterising before the window opens; empty: the engine's
    // active scene.
    std::string firstScene;
    // Run once the window and its renderer are up, before the first frame (the game opens its
    // first scene here, after the sound device): false ends the run with 1.
    std::function<bool()> beforeFirstFrame;
    // The launch screen: the window shows this colour as soon as it can be drawn in, as a phone
    // does while the first frame is made; the game's clock starts with that first frame. Alpha 0:
    // none.
    dul::Color launchColour{0, 0, 0, 0};
    std::function<void()> onLaunchFrame;  // once the launch screen is presented (benchmarks)
};

// Opens the window and runs frames until the platform's quitRequested is set, the window is
// closed or `frames` have run. The mouse and the first touch finger are the one pointer (screen
// pixels from the bottom left); Escape is the back key; F11 and Alt+Enter toggle full screen. The
// window can be resized at any time: the game sees its new size from the next frame. Frames are
// drawn straight into the window; vsync paces them, and a sleep only where vsync does not (no
// vsync, a lower target frame rate, a frame left undrawn because nothing changed). dt is real
// time, at most 0.1 s (fixed 1/60 s with a script).
// Installs the RenderSystem if the engine has none. Without a display it prints one line and
// returns 2.
int RunWindowed(dul::Engine& engine, const WindowOptions& options);

// Whether a key press switches between window and full screen (F11, Alt+Enter).
bool IsFullscreenToggle(const SDL_KeyboardEvent& key);

// Brings up the video subsystem; false, with the one line that suggests --headless, when there is
// no display. RunWindowed calls it too; calling it first keeps a displayless start quiet.
bool OpenDisplay();

// A renderer drawing into memory (no display needed) for headless runs and tests; it follows the
// view's size each frame. Null, with one log line, if SDL cannot make one.
std::unique_ptr<dul::Renderer> CreateOffscreenRenderer(dul::Vec2 screenPx);

// Saves a renderer's last drawn frame as PNG; false (one log line) on failure.
bool SaveFramePng(dul::Renderer& renderer, const std::string& file);

// The game's data folder on the desktop: $XDG_DATA_HOME/dulcino, else ~/.local/share/dulcino.
std::string DefaultDataDir();
// The desktop's pictures folder: what `xdg-user-dir PICTURES` says (without the tool,
// $XDG_PICTURES_DIR), else ~/Pictures.
std::string DefaultPicturesDir();

struct SdlPlatformSettings {
    // Store links: "market://details?id=X" opens storeDetailsUrl + X, "market://search?q=Q" opens
    // storeSearchUrl + Q (assets/settings.json: storePageWeb, storeSearchWeb).
    std::string storeDetailsUrl = "https://play.google.com/store/apps/details?id=";
    std::string storeSearchUrl = "https://play.google.com/store/search?q=";
    std::string dataDir;        // empty: $XDG_DATA_HOME/dulcino, else ~/.local/share/dulcino
    std::string picturesDir;    // empty: DefaultPicturesDir()
    float dpi = 0;              // > 0 emulates a device (--dpi); 0: the display's, 160 without one
    bool openInBrowser = true;  // false: URLs are only recorded and traced (tests)
};

// The device on the desktop. The screen size is kept up to date by RunWindowed.
class SdlPlatform : public dul::Platform {
public:
    explicit SdlPlatform(SdlPlatformSettings settings = {});
    float Dpi() const override;
    void OpenURL(const std::string& url) override;
    void SetClipboardText(const std::string& text) override;
    // What a URL opens on the desktop: store links become web pages, absolute paths file URLs.
    std::string DesktopUrl(const std::string& url) const;
    const SdlPlatformSettings& settings() const { return settings_; }

private:
    SdlPlatformSettings settings_;
};

}  // namespace dulsdl
