// Plays every scene with seeded random fingers, then checks a scripted player can still finish
// the station the run ended in.
//   soak [EVENTS] [SEED] [--jobs N] [--run INDEX]     (./dev soak builds and runs it)
// Each run is a child process on the sanitizer build: one scene of the scene list (and the scene
// files beside it), one ad mode, one screen, random taps and drags (many aimed at the scene's
// items and buttons), multi-taps and back keys; then the station's finisher. The parent counts
// events, runs, crashes, sanitizer reports, hangs and stuck seeds. --run INDEX repeats one run in
// this process, for a debugger.
//
// A new station plugs in with one line of kFinishers below: its scene and its scripted finisher.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/input/event_system.h"
#include "engine/physics/physics.h"
#include "engine/render/render_system.h"
#include "engine/ui/button.h"
#include "engine/ui/raycast.h"
#include "game/ads/ads_runtime.h"
#include "game/interaction/item.h"
#include "game/sharing/show_toast.h"
#include "game/shell/parental_gate.h"
#include "platform/ads/mobile_ads.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_app.h"

namespace fs = std::filesystem;
using namespace dul;

namespace {

constexpr double kDt = 1.0 / 60;
constexpr int kStuckExit = 3;
constexpr int kRunWallSeconds = 300;  // a run longer than this is a hang

struct Screen {
    int w, h;
    float dpi;
};
const Screen kScreens[] = {{540, 960, 160}, {1080, 1920, 440}, {1080, 2400, 440}, {768, 1024, 160}, {1280, 800, 160}};
const char* const kAdModes[] = {"fill", "no-fill", "fail", "slow"};

struct RunConfig {
    int index = 0;
    std::string scene;
    std::string adMode;
    Screen screen{};
    uint32_t seed = 0;
    bool draw = false;
    bool online = true;
    bool stay = false;
};

// ---- the player's hands

class Player {
public:
    Player(Engine& e, std::mt19937& rng) : e_(e), rng_(rng) {}

    long events = 0;

    void Frames(int n) {
        for (int i = 0; i < n && !Quit(); ++i) e_.Step(kDt);
    }
    void Seconds(double s) { Frames(std::max(1, int(s / kDt))); }
    bool Quit() const { return e_.platform().quitRequested; }
    const std::string& Scene() const { return e_.ActiveSceneName(); }
    Vec2 ScreenSize() const { return e_.platform().ScreenSize(); }

    void Push(InputEvent::Type t, Vec2 at) {
        InputEvent ev;
        ev.type = t;
        ev.position = at;
        e_.PushInput(ev);
        ++events;
    }
    void Key() {
        InputEvent ev;
        ev.type = InputEvent::Type::KeyDown;
        ev.key = dul::Key::Escape;
        e_.PushInput(ev);
        ++events;
        Frames(1);
    }
    void Tap(Vec2 at, int hold = 1) {
        Push(InputEvent::Type::Down, at);
        Frames(hold);
        Push(InputEvent::Type::Up, at);
        Frames(1);
    }
    // Down at `from`, `moves` frames of moves to `to` (one a frame), up there unless `keep`.
    void Drag(Vec2 from, Vec2 to, int moves, bool release = true) {
        Push(InputEvent::Type::Down, from);
        Frames(1);
        for (int i = 1; i <= moves; ++i) {
            Push(InputEvent::Type::Move, from + (to - from) * (float(i) / float(moves)));
            Frames(1);
        }
        if (release) Up(to);
    }
    void Up(Vec2 at) {
        Push(InputEvent::Type::Up, at);
        Frames(1);
    }

    // The topmost active object of that name, on the screen.
    GameObject* Named(const std::string& name) const {
        GameObject* found = nullptr;
        e_.ForEachObject([&](GameObject* g) {
            if (g->name == name && g->activeInHierarchy()) found = g;
        });
        return found;
    }
    Vec2 At(GameObject* g, Vec2 offset = {}) const { return e_.WorldToScreen(g->position().xy() + offset); }
    bool TapNamed(const std::string& name) {
        GameObject* g = Named(name);
        if (!g) return false;
        Tap(At(g));
        return true;
    }
    std::string Under(Vec2 at) const {
        Graphic* g = RaycastTop(e_, at);
        return g && g->gameObject() ? g->gameObject()->Path() : "nothing";
    }
    // Active things a finger can take: buttons that answer and items that can be dragged.
    std::vector<GameObject*> Targets() const {
        std::vector<GameObject*> out;
        e_.ForEachObject([&](GameObject* g) {
            if (!g->activeInHierarchy()) return;
            if (auto* b = g->GetComponent<Button>(); b && b->interactable) out.push_back(g);
            else if (auto* it = g->GetComponent<dulcino::Item>(); it && it->canDrag) out.push_back(g);
        });
        return out;
    }
    std::vector<dulcino::Item*> DraggableItems() const {
        std::vector<dulcino::Item*> out;
        e_.ForEachObject([&](GameObject* g) {
            if (!g->activeInHierarchy()) return;
            if (auto* it = g->GetComponent<dulcino::Item>(); it && it->canDrag) out.push_back(it);
        });
        return out;
    }
    // The close button of a full-screen ad, if one is up.
    bool CloseAd() {
        auto* ads = dulcino::AdsRuntime::Of(e_);
        if (!ads) return false;
        for (auto& o : ads->sdk().Overlay())
            if (o.kind == mobileads::OverlayKind::CloseButton) {
                Tap({o.rect.x + o.rect.w / 2, o.rect.y + o.rect.h / 2});
                return true;
            }
        return false;
    }
    // Whatever a wandering finger left open: a full-screen ad, the parental gate, the snapshot
    // preview, a dialog, the gear menu.
    void CloseOverlays() {
        for (int round = 0; round < 6; ++round) {
            bool any = CloseAd();
            for (const char* n : {"GateCloseButton", "CrossButton", "NoButton"}) any = TapNamed(n) || any;
            // The settings bar's gear menu lies over the scene (over the third egg on a tablet).
            GameObject* menu = Named("SoundButton");
            if (menu && menu->parent() && menu->parent()->name == "SettingsBar") any = TapNamed("SettingsButton") || any;
            if (!any) return;
            Seconds(0.6);
        }
    }

    float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    int Int(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng_); }
    Vec2 AnyPoint() { return {Uniform(0, ScreenSize().x), Uniform(0, ScreenSize().y)}; }

private:
    Engine& e_;
    std::mt19937& rng_;
};

// ---- random play

// `stay`: the aimed taps leave the ways out of the scene alone, so the run most likely ends in
// the station it started in and that station's finisher is put to the test.
void Wander(Player& p, int budget, bool stay) {
    static const char* const kWaysOut[] = {"HomeButton", "YesButton", "BackButton", "NextButton", "PlayButton"};
    while (p.events < budget && !p.Quit()) {
        int roll = p.Int(0, 99);
        std::vector<GameObject*> targets = p.Targets();
        if (stay)
            std::erase_if(targets, [](GameObject* g) {
                return std::find_if(std::begin(kWaysOut), std::end(kWaysOut),
                                    [g](const char* n) { return g->name == n; }) != std::end(kWaysOut);
            });
        auto pick = [&]() -> GameObject* { return targets.empty() ? nullptr : targets[size_t(p.Int(0, int(targets.size()) - 1))]; };
        auto jitter = [&] { return Vec2{p.Uniform(-20, 20), p.Uniform(-20, 20)}; };
        if (roll < 35) {  // a tap on something that answers
            if (GameObject* g = pick()) p.Tap(p.At(g) + jitter(), p.Int(1, 6));
            else p.Tap(p.AnyPoint());
        } else if (roll < 55) {  // a drag from something to something (or anywhere)
            GameObject* from = pick();
            GameObject* to = p.Int(0, 2) ? pick() : nullptr;
            Vec2 a = from ? p.At(from) : p.AnyPoint(), b = to ? p.At(to) + jitter() : p.AnyPoint();
            p.Drag(a, b, p.Int(2, 20), p.Int(0, 9) != 0);
        } else if (roll < 67) {
            p.Tap(p.AnyPoint(), p.Int(1, 30));
        } else if (roll < 75) {
            p.Drag(p.AnyPoint(), p.AnyPoint(), p.Int(1, 30));
        } else if (roll < 82) {  // many quick taps on one place, some with a second finger down
            Vec2 at = pick() ? p.At(pick()) : p.AnyPoint();
            for (int i = p.Int(2, 6); i > 0; --i) {
                p.Push(InputEvent::Type::Down, at);
                if (p.Int(0, 3) == 0) p.Push(InputEvent::Type::Down, p.AnyPoint());
                p.Push(InputEvent::Type::Up, at);
                p.Frames(p.Int(0, 2));
            }
        } else if (roll < 87) {
            if (!stay) p.Key();  // the back key leaves a station
        } else {
            p.Seconds(p.Uniform(0.1f, 3));
        }
    }
}

// ---- finishers: each brings its station to the next button and presses it. True when the
// station handed over to the next scene within its time.

using Finisher = std::function<bool(Player&)>;

// Tries `step` until the scene changes (the next button was taken) or the time is up.
bool Until(Player& p, double seconds, const std::function<void()>& step) {
    const std::string start = p.Scene();
    for (int frames = 0; frames * kDt < seconds; frames += 30) {
        if (p.Quit() || p.Scene() != start) return p.Scene() != start;
        p.CloseOverlays();
        if (p.TapNamed("NextButton")) {
            p.Seconds(0.5);
            continue;
        }
        step();
        p.Frames(30);
    }
    return p.Scene() != start;
}

bool PressNext(Player& p) {
    return Until(p, 20, [] {});
}

// Every draggable item onto the first thing it works with.
void DragItemsToTheirTargets(Player& p) {
    for (dulcino::Item* it : p.DraggableItems()) {
        for (const std::string& name : it->itemsToInteractWith) {
            GameObject* target = p.Named(name);
            if (!target) continue;
            Vec2 from = p.At(it->gameObject());
            if (std::getenv("SOAK_TRACE"))
                std::printf("finisher: %s (%.0f, %.0f) under %s to %s (%.0f, %.0f)\n", it->gameObject()->name.c_str(),
                            from.x, from.y, p.Under(from).c_str(), name.c_str(), p.At(target, {0, 40}).x,
                            p.At(target, {0, 40}).y);
            p.Drag(from, from + Vec2{0, 20}, 3, false);
            p.Drag(from + Vec2{0, 20}, p.At(target, {0, 40}), 10);
            p.Seconds(1.5);
            return;
        }
    }
}

bool FinishIngredients(Player& p) {
    return Until(p, 150, [&] { DragItemsToTheirTargets(p); });
}

bool FinishMixing(Player& p) {
    return Until(p, 120, [&] {
        GameObject* spatula = p.Named("Spatula");
        GameObject* bowl = p.Named("Bowl");
        if (!spatula || !bowl) return;
        // Into the bowl and round the batter, one move a frame, for five seconds.
        Vec2 from = p.At(spatula);
        p.Drag(from, from + Vec2{0, 20}, 3, false);
        p.Drag(from + Vec2{0, 20}, p.At(bowl, {0, 75}), 6, false);
        for (int i = 0; i < 300; ++i) {
            float a = float(i) * 0.105f;
            p.Push(InputEvent::Type::Move, p.At(bowl, {130 * std::cos(a), 75 + 28 * std::sin(a)}));
            p.Frames(1);
        }
        p.Up(p.At(bowl, {0, 75}));
    });
}

bool FinishBaking(Player& p) {
    return Until(p, 150, [&] {
        p.TapNamed("OpenLidButton");
        p.Seconds(0.5);
        for (const char* cake : {"Cake 1", "Cake 2", "Cake 3"}) {
            GameObject* c = p.Named(cake);
            GameObject* oven = p.Named("Oven");
            auto* item = c ? c->GetComponent<dulcino::Item>() : nullptr;
            if (!item || !item->canDrag || !oven) continue;
            Vec2 from = p.At(c);
            p.Drag(from, from + Vec2{0, 20}, 3, false);
            p.Drag(from + Vec2{0, 20}, p.At(oven, {0, -10}), 10);
            p.Seconds(1.5);
        }
        p.TapNamed("CloseLidButton");
        p.Seconds(1);
        p.TapNamed("HeatKnobButton");
        p.Seconds(0.3);
        // The knobs turn under the finger: heat a quarter clockwise from the bottom, time from the
        // right down past the bottom.
        auto turn = [&](const char* knob, std::vector<Vec2> path) {
            GameObject* k = p.Named(knob);
            if (!k) return;
            p.Push(InputEvent::Type::Down, p.At(k, path[0]));
            p.Frames(1);
            for (size_t i = 1; i < path.size(); ++i) {
                p.Push(InputEvent::Type::Move, p.At(k, path[i]));
                p.Frames(6);
            }
            p.Up(p.At(k, path.back()));
        };
        turn("HeatKnob", {{0, -60}, {-34, -94}, {-64, -77}, {-87, -50}, {-97, -26}, {-100, -9}});
        p.Seconds(0.5);
        turn("TimeKnob", {{60, 0}, {87, -50}, {50, -87}, {17, -98}, {-17, -98}});
        p.Seconds(2);
    });
}

bool FinishPouring(Player& p) {
    return Until(p, 120, [&] {
        for (const char* mold : {"Mold 1", "Mold 2", "Mold 3"}) {
            GameObject* bowl = p.Named("Bowl");
            GameObject* m = p.Named(mold);
            auto* item = bowl ? bowl->GetComponent<dulcino::Item>() : nullptr;
            if (!item || !item->canDrag || !m) return;
            Vec2 from = p.At(bowl);
            p.Drag(from, from + Vec2{0, 20}, 3, false);
            p.Drag(from + Vec2{0, 20}, p.At(m, {0, 90}), 10);
            p.Seconds(7);
        }
    });
}

// The end of the line: home, and yes to the question.
bool FinishFinal(Player& p) {
    const std::string start = p.Scene();
    for (int round = 0; round < 40 && p.Scene() == start && !p.Quit(); ++round) {
        p.CloseAd();
        for (const char* n : {"GateCloseButton", "CrossButton", "MoreGamesCloseButton"}) p.TapNamed(n);
        if (!p.TapNamed("YesButton")) p.TapNamed("HomeButton");
        p.Seconds(0.75);
    }
    return p.Scene() != start || p.Quit();
}

// The stations of the line and how each is finished.
const std::map<std::string, Finisher> kFinishers = {
    {"CakeMakingScene", FinishIngredients},
    {"MixingScene", FinishMixing},
    {"PouringScene", FinishPouring},
    {"BakingScene", FinishBaking},
    {"DecorationScene", PressNext},  // its next button shows from the start
    {"FinalScene", FinishFinal},
};

// ---- one run, in a child process

struct RunResult {
    long events = 0;
    std::string endedIn;
    enum { Finished, Stuck, NotAStation, Quit } outcome = NotAStation;
};

RunResult PlayOnce(const RunConfig& c, const std::string& assets) {
    RunResult r;
    std::mt19937 rng(c.seed);
    dulcino::ParentalGate::SeedShuffle(c.seed);  // the gate's keys too: a run repeats exactly
    std::string data = (fs::temp_directory_path() / ("dulcino-soak-" + std::to_string(getpid()))).string();
    fs::create_directories(data);
    Resources::SetAssetRoot(assets);
    Settings::Reset();
    Settings::LoadFile(assets + "/settings.json");
    Settings::Override("adsMode", "\"" + c.adMode + "\"");
    {
        Engine e;
        e.platform().screen = {float(c.screen.w), float(c.screen.h)};
        e.platform().dpi = c.screen.dpi;
        e.platform().dataPath = data;
        e.platform().picturesPath = data + "/pictures";
        e.platform().reachable = c.online;  // no probe leaves the machine
        e.prefs().Open(data);
        EventSystem::Install(e);
        Physics2D::Install(e);
        RenderSystem::Install(e);
        dulcino::AdsOptions ads;
        ads.settleLoads = true;
        dulcino::InstallAds(e, ads);
        dulcino::JavaBridgeOptions bridge;
        bridge.settle = true;
        dulcino::InstallJavaBridge(e, bridge);
        e.LoadSceneListFile(assets + "/scenes/scenes.json");
        std::unique_ptr<Renderer> offscreen;
        if (c.draw) {
            offscreen = dulsdl::CreateOffscreenRenderer(e.platform().screen);
            if (offscreen) RenderSystem::Of(e)->SetRenderer(offscreen.get());
        }
        std::unique_ptr<TracePrinter> tracer;
        if (std::getenv("SOAK_TRACE")) tracer = std::make_unique<TracePrinter>(e);
        Player p(e, rng);
        if (e.LoadSceneNow(c.scene)) {
            p.Seconds(1);
            Wander(p, p.Int(150, 900), c.stay);
            // Drawing is what costs under the sanitizers; the finishers play undrawn.
            if (RenderSystem* rs = RenderSystem::Of(e)) rs->SetRenderer(nullptr);
            // Then the player goes on from wherever that left them.
            bool onTheWay = true;
            for (int i = 0; i < 60 && !p.Quit() && onTheWay; ++i) {
                const std::string& s = p.Scene();
                p.CloseOverlays();  // an interstitial holds the loading screen until it is closed
                if (s == "SplashScene" || s == "LoadingScene") p.Seconds(0.5);
                else if (s == "MainMenuScene") {
                    p.TapNamed("PlayButton");
                    p.Seconds(0.5);
                } else onTheWay = false;
            }
            r.endedIn = p.Scene();
            auto f = kFinishers.find(r.endedIn);
            if (p.Quit()) r.outcome = RunResult::Quit;
            else if (onTheWay) r.outcome = RunResult::Stuck;  // never got out of the menu or the loading screen
            else if (f == kFinishers.end()) r.outcome = RunResult::NotAStation;
            else r.outcome = f->second(p) || p.Quit() ? RunResult::Finished : RunResult::Stuck;
        }
        r.events = p.events;
        if (RenderSystem* rs = RenderSystem::Of(e)) rs->SetRenderer(nullptr);
    }
    std::error_code ec;
    fs::remove_all(data, ec);
    return r;
}

// ---- the parent

std::vector<std::string> AllScenes(const std::string& assets) {
    std::vector<std::string> names;
    std::string text, why;
    nlohmann::json j;
    if (ReadDataFile(assets + "/scenes/scenes.json", text, &why) && ParseJsonText(text, j, why) && j.contains("scenes"))
        for (auto& n : j["scenes"])
            if (n.is_string() && fs::exists(assets + "/scenes/" + n.get<std::string>() + ".json"))
                names.push_back(n.get<std::string>());
    std::vector<std::string> extra;
    for (auto& f : fs::directory_iterator(assets + "/scenes"))
        if (f.path().extension() == ".json" && f.path().stem() != "scenes" &&
            std::find(names.begin(), names.end(), f.path().stem().string()) == names.end())
            extra.push_back(f.path().stem().string());
    std::sort(extra.begin(), extra.end());
    names.insert(names.end(), extra.begin(), extra.end());
    return names;
}

RunConfig Config(int index, uint32_t seed, const std::vector<std::string>& scenes) {
    RunConfig c;
    c.index = index;
    size_t n = scenes.size();
    c.scene = scenes[size_t(index) % n];
    c.adMode = kAdModes[(size_t(index) / n) % 4];
    c.screen = kScreens[(size_t(index) / (n * 4)) % std::size(kScreens)];
    c.seed = seed * 2654435761u ^ uint32_t(index) * 40503u ^ 0x5bd1e995u;
    c.draw = (size_t(index) / n) % 5 == 1;  // one pass over the scenes in five is drawn
    c.online = index % 3 != 2;
    c.stay = (size_t(index) / n) % 2 == 1;
    return c;
}

struct Child {
    pid_t pid = -1;
    int out = -1, err = -1;
    RunConfig config;
    std::string outText, errText;
    std::chrono::steady_clock::time_point started;
};

bool HasReport(const std::string& err) {
    for (const char* s : {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:", "ThreadSanitizer",
                          "UndefinedBehaviorSanitizer"})
        if (err.find(s) != std::string::npos) return true;
    return false;
}

void Drain(int& fd, std::string& into) {
    if (fd < 0) return;
    char buf[4096];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n > 0) {
            if (into.size() < (1u << 20)) into.append(buf, size_t(n));
            continue;
        }
        if (n == 0) {
            close(fd);
            fd = -1;
        }
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    long budget = 1000000;
    uint32_t seed = 1;
    int jobs = std::max(1, std::min(6, int(sysconf(_SC_NPROCESSORS_ONLN)) / 2));
    int only = -1;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--jobs" && i + 1 < argc) jobs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--run" && i + 1 < argc) only = std::atoi(argv[++i]);
        else positional.push_back(a);
    }
    if (positional.size() > 0) budget = std::atol(positional[0].c_str());
    if (positional.size() > 1) seed = uint32_t(std::strtoul(positional[1].c_str(), nullptr, 10));
    const std::string assets = DULCINO_SOURCE_DIR "/assets";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    SetLogQuiet(true);
    std::vector<std::string> scenes = AllScenes(assets);
    if (scenes.empty()) {
        std::fprintf(stderr, "soak: no scenes in %s/scenes\n", assets.c_str());
        return 2;
    }
    if (only >= 0) {
        RunConfig c = Config(only, seed, scenes);
        RunResult r = PlayOnce(c, assets);
        const char* outcome[] = {"finished its station", "stuck", "not in a station", "quit"};
        std::printf("run %d: %s, ads %s, %dx%d: %ld events, ended in %s, %s\n", only, c.scene.c_str(), c.adMode.c_str(),
                    c.screen.w, c.screen.h, r.events, r.endedIn.c_str(), outcome[int(r.outcome)]);
        return r.outcome == RunResult::Stuck ? kStuckExit : 0;
    }

    long events = 0;
    int runs = 0, crashes = 0, reports = 0, hangs = 0, finished = 0, checked = 0;
    std::vector<std::string> stuck, failures;
    std::map<std::string, int> perScene;
    std::map<std::string, std::pair<int, int>> perStation;  // finished, checked
    std::vector<Child> live;
    int next = 0;
    fs::create_directories("soak-failures");
    auto start = [&](int index) {
        Child ch;
        ch.config = Config(index, seed, scenes);
        int po[2], pe[2];
        if (pipe(po) != 0 || pipe(pe) != 0) return false;
        std::fflush(nullptr);
        ch.pid = fork();
        if (ch.pid == 0) {
            dup2(po[1], 1);
            dup2(pe[1], 2);
            close(po[0]);
            close(pe[0]);
            RunResult r = PlayOnce(ch.config, assets);
            std::printf("%ld %d %s\n", r.events, int(r.outcome), r.endedIn.c_str());
            std::fflush(stdout);
            _exit(r.outcome == RunResult::Stuck ? kStuckExit : 0);
        }
        close(po[1]);
        close(pe[1]);
        ch.out = po[0];
        ch.err = pe[0];
        fcntl(ch.out, F_SETFL, O_NONBLOCK);
        fcntl(ch.err, F_SETFL, O_NONBLOCK);
        ch.started = std::chrono::steady_clock::now();
        live.push_back(std::move(ch));
        return true;
    };
    auto finish = [&](Child& ch, int status, bool hung) {
        Drain(ch.out, ch.outText);
        Drain(ch.err, ch.errText);
        ++runs;
        long ev = 0;
        int outcome = -1;
        char ended[256] = "";
        std::sscanf(ch.outText.c_str(), "%ld %d %255s", &ev, &outcome, ended);
        events += ev;
        ++perScene[ch.config.scene];
        std::string what;
        if (hung) {
            ++hangs;
            what = "hang";
        } else if (WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) != 0 &&
                                           WEXITSTATUS(status) != kStuckExit)) {
            ++crashes;
            what = "crash";
        }
        if (HasReport(ch.errText)) {
            ++reports;
            what += what.empty() ? "report" : "+report";
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == kStuckExit) {
            stuck.push_back(std::to_string(ch.config.index) + " (" + ended + ")");
            what = "stuck";
        }
        if (outcome == RunResult::Finished || outcome == RunResult::Stuck) {
            ++checked;
            ++perStation[ended].second;
        }
        if (outcome == RunResult::Finished) {
            ++finished;
            ++perStation[ended].first;
        }
        if (!what.empty()) {
            std::string log = "soak-failures/run-" + std::to_string(ch.config.index) + ".log";
            if (FILE* f = std::fopen(log.c_str(), "w")) {
                std::fprintf(f, "%s: %s, ads %s, %dx%d, seed %u\n%s", what.c_str(), ch.config.scene.c_str(),
                             ch.config.adMode.c_str(), ch.config.screen.w, ch.config.screen.h, seed, ch.errText.c_str());
                std::fclose(f);
            }
            failures.push_back(what + " in run " + std::to_string(ch.config.index) + " (" + ch.config.scene + ", " +
                               log + ")");
        }
    };
    // Runs are counted in the order of their index, whatever order they end in, until the budget
    // is reached: the same runs make up a soak on any machine and under any load, so a seed always
    // gives the same result. Runs started past that point are dropped.
    struct Ended {
        Child child;
        int status;
        bool hung;
    };
    std::map<int, Ended> ended;
    int counted = 0;
    auto lastReport = std::chrono::steady_clock::now();
    while (events < budget || !live.empty()) {
        while (events < budget && int(live.size()) < jobs && next < counted + 2 * jobs && start(next)) ++next;
        std::vector<pollfd> fds;
        for (auto& ch : live) {
            if (ch.out >= 0) fds.push_back({ch.out, POLLIN, 0});
            if (ch.err >= 0) fds.push_back({ch.err, POLLIN, 0});
        }
        poll(fds.data(), fds.size(), 200);
        for (size_t i = 0; i < live.size();) {
            Child& ch = live[i];
            Drain(ch.out, ch.outText);
            Drain(ch.err, ch.errText);
            int status = 0;
            bool hung = std::chrono::steady_clock::now() - ch.started > std::chrono::seconds(kRunWallSeconds);
            if (hung) {
                kill(ch.pid, SIGKILL);
                waitpid(ch.pid, &status, 0);
            } else if (waitpid(ch.pid, &status, WNOHANG) != ch.pid) {
                ++i;
                continue;
            }
            Drain(ch.out, ch.outText);
            Drain(ch.err, ch.errText);
            for (int* fd : {&ch.out, &ch.err})
                if (*fd >= 0) close(std::exchange(*fd, -1));
            const int index = ch.config.index;
            ended.emplace(index, Ended{std::move(ch), status, hung});
            live.erase(live.begin() + long(i));
        }
        for (auto it = ended.find(counted); events < budget && it != ended.end(); it = ended.find(counted)) {
            finish(it->second.child, it->second.status, it->second.hung);
            ended.erase(it);
            ++counted;
        }
        if (events >= budget) {
            for (Child& ch : live) {
                kill(ch.pid, SIGKILL);
                waitpid(ch.pid, nullptr, 0);
                for (int fd : {ch.out, ch.err})
                    if (fd >= 0) close(fd);
            }
            live.clear();
        }
        if (std::chrono::steady_clock::now() - lastReport > std::chrono::seconds(30)) {
            lastReport = std::chrono::steady_clock::now();
            std::fprintf(stderr, "soak: %ld events, %d runs so far\n", events, runs);
        }
    }
    std::printf("soak: %ld events over %d runs of %zu scenes (%zu ad modes, %zu screens), seed %u\n", events, runs,
                scenes.size(), std::size(kAdModes), std::size(kScreens), seed);
    std::printf("soak: crashes %d, sanitizer reports %d, hangs %d, stuck seeds %zu; stations finished after random "
                "play %d of %d\n",
                crashes, reports, hangs, stuck.size(), finished, checked);
    for (auto& [s, n] : perScene) std::printf("  started in %-16s %d runs\n", s.c_str(), n);
    for (auto& [s, fc] : perStation) std::printf("  ended in %-18s finished %d of %d\n", s.c_str(), fc.first, fc.second);
    for (auto& s : stuck) std::printf("  stuck: run %s\n", s.c_str());
    if (!stuck.empty() || !failures.empty())
        std::printf("  soak 0 %u --run N repeats run N here (SOAK_TRACE=1 prints its trace)\n", seed);
    for (auto& f : failures) std::printf("  %s\n", f.c_str());
    return crashes || reports || hangs || !stuck.empty() ? 1 : 0;
}
