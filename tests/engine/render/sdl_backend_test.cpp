// The desktop backend: the window loop (on SDL's dummy video driver), input mapping and the
// device services.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/render/codec.h"
#include "platform/headless/input_script.h"
#include "tests/engine/render/render_fixture.h"

namespace dul::test {
namespace {

// Reads through stream buffer iterators, which keep whitespace and zero bytes. A file that cannot
// be opened gives an empty vector.
std::vector<uint8_t> ReadBytes(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lets RunWindowed drive the engine while a system added by Install feeds it scripted SDL events
// and records what the game sees. A test fills the script with PushAt, calls Install, runs the
// window and then checks the records.
class WindowTest : public RenderTest {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver that the environment already names.
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        RenderTest::SetUp();
        // The window loop brings its own renderer.
        RenderSystem::Of(*engine)->SetRenderer(nullptr);
        out = std::make_unique<TempDir>();
    }
    // Pushes an SDL event at the start of frame `frame` (counted from 1).
    void PushAt(int frame, SDL_Event ev) { script.emplace_back(frame, ev); }
    void Install() {
        // Runs once a frame: pushes the events due now, then records the input and the screen size
        // of this frame. SDL copies a pushed event into its queue, so the script entry stays
        // usable.
        engine->AddSystem(Phase::Input, [this] {
            long long f = engine->time().frameCount;
            for (auto& [at, ev] : script)
                if (at == f) SDL_PushEvent(&ev);
            for (auto& e : engine->FrameInput()) seen.push_back({f, e});
            // One entry a frame, so index 0 belongs to frame 1.
            screens.push_back(engine->platform().ScreenSize());
        });
    }
    struct Seen {
        long long frame;
        InputEvent e;
    };
    std::vector<std::pair<int, SDL_Event>> script;
    std::vector<Seen> seen;
    std::vector<Vec2> screens;
    std::unique_ptr<TempDir> out;
};

// Any type but motion is filled in as a left button event. SDL_Event is a union, so only the
// member that fits the type is written.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

// Modifiers and the repeat count stay zero; tests that need them set them on the result.
SDL_Event KeyDown(SDL_Keycode k) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    return e;
}

TEST_F(WindowTest, RunsFramesMapsInputAndSavesTheLastFrame) {
    Box("Box", {0, 0}, {100, 100}, {0, 1, 0, 1});
    Install();
    PushAt(1, Mouse(SDL_MOUSEBUTTONDOWN, 10, 20));
    PushAt(1, Mouse(SDL_MOUSEMOTION, 30, 40));
    PushAt(2, Mouse(SDL_MOUSEBUTTONUP, 30, 40));
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.fingerId = 7;
    // SDL gives touch positions as fractions of the window, from the top left. On 540 × 960 this
    // is x = 270 and 240 down from the top, so 960 - 240 = 720 up from the bottom.
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    PushAt(2, touch);
    SDL_Event second = touch;  // a second finger is not the pointer
    second.tfinger.fingerId = 8;
    PushAt(2, second);
    PushAt(3, KeyDown(SDLK_ESCAPE));
    dulsdl::WindowOptions o;
    o.frames = 5;
    o.shot = out->path() + "/shot.png";
    ASSERT_EQ(dulsdl::RunWindowed(*engine, o), 0);
    EXPECT_EQ(engine->time().frameCount, 5);
    ASSERT_FALSE(screens.empty());
    // The options name no screen size, so the window's own 540 × 960 replaces the 640 × 960 the
    // fixture had set.
    EXPECT_EQ(screens.back(), (Vec2{540, 960}));

    auto of = [&](long long frame) {
        std::vector<InputEvent> r;
        for (auto& s : seen)
            if (s.frame == frame) r.push_back(s.e);
        return r;
    };
    // Events pushed in frames 1, 2 and 3 are looked up one frame later, since the loop has already
    // read its events when the Input phase pushes new ones.
    auto f2 = of(2), f3 = of(3), f4 = of(4);
    ASSERT_EQ(f2.size(), 2u);
    EXPECT_EQ(f2[0].type, InputEvent::Type::Down);
    EXPECT_EQ(f2[0].position, (Vec2{10, 940}));  // from the bottom left
    EXPECT_EQ(f2[1].type, InputEvent::Type::Move);
    EXPECT_EQ(f2[1].position, (Vec2{30, 920}));
    // Three events were pushed, but the second finger is dropped, leaving the mouse release and
    // the first finger's press.
    ASSERT_EQ(f3.size(), 2u);
    EXPECT_EQ(f3[0].type, InputEvent::Type::Up);
    EXPECT_EQ(f3[1].type, InputEvent::Type::Down);
    EXPECT_EQ(f3[1].position, (Vec2{270, 720}));
    ASSERT_EQ(f4.size(), 1u);
    EXPECT_EQ(f4[0].type, InputEvent::Type::KeyDown);
    EXPECT_EQ(f4[0].key, Key::Escape);

    TexturePtr shot = DecodeImage(ReadBytes(o.shot));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 540);
    EXPECT_EQ(shot->height, 960);
    // Steps 480 rows down and 270 pixels across to the middle of the picture, which the green box
    // covers. Rows are counted with the pitch, as it need not equal the width times the pixel
    // size.
    const uint8_t* mid = shot->pixels.data() + size_t(480) * shot->Pitch() + 270 * shot->BytesPerPixel();
    EXPECT_TRUE((Rgb{mid[0], mid[1], mid[2]}.Near(kGreen)));
}

TEST_F(WindowTest, EmulatedScreenAndQuit) {
    Install();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Pushed in frame 3 and read before frame 4, so the run ends long before its limit of 100
    // frames, still returns 0 and still saves the shot.
    PushAt(3, quit);
    dulsdl::WindowOptions o;
    o.screenWidth = 1080;
    o.screenHeight = 1920;
    o.frames = 100;
    o.shot = out->path() + "/big.png";
    ASSERT_EQ(dulsdl::RunWindowed(*engine, o), 0);
    EXPECT_TRUE(engine->platform().quitRequested);
    EXPECT_EQ(engine->time().frameCount, 3);  // the quit arrives before the fourth frame
    ASSERT_FALSE(screens.empty());
    EXPECT_EQ(screens.back(), (Vec2{1080, 1920}));
    // The smaller of the two ratios to 640 × 960 wins: 1080 / 640 = 1.6875 against 1920 / 960 = 2.
    EXPECT_FLOAT_EQ(engine->CanvasScale(), 1.6875f);
    TexturePtr shot = DecodeImage(ReadBytes(o.shot));
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->width, 1080);
    EXPECT_EQ(shot->height, 1920);
}

// The loop does not hand out its window, so ids are tried in turn. Null means that no window was
// found, which also serves to check that a run has closed its own.
SDL_Window* TheWindow() {
    for (Uint32 id = 1; id < 10000; ++id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

// A phone's launch screen: the window shows a flat colour as soon as it can draw, then the first
// scene opens on the window's screen and its clock starts with the first frame; a first scene that
// cannot open ends the run before any frame.
TEST_F(WindowTest, TheLaunchScreenShowsBeforeTheFirstSceneOpensAndItsClockStartsAfterIt) {
    std::vector<std::string> steps;
    double firstFrameTime = -1;
    engine->AddSystem(Phase::Input, [&] {
        // Takes the clock only in the first frame of a run, when the last step is not yet a frame.
        if (steps.empty() || steps.back() != "frame") firstFrameTime = engine->time().unscaledTime;
        steps.push_back("frame");
    });
    // The failing run comes first and steps no frames, so the engine's clock is still at zero when
    // the second run starts.
    for (bool opens : {false, true}) {
        SCOPED_TRACE(opens ? "the scene opens" : "the scene cannot open");
        steps.clear();
        Uint32 launchPixel = 0;
        dulsdl::WindowOptions o;
        o.screenWidth = 1080;
        o.screenHeight = 1920;
        o.frames = 3;
        o.launchColour = {1, 226 / 255.f, 232 / 255.f, 1};
        // Reads the middle pixel from the window's own SDL renderer while the launch colour is up,
        // before the scene is opened. The pitch of 4 is the size of the single ARGB pixel.
        o.onLaunchFrame = [&] {
            steps.push_back("launch");
            SDL_Renderer* r = SDL_GetRenderer(TheWindow());
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(r, &w, &h);
            SDL_Rect mid{w / 2, h / 2, 1, 1};
            SDL_RenderReadPixels(r, &mid, SDL_PIXELFORMAT_ARGB8888, &launchPixel, 4);
        };
        o.beforeFirstFrame = [&] {
            steps.push_back("open");
            EXPECT_EQ(engine->platform().ScreenSize(), (Vec2{1080, 1920})) << "the scene opens on the window's screen";
            SDL_Delay(100);  // a slow first scene
            return opens;
        };
        EXPECT_EQ(dulsdl::RunWindowed(*engine, o), opens ? 0 : 1);
        // Alpha and red are full, 226 is E2 and 232 is E8.
        EXPECT_EQ(launchPixel, 0xFFFFE2E8u);
        if (opens) {
            EXPECT_EQ(steps, (std::vector<std::string>{"launch", "open", "frame", "frame", "frame"}));
            // Had the 100 ms delay been counted, the first frame would read more than 0.1 instead
            // of about 0.0167.
            EXPECT_NEAR(firstFrameTime, 1.0 / 60, 1e-6) << "the launch screen's wait is not on the game's clock";
        } else {
            EXPECT_EQ(steps, (std::vector<std::string>{"launch", "open"}));
        }
        EXPECT_EQ(TheWindow(), nullptr) << "the window is closed";
    }
}

TEST_F(WindowTest, FullScreenTogglesOnF11AndAltEnterAndTheGameFollowsTheWindowsSize) {
    struct Row {
        SDL_Keycode key;
        Uint16 mod;
        Uint8 repeat;
        bool toggles;
    };
    // Enter needs either Alt key, on the main block or the keypad, while F11 works alone. A
    // repeated key press does not count, so holding F11 cannot flip the window back and forth.
    const Row rows[] = {
        {SDLK_F11, 0, 0, true},          {SDLK_RETURN, KMOD_LALT, 0, true}, {SDLK_KP_ENTER, KMOD_RALT, 0, true},
        {SDLK_RETURN, 0, 0, false},      {SDLK_RETURN, KMOD_LCTRL, 0, false}, {SDLK_F11, 0, 1, false},
        {SDLK_a, KMOD_LALT, 0, false},
    };
    for (const Row& r : rows) {
        SDL_Event e = KeyDown(r.key);
        e.key.keysym.mod = r.mod;
        e.key.repeat = r.repeat;
        EXPECT_EQ(dulsdl::IsFullscreenToggle(e.key), r.toggles) << SDL_GetKeyName(r.key) << " mod " << r.mod;
    }

    Install();
    std::vector<bool> full;
    SDL_DisplayMode desktop{};
    engine->AddSystem(Phase::PostUpdate, [&] {
        // Asked for while the loop runs, because SDL knows the display mode only when its video
        // subsystem is up.
        SDL_GetDesktopDisplayMode(0, &desktop);
        SDL_Window* w = TheWindow();
        // SDL's desktop full-screen flag includes the plain full-screen bit, so the test is true
        // for either kind.
        full.push_back(w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP));
        // Frame 6 is after full screen has ended, so this resizes an ordinary window and leaves
        // two frames for the new size to arrive.
        if (engine->time().frameCount == 6 && w) SDL_SetWindowSize(w, 1280, 800);
    });
    PushAt(2, KeyDown(SDLK_F11));
    SDL_Event altEnter = KeyDown(SDLK_RETURN);
    altEnter.key.keysym.mod = KMOD_LALT;
    PushAt(4, altEnter);
    dulsdl::WindowOptions o;
    o.frames = 8;
    o.icon = std::string(DULCINO_SOURCE_DIR) + "/assets/icons/hicolor/48x48/apps/dulcino.png";
    ASSERT_EQ(dulsdl::RunWindowed(*engine, o), 0);
    // An event pushed during frame f is read before frame f + 1.
    ASSERT_EQ(full.size(), 8u);
    // F11 pushed in frame 2 makes frames 3 and 4 full screen, and Alt+Enter pushed in frame 4 ends
    // it from frame 5.
    EXPECT_EQ(full, (std::vector<bool>{false, false, true, true, false, false, false, false}));
    EXPECT_EQ(screens[1], (Vec2{540, 960}));
    EXPECT_EQ(screens[2], (Vec2{float(desktop.w), float(desktop.h)})) << "full screen is the game's screen";
    // (The dummy driver keeps the full-screen size after leaving it, so the way back is not seen.)
    EXPECT_EQ(screens.back(), (Vec2{1280, 800})) << "a resized window is the game's new screen";
    EXPECT_FLOAT_EQ(engine->CanvasSize().y, 960.f);
    // The height ratio 800 / 960 is the smaller one, so the canvas keeps its height of 960 and
    // widens to 1280 × 960 / 800 = 1536.
    EXPECT_FLOAT_EQ(engine->CanvasSize().x, 1536.f);
}

TEST_F(WindowTest, AScriptPlaysOnTheHeadlessClockAndEndsTheRunASecondAfterItsLastEvent) {
    Install();
    InputScript script;
    ASSERT_TRUE(script.Parse("0.5 down 100 200\n0.75 up 100 200\n", "<test>"));
    dulsdl::WindowOptions o;
    // No frame limit is set here; the script alone ends the run.
    o.script = &script;
    ASSERT_EQ(dulsdl::RunWindowed(*engine, o), 0);
    // 1/60 s a frame, however long the frames really take: the same frames as headless.
    long long down = -1, up = -1;
    for (auto& s : seen) {
        if (s.e.type == InputEvent::Type::Down) down = s.frame;
        if (s.e.type == InputEvent::Type::Up) up = s.frame;
    }
    // At 60 frames a second, 0.5 s is frame 30 and 0.75 s is frame 45.
    EXPECT_EQ(down, 30);
    EXPECT_EQ(up, 45);
    // The last event at 0.75 s plus one second; the tolerance is a little more than one frame.
    EXPECT_NEAR(engine->time().unscaledTime, 1.75, 0.02);
}

TEST_F(WindowTest, PlatformQuitStopsTheLoop) {
    engine->AddSystem(Phase::PostUpdate, [this] {
        // Asked for late in frame 2, so that frame is still counted and a third never starts.
        if (engine->time().frameCount == 2) engine->platform().Quit();
    });
    dulsdl::WindowOptions o;
    EXPECT_EQ(dulsdl::RunWindowed(*engine, o), 0);
    EXPECT_EQ(engine->time().frameCount, 2);
}

TEST_F(WindowTest, WithoutADisplayItSaysSoAndStops) {
    std::vector<std::pair<std::string, std::string>> saved;
    // SetUp has made sure that a video driver is named, so it must be unset along with the display
    // variables or the window could still open. Each value is copied before unsetenv, which may
    // invalidate the pointer from getenv.
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* v = std::getenv(name)) saved.emplace_back(name, v);
        unsetenv(name);
    }
    testing::internal::CaptureStderr();
    int rc = dulsdl::RunWindowed(*engine, {});
    std::string err = testing::internal::GetCapturedStderr();
    // Restored before the checks, so the environment is whole again whatever they find.
    for (auto& [k, v] : saved) setenv(k.c_str(), v.c_str(), 1);
    EXPECT_NE(rc, 0);
    EXPECT_EQ(engine->time().frameCount, 0);
    // Exactly one line goes to stderr, and it must point to the headless option.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST(SdlPlatform, StoreLinksOpenTheirWebPages) {
    dulsdl::SdlPlatformSettings s;
    s.storeDetailsUrl = "https://store.example/details?id=";
    s.storeSearchUrl = "https://store.example/search?q=";
    s.dataDir = ::testing::TempDir() + "/dulcino-data";
    // Keeps OpenURL from starting a browser; the address is still recorded and traced.
    s.openInBrowser = false;
    dulsdl::SdlPlatform p(s);
    struct Case {
        const char *in, *out;
    };
    for (Case c : {
             Case{"market://details?id=com.dulcino.cakemaker",
                  "https://store.example/details?id=com.dulcino.cakemaker"},
             Case{"market://details?id=com.x.y&hl=en", "https://store.example/details?id=com.x.y"},
             Case{"market://search?q=pub:Dulcino%20Kids",
                  "https://store.example/search?q=pub:Dulcino%20Kids"},
             Case{"https://www.facebook.com/dulcino.games", "https://www.facebook.com/dulcino.games"},
             Case{"/tmp/Dulcino/shot.png", "file:///tmp/Dulcino/shot.png"},
         })
        EXPECT_EQ(p.DesktopUrl(c.in), c.out) << c.in;

    // Made before the call so that it catches the line OpenURL logs.
    TraceLog trace;
    p.OpenURL("market://details?id=a.b");
    ASSERT_EQ(p.openedUrls.size(), 1u);
    EXPECT_EQ(p.openedUrls[0], "market://details?id=a.b");  // recorded as the game asked
    EXPECT_TRUE(trace.Has("url", "market://details?id=a.b"));
}

TEST(SdlPlatform, FoldersFollowTheDesktopConventions) {
    TempDir home;
    // The flag tells an unset variable from an empty one, which restore needs to put back the same
    // state.
    auto keep = [](const char* name) {
        const char* v = std::getenv(name);
        return std::pair<std::string, bool>(v ? v : "", v != nullptr);
    };
    auto oldHome = keep("HOME"), oldData = keep("XDG_DATA_HOME"), oldPics = keep("XDG_PICTURES_DIR");
    setenv("HOME", home.path().c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    unsetenv("XDG_PICTURES_DIR");
    {
        // Each block builds a new platform after the variables are changed, so no path carries
        // over from the block before.
        dulsdl::SdlPlatform p;
        EXPECT_EQ(p.PersistentDataPath(), home.path() + "/.local/share/dulcino");
        // The home folder is new and empty, so the data folder must have been created on the way.
        EXPECT_TRUE(std::filesystem::is_directory(p.PersistentDataPath()));
        EXPECT_EQ(p.PicturesPath(), home.path() + "/Pictures");
    }
    setenv("XDG_DATA_HOME", (home.path() + "/data").c_str(), 1);
    setenv("XDG_PICTURES_DIR", (home.path() + "/pics").c_str(), 1);
    {
        dulsdl::SdlPlatform p;
        // The data variable names a shared parent, to which the game's folder is added; the
        // pictures variable is used as given.
        EXPECT_EQ(p.PersistentDataPath(), home.path() + "/data/dulcino");
        EXPECT_EQ(p.PicturesPath(), home.path() + "/pics");
        EXPECT_TRUE(p.InternetReachable());
    }
    dulsdl::SdlPlatformSettings s;
    s.dataDir = home.path() + "/given";
    s.dpi = 320;
    {
        dulsdl::SdlPlatform p(s);
        // A folder given in the settings wins over XDG_DATA_HOME, which is still set here, and
        // nothing is appended to it.
        EXPECT_EQ(p.PersistentDataPath(), home.path() + "/given");
        EXPECT_FLOAT_EQ(p.Dpi(), 320);
    }
    auto restore = [](const char* name, const std::pair<std::string, bool>& v) {
        if (v.second)
            setenv(name, v.first.c_str(), 1);
        else
            unsetenv(name);
    };
    // The variables belong to the whole process, so later tests would otherwise see the temporary
    // home.
    restore("HOME", oldHome);
    restore("XDG_DATA_HOME", oldData);
    restore("XDG_PICTURES_DIR", oldPics);
}

}  // namespace
}  // namespace dul::test
