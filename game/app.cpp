#include "game/app.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/data/loader.h"
#include "engine/input/event_system.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "game/ads/ads_runtime.h"
#include "game/sharing/show_toast.h"
#include "platform/headless/headless.h"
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
           "  --help            this text\n";
}

bool ParseOptions(int argc, char** argv, Options& o) {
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
        else if (a == "--headless") o.headless = true;
        else if (a == "--trace") o.trace = true;
        else if (a == "--no-java-bridge") o.noJavaBridge = true;
        else if (a == "--scene") { if (!(v = need(i, "--scene"))) return false; o.scene = v; }
        else if (a == "--frames") {
            if (!(v = need(i, "--frames"))) return false;
            char* end;
            long n = std::strtol(v, &end, 10);
            if (*end || n < 0) { std::fprintf(stderr, "dulcino: --frames takes a whole number\n"); return false; }
            o.frames = int(n);
        } else if (a == "--screen") {
            if (!(v = need(i, "--screen"))) return false;
            if (std::sscanf(v, "%dx%d", &o.screenW, &o.screenH) != 2 || o.screenW < 64 || o.screenH < 64 ||
                o.screenW > 8192 || o.screenH > 8192) {
                std::fprintf(stderr, "dulcino: --screen takes WxH, e.g. 1080x1920\n");
                return false;
            }
            o.screenGiven = true;
        } else if (a == "--dpi") {
            if (!(v = need(i, "--dpi"))) return false;
            o.dpi = std::strtof(v, nullptr);
            if (o.dpi < 0 || o.dpi > 2000) { std::fprintf(stderr, "dulcino: --dpi takes a density such as 440\n"); return false; }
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

static std::string FindAssets(const Options& o) {
    if (!o.assets.empty()) return o.assets;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        for (fs::path p = exe.parent_path(); !p.empty() && p != p.root_path(); p = p.parent_path())
            if (fs::exists(p / "assets" / "scenes" / "scenes.json")) return (p / "assets").string();
    }
    return DULCINO_SOURCE_DIR "/assets";
}

// Everything a run needs besides the window: services, the game's systems, the first scene.
void SetUpEngine(Engine& e, const Options& o) {
    e.prefs().Open(e.platform().PersistentDataPath());
    EventSystem::Install(e);
    Physics2D::Install(e);
    RenderSystem::Install(e);
    AdsOptions ads;
    ads.settleLoads = o.headless;  // scripted runs come out the same every time
    InstallAds(e, ads);
    JavaBridgeOptions bridge;
    bridge.offAndroid = o.noJavaBridge;
    bridge.settle = o.headless;
    InstallJavaBridge(e, bridge);
    e.LoadSceneListFile(Resources::AssetPath("scenes/scenes.json"));
}

static bool OpenFirstScene(Engine& e, const Options& o) {
    std::string first = o.scene.empty() ? (e.SceneList().empty() ? "SplashScene" : e.SceneList()[0]) : o.scene;
    if (e.LoadSceneNow(first)) return true;
    LogError(Format("cannot open the first scene \"%s\"", first.c_str()));
    return false;
}

static std::unique_ptr<TracePrinter> StartTrace(Engine& e, const Options& o) {
    if (!o.trace) return nullptr;
    SetLogMinLevel(LogLevel::Warning);  // the trace carries the rest, once
    return std::make_unique<TracePrinter>(e);
}

static int RunHeadlessGame(const Options& o) {
    Engine e;
    auto tracer = StartTrace(e, o);
    e.platform().screen = {float(o.screenW), float(o.screenH)};
    e.platform().dpi = o.dpi > 0 ? o.dpi : 160;
    e.platform().dataPath = o.dataDir.empty() ? dulsdl::DefaultDataDir() : o.dataDir;
    SetUpEngine(e, o);
    // Headless runs draw only when a picture of the end is asked for.
    std::unique_ptr<Renderer> offscreen;
    if (!o.shot.empty()) {
        offscreen = dulsdl::CreateOffscreenRenderer(e.platform().screen);
        if (offscreen) RenderSystem::Of(e)->SetRenderer(offscreen.get());
    }
    if (!OpenFirstScene(e, o)) return 1;
    InputScript script;
    bool haveScript = !o.input.empty() && script.LoadFile(o.input);
    HeadlessOptions ho;
    ho.frames = o.frames;
    RunHeadless(e, haveScript ? &script : nullptr, ho);
    int rc = 0;
    if (offscreen && !dulsdl::SaveFramePng(*offscreen, o.shot)) rc = 1;
    if (RenderSystem* rs = RenderSystem::Of(e)) rs->SetRenderer(nullptr);
    return rc;
}

static int RunWindowedGame(const Options& o) {
    if (!dulsdl::OpenDisplay()) return 2;
    dulsdl::SdlPlatformSettings ps;
    ps.storeDetailsUrl = Settings::GetString("storePageWeb", ps.storeDetailsUrl);
    ps.storeSearchUrl = Settings::GetString("storeSearchWeb", ps.storeSearchUrl);
    ps.dataDir = o.dataDir;
    ps.picturesDir = Settings::GetString("snapshotFolder", "");
    ps.dpi = o.dpi;
    Engine e;
    auto tracer = StartTrace(e, o);
    auto platform = std::make_unique<dulsdl::SdlPlatform>(ps);
    if (o.screenGiven) platform->screen = {float(o.screenW), float(o.screenH)};
    e.SetPlatform(std::move(platform));
    SetUpEngine(e, o);
    dulsdl::InstallSdlAudio(e);
    if (!OpenFirstScene(e, o)) return 1;
    dulsdl::WindowOptions wo;
    if (o.screenGiven) {
        wo.screenWidth = o.screenW;
        wo.screenHeight = o.screenH;
    }
    wo.frames = o.frames;
    wo.shot = o.shot;
    int rc = dulsdl::RunWindowed(e, wo);
    dulsdl::ShutdownSdlAudio();
    return rc;
}

int RunGame(const Options& o) {
    Resources::SetAssetRoot(FindAssets(o));
    Settings::LoadFile(Resources::AssetPath("settings.json"));
    for (auto& [k, v] : o.sets) Settings::Override(k, v);
    if (!o.ads.empty()) Settings::Override("adsMode", "\"" + o.ads + "\"");
    return o.headless ? RunHeadlessGame(o) : RunWindowedGame(o);
}

}  // namespace dulcino
