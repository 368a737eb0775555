/*
 * Turns the command line into a running game and its exit code. ParseOptions fills Options;
 * RunGame then finds the asset root, checks the scene name, loads the settings with their
 * overrides and starts a headless or a windowed run. Both runs prepare the platform, call
 * SetUpEngine and load the input script before the first scene opens, which the windowed run
 * leaves to a callback. The order matters: asset paths need the root, and SetUpEngine opens the
 * preferences in the platform's data folder.
 */
#include "game/app.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/data/loader.h"
#include "engine/input/event_system.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "game/ads/ads_runtime.h"
#include "game/sharing/show_toast.h"
#include "game/stations/final_scene.h"
#include "platform/headless/headless.h"
#include "platform/http/reachability.h"
#include "platform/sdl/audio_sdl.h"
#include "platform/sdl/sdl_app.h"

namespace dulcino {
namespace fs = std::filesystem;
using namespace dul;

std::string Usage() {
    return "usage: dulcino [options]\n"
           "  --scene NAME      start in this scene (default: the first of the scene list)\n"
           "  --headless        no window: fixed 1/60 s steps, no sound device\n"
           "  --frames N        stop after N frames\n"
           "  --screen WxH      screen size in pixels (device emulation)\n"
           "  --dpi D           screen density (device emulation)\n"
           "  --data-dir DIR    where preferences are kept\n"
           "  --trace           one line per notable event on standard output\n"
           "  --input FILE      timed pointer and key events (SECONDS down|move|up X Y | @NAME [DX DY], SECONDS key escape)\n"
           "  --shot FILE       save the last drawn frame as PNG when the run ends\n"
           "  --ads MODE        test ad network: fill, no-fill, fail, slow\n"
           "  --no-java-bridge  run as off Android: the bridge does nothing\n"
           "  --assets DIR      asset folder\n"
           "  --set KEY=VALUE   override a setting of assets/settings.json\n"
           "  --version         the game's version\n"
           "  --help            this text\n";
}

namespace {
// Flag values are read whole: "100x100junk", "nan" or a number that does not fit are refused,
// never half-read or wrapped.
bool WholeNumber(const std::string& v, long long max, long long& out) {
    // Eighteen digits always fit a long long, so std::stoll below cannot throw for range. Leading
    // zeros count towards the limit, and a sign is refused by the digit test.
    if (v.empty() || v.size() > 18) return false;
    for (char c : v)
        if (c < '0' || c > '9') return false;
    out = std::stoll(v);
    return out <= max;
}

bool Density(const std::string& v, float& out) {
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // std::from_chars also reads "nan" and "inf", hence the isfinite test, and comparing end
    // refuses trailing text such as "440dpi". 0 is accepted and means the default density, so 0
    // and 440 pass while 9 does not.
    return !v.empty() && ec == std::errc() && end == v.data() + v.size() && std::isfinite(out) &&
           (out == 0 || (out >= 10 && out <= 2000));
}

bool ScreenSize(const std::string& v, int& w, int& h) {
    auto x = v.find('x');
    long long a, b;
    // The tests run left to right, so a and b are compared with 64 only after both have been read.
    // The split is at the first x: "1080x1920x2" leaves "1920x2" as the height, which WholeNumber
    // refuses.
    if (x == std::string::npos || !WholeNumber(v.substr(0, x), 8192, a) || !WholeNumber(v.substr(x + 1), 8192, b) ||
        a < 64 || b < 64)
        return false;
    w = int(a);
    h = int(b);
    return true;
}
}  // namespace

bool ParseOptions(int argc, char** argv, Options& o) {
    // Takes i by reference and moves it onto the value, so the loop's own increment then goes to
    // the next option. The value is not inspected: "--scene --trace" makes "--trace" the scene
    // name.
    auto need = [&](int& i, const char* what) -> const char* {
        if (i + 1 >= argc) {
            std::fprintf(stderr, "dulcino: %s needs a value\n", what);
            return nullptr;
        }
        return argv[++i];
    };
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        const char* v = nullptr;
        if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--version") o.version = true;
        else if (a == "--headless") o.headless = true;
        else if (a == "--trace") o.trace = true;
        else if (a == "--no-java-bridge") o.noJavaBridge = true;
        else if (a == "--scene") { if (!(v = need(i, "--scene"))) return false; o.scene = v; }
        else if (a == "--frames") {
            if (!(v = need(i, "--frames"))) return false;
            long long n;
            // The INT_MAX limit keeps the cast to int below from changing the number.
            if (!WholeNumber(v, INT_MAX, n)) {
                std::fprintf(stderr, "dulcino: --frames takes a whole number from 0 to %d, not \"%s\"\n", INT_MAX, v);
                return false;
            }
            o.frames = int(n);
        } else if (a == "--screen") {
            if (!(v = need(i, "--screen"))) return false;
            if (!ScreenSize(v, o.screenW, o.screenH)) {
                std::fprintf(stderr, "dulcino: --screen takes WxH from 64 to 8192 pixels, e.g. 1080x1920, not \"%s\"\n", v);
                return false;
            }
            o.screenGiven = true;
        } else if (a == "--dpi") {
            if (!(v = need(i, "--dpi"))) return false;
            if (!Density(v, o.dpi)) {
                std::fprintf(stderr, "dulcino: --dpi takes a density from 10 to 2000 such as 440, not \"%s\"\n", v);
                return false;
            }
        } else if (a == "--data-dir") { if (!(v = need(i, "--data-dir"))) return false; o.dataDir = v; }
        else if (a == "--input") { if (!(v = need(i, "--input"))) return false; o.input = v; }
        else if (a == "--shot") { if (!(v = need(i, "--shot"))) return false; o.shot = v; }
        else if (a == "--assets") { if (!(v = need(i, "--assets"))) return false; o.assets = v; }
        else if (a == "--ads") {
            if (!(v = need(i, "--ads"))) return false;
            o.ads = v;
            if (o.ads != "fill" && o.ads != "no-fill" && o.ads != "fail" && o.ads != "slow") {
                std::fprintf(stderr, "dulcino: --ads takes fill, no-fill, fail or slow\n");
                return false;
            }
        } else if (a == "--set") {
            if (!(v = need(i, "--set"))) return false;
            std::string kv = v;
            // The first '=' splits the text, so "a=b=c" sets a to "b=c". An empty value is
            // allowed, an empty key is not.
            auto eq = kv.find('=');
            if (eq == std::string::npos || eq == 0) { std::fprintf(stderr, "dulcino: --set takes KEY=VALUE\n"); return false; }
            o.sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else {
            std::fprintf(stderr, "dulcino: unknown option %s\n", a.c_str());
            return false;
        }
    }
    return true;
}

std::string Version() { return DULCINO_VERSION; }

// The assets are found from the binary's own place, so a build tree and an installed copy both
// run from any folder: installed, <prefix>/bin/dulcino reads <prefix>/share/dulcino; in a build
// tree, the nearest "assets" folder above the binary. Empty when neither is there.
static std::string FindAssets(const Options& o) {
    // A folder given with --assets is returned as it stands, without the scenes.json test the
    // other candidates must pass.
    if (!o.assets.empty()) return o.assets;
    std::error_code ec;
    // Follows the Linux link to the running binary, so neither the working folder nor the way the
    // program was called matters. If the link cannot be read, the result is empty and RunGame
    // exits with 2.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    auto holds = [](const fs::path& p) {
        std::error_code e;
        return fs::is_regular_file(p / "scenes" / "scenes.json", e);
    };
    fs::path installed = (exe.parent_path() / DULCINO_INSTALLED_ASSETS).lexically_normal();
    if (holds(installed)) return installed.string();
    // Climbs from the binary's folder and stops before the root: for /work/game/build/dulcino it
    // tries /work/game/build/assets, /work/game/assets and /work/assets.
    for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
        if (holds(p / "assets")) return (p / "assets").string();
    return "";
}

// Everything a run needs besides the window: services, the game's systems, the first scene.
void SetUpEngine(Engine& e, const Options& o) {
    e.platform().reachability = std::make_shared<http::HttpReachability>();
    // The caller must have set the platform and its data path by now; a platform swapped in later
    // would also lose the reachability set above.
    e.prefs().Open(e.platform().PersistentDataPath());
    EventSystem::Install(e);
    Physics2D::Install(e);
    RenderSystem& rs = RenderSystem::Install(e);
    // Every scene after the splash leaves through the loading scene: its pictures are ready first.
    // Back, Next and Home open it at once, with no fade to wait behind: it is on standby.
    e.AddSceneLoadedListener([&rs](const std::string& name) {
        if (name != "SplashScene" && name != "LoadingScene") rs.PrepareScene("LoadingScene", true);
    });
    rs.SetSceneSwaps("FinalScene", dulcino::FinalScene::ChosenPictures);
    AdsOptions ads;
    ads.settleLoads = o.headless;  // scripted runs come out the same every time
    InstallAds(e, ads);
    JavaBridgeOptions bridge;
    bridge.offAndroid = o.noJavaBridge;
    bridge.settle = o.headless;
    InstallJavaBridge(e, bridge);
    // Must be done before OpenFirstScene, because FirstScene takes its default from this list.
    e.LoadSceneListFile(Resources::AssetPath("scenes/scenes.json"));
}

static std::string FirstScene(Engine& e, const Options& o) {
    // The --scene name comes first, then the head of the scene list, and "SplashScene" when the
    // list is empty.
    return o.scene.empty() ? (e.SceneList().empty() ? "SplashScene" : e.SceneList()[0]) : o.scene;
}

static bool OpenFirstScene(Engine& e, const Options& o) {
    std::string first = FirstScene(e, o);
    if (e.LoadSceneNow(first)) return true;
    LogError(Format("cannot open the first scene \"%s\"", first.c_str()));
    return false;
}

// Null without --trace. The printer refers to the engine, so both callers declare it after the
// engine, and it is destroyed first.
static std::unique_ptr<TracePrinter> StartTrace(Engine& e, const Options& o) {
    if (!o.trace) return nullptr;
    SetLogMinLevel(LogLevel::Warning);  // the trace carries the rest, once
    return std::make_unique<TracePrinter>(e);
}

static int RunHeadlessGame(const Options& o) {
    Engine e;
    auto tracer = StartTrace(e, o);
    // Platform values are filled in before SetUpEngine, which already reads the data path.
    e.platform().screen = {float(o.screenW), float(o.screenH)};
    e.platform().dpi = o.dpi > 0 ? o.dpi : 160;
    e.platform().dataPath = o.dataDir.empty() ? dulsdl::DefaultDataDir() : o.dataDir;
    e.platform().picturesPath = dulsdl::DefaultPicturesDir();
    SetUpEngine(e, o);
    // Headless runs draw only when a picture of the end is asked for.
    std::unique_ptr<Renderer> offscreen;
    if (!o.shot.empty()) {
        offscreen = dulsdl::CreateOffscreenRenderer(e.platform().screen);
        if (offscreen) RenderSystem::Of(e)->SetRenderer(offscreen.get());
    }
    InputScript script;
    if (!o.input.empty() && !script.LoadFile(o.input)) return 1;
    if (!OpenFirstScene(e, o)) return 1;
    HeadlessOptions ho;
    ho.frames = o.frames;
    RunHeadless(e, o.input.empty() ? nullptr : &script, ho);
    int rc = 0;
    // The frame is saved while the renderer still exists; a failed save turns the exit code to 1
    // although the game itself ran.
    if (offscreen && !dulsdl::SaveFramePng(*offscreen, o.shot)) rc = 1;
    // The offscreen renderer was declared after the engine and is destroyed before it, so the
    // render system has to let go of the pointer here.
    if (RenderSystem* rs = RenderSystem::Of(e)) rs->SetRenderer(nullptr);
    return rc;
}

// "#RRGGBB" as a colour; alpha 0 for anything else.
static Color HexColour(const std::string& v) {
    unsigned rgb = 0;
    if (v.size() != 7 || v[0] != '#') return {0, 0, 0, 0};
    auto [end, ec] = std::from_chars(v.data() + 1, v.data() + 7, rgb, 16);
    // All six digits must be consumed, so "#12345G", where reading stops early, is refused.
    if (ec != std::errc() || end != v.data() + 7) return {0, 0, 0, 0};
    // Each channel is one byte scaled to 0..1: "#FF8000" gives red 1, green 128/255, about 0.5,
    // and blue 0. Alpha 1 lets the caller tell a valid black from a refused text.
    return {float(rgb >> 16 & 255) / 255, float(rgb >> 8 & 255) / 255, float(rgb & 255) / 255, 1};
}

static int RunWindowedGame(const Options& o) {
    if (!dulsdl::OpenDisplay()) return 2;
    // The sound device comes up while the window does; the first scene's sounds wait for it.
    dulsdl::OpenSdlAudioSoon();
    struct AudioOff {
        ~AudioOff() { dulsdl::ShutdownSdlAudio(); }
    };
    // The desktop's pictures folder comes from a helper program and only a snapshot needs it.
    auto pictures = std::async(std::launch::async, dulsdl::DefaultPicturesDir);
    dulsdl::SdlPlatformSettings ps;
    ps.picturesDir = "/";  // until the helper answers, before the first frame
    ps.storeDetailsUrl = Settings::GetString("storePageWeb", ps.storeDetailsUrl);
    ps.storeSearchUrl = Settings::GetString("storeSearchWeb", ps.storeSearchUrl);
    ps.dataDir = o.dataDir;
    ps.dpi = o.dpi;
    Engine e;
    auto tracer = StartTrace(e, o);
    auto platform = std::make_unique<dulsdl::SdlPlatform>(ps);
    if (o.screenGiven) platform->screen = {float(o.screenW), float(o.screenH)};
    // Comes before SetUpEngine, which opens the preferences and sets reachability on whichever
    // platform the engine has then.
    e.SetPlatform(std::move(platform));
    AudioOff audioOff;  // before the engine goes
    SetUpEngine(e, o);
    InputScript script;
    if (!o.input.empty() && !script.LoadFile(o.input)) return 1;
    dulsdl::WindowOptions wo;
    wo.firstScene = FirstScene(e, o);
    // Captures locals by reference, which holds because RunWindowed is called from this function
    // and they outlive it.
    wo.beforeFirstFrame = [&] {
        // Blocks until the helper has answered. A future gives its value once, so this callback
        // must not run a second time.
        e.platform().picturesPath = pictures.get();
        dulsdl::InstallSdlAudio(e);
        return OpenFirstScene(e, o);
    };
    std::string launch = Settings::GetString("launchColour", "");
    wo.launchColour = HexColour(launch);
    // An unset colour also has alpha 0 but is a normal choice, so the warning is kept for text
    // that is present and malformed.
    if (!launch.empty() && wo.launchColour.a == 0)
        LogWarning(Format("the setting launchColour takes #RRGGBB, not \"%s\": no launch screen", launch.c_str()));
    wo.onLaunchFrame = o.onLaunchFrame;
    if (o.screenGiven) {
        wo.screenWidth = o.screenW;
        wo.screenHeight = o.screenH;
    }
    wo.frames = o.frames;
    wo.shot = o.shot;
    wo.icon = Resources::AssetPath("icons/hicolor/256x256/apps/dulcino.png");
    wo.onFrame = o.onFrame;
    // The script pointer is set only when a file was given; otherwise wo.script keeps its default.
    if (!o.input.empty()) wo.script = &script;
    return dulsdl::RunWindowed(e, wo);
}

// --scene names a scene of the game: one of the scene list, or a scene file of its own beside them
// (the playground, the ad test scene). Anything else, the scene list itself or a path, is refused.
static bool CheckScene(const Options& o) {
    if (o.scene.empty()) return true;
    std::vector<std::string> list;
    std::string text, why;
    nlohmann::json j;
    // A list that cannot be read or parsed is no error at this point: list stays empty, and the
    // scene files found below can still match.
    if (ReadDataFile(Resources::AssetPath("scenes/scenes.json"), text, &why) && ParseJsonText(text, j, why) &&
        j.is_object() && j.contains("scenes") && j["scenes"].is_array())
        for (auto& n : j["scenes"])
            if (n.is_string()) list.push_back(n.get<std::string>());
    if (std::find(list.begin(), list.end(), o.scene) != list.end()) return true;
    // Letters, digits, '_' and '-' leave no room for a dot or a slash, so a path such as "../x" is
    // refused whatever files exist. Names from the scene list were accepted above without this
    // test.
    bool plain = std::all_of(o.scene.begin(), o.scene.end(),
                             [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
    std::vector<std::string> known = list;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives no entries instead of throwing.
    // Names already listed are skipped, so the message below does not show them twice.
    for (auto& f : fs::directory_iterator(Resources::AssetPath("scenes"), ec))
        if (f.path().extension() == ".json" && f.path().stem() != "scenes" &&
            std::find(list.begin(), list.end(), f.path().stem().string()) == list.end())
            known.push_back(f.path().stem().string());
    if (plain && std::find(known.begin(), known.end(), o.scene) != known.end()) return true;
    std::string names;
    for (auto& n : known) names += (names.empty() ? "" : ", ") + n;
    std::fprintf(stderr, "dulcino: --scene %s is not a scene of the game (%s)\n%s", o.scene.c_str(), names.c_str(),
                 Usage().c_str());
    return false;
}

int RunGame(const Options& o) {
    std::string assets = FindAssets(o);
    if (assets.empty()) {
        std::fprintf(stderr, "dulcino: cannot find the game's assets (neither %s beside the binary's folder nor an "
                             "assets folder above it); give the folder with --assets DIR\n",
                     DULCINO_INSTALLED_ASSETS);
        return 2;
    }
    // Must come before CheckScene and the settings, which both build their paths from this root.
    Resources::SetAssetRoot(assets);
    if (!CheckScene(o)) return 2;
    Settings::LoadFile(Resources::AssetPath("settings.json"));
    // Overrides follow the file so that they replace its values, and go in command-line order.
    for (auto& [k, v] : o.sets) Settings::Override(k, v);
    // The mode is wrapped in quotes to form a JSON string, whereas --set values are passed on as
    // typed. It is applied after them, so --ads comes later than a --set of adsMode.
    if (!o.ads.empty()) Settings::Override("adsMode", "\"" + o.ads + "\"");
    return o.headless ? RunHeadlessGame(o) : RunWindowedGame(o);
}

}  // namespace dulcino
