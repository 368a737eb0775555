/*
 * Builds a fresh engine for each test and lets the test drive it and see what it reported. SetUp
 * ties together a trace, a temporary data folder and the engine, and TearDown takes them apart.
 * The waiting helpers and the pointer calls all advance time through Step, in frames of dt, so
 * they don't depend on the wall clock.
 */
#include "tests/support/fixture.h"

#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/data/loader.h"
#include "engine/input/event_system.h"
#include "engine/physics/physics.h"
#include "platform/http/reachability.h"

namespace dul::test {

TraceLog::TraceLog() {
    id_ = AddTraceSink([this](const std::string& k, const std::string& d) {
        // With no current engine there is no clock, so such events get time 0.
        double t = Engine::HasCurrent() ? Engine::Current().time().unscaledTime : 0;
        events.push_back({t, k, d});
    });
}
TraceLog::~TraceLog() { RemoveTraceSink(id_); }

std::vector<std::string> TraceLog::Details(const std::string& kind) const {
    std::vector<std::string> out;
    for (auto& e : events)
        if (e.kind == kind) out.push_back(e.detail);
    return out;
}

std::vector<TraceEvent> TraceLog::Of(const std::string& kind) const {
    std::vector<TraceEvent> out;
    for (auto& e : events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

bool TraceLog::Has(const std::string& kind, const std::string& detail) const {
    for (auto& e : events)
        if (e.kind == kind && e.detail.find(detail) != std::string::npos) return true;
    return false;
}

std::vector<std::string> LogLines(const TraceLog& t) { return t.Details("log"); }

TempDir::TempDir() {
    std::random_device rd;
    path_ = (std::filesystem::temp_directory_path() / ("dulcino-test-" + std::to_string(rd()) + std::to_string(rd()))).string();
    std::filesystem::create_directories(path_);
}
TempDir::~TempDir() {
    std::error_code ec;
    // A test may have taken away write access to the folder, which would stop remove_all. The
    // error code keeps the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void EngineTest::SetUp() {
    SetLogQuiet(true);
    Resources::SetAssetRoot(DULCINO_SOURCE_DIR "/assets");
    // The trace comes before the engine so that it also records what is reported while the engine
    // is built.
    trace = std::make_unique<TraceLog>();
    data = std::make_unique<TempDir>();
    engine = std::make_unique<Engine>();
    engine->platform().screen = screen;
    engine->platform().dataPath = data->path();
    engine->platform().reachability = std::make_shared<dulcino::http::HttpReachability>();
    engine->prefs().Open(data->path());
    EventSystem::Install(*engine);
    Physics2D::Install(*engine);
    engine->LoadSceneListFile(Resources::AssetPath("scenes/scenes.json"));
}

void EngineTest::TearDown() {
    // The engine goes first, while the trace and data folder still exist. Left to the members'
    // destructors, it would go last.
    engine.reset();
    trace.reset();
    data.reset();
    SetLogQuiet(false);
}

// A failed ASSERT leaves only this helper, so the calling test still goes on.
void EngineTest::LoadScene(const std::string& name) { ASSERT_TRUE(engine->LoadSceneNow(name)) << name; }

void EngineTest::LoadJson(const std::string& name, const std::string& text) {
    SceneLoader::LoadScene(*engine, name, nlohmann::json::parse(text), "<" + name + ">");
}

void EngineTest::Step(int frames) {
    for (int i = 0; i < frames; ++i) engine->Step(dt);
}

void EngineTest::RunFor(double seconds) {
    // Rounds to the nearest frame: 0.01 s is 0.6 frames and runs one, 0.005 s is 0.3 and runs
    // none.
    int n = int(seconds / dt + 0.5);
    Step(n);
}

bool EngineTest::RunUntil(const std::function<bool()>& done, double maxSeconds) {
    for (int i = 0; i < int(maxSeconds / dt); ++i) {
        if (done()) return true;
        Step();
    }
    // The loop checks before each step, so the effect of the last step is seen only here.
    return done();
}

void EngineTest::Down(Vec2 px) { engine->PushInput({InputEvent::Type::Down, px}); Step(); }
void EngineTest::Move(Vec2 px) { engine->PushInput({InputEvent::Type::Move, px}); Step(); }
void EngineTest::Up(Vec2 px) { engine->PushInput({InputEvent::Type::Up, px}); Step(); }

Vec2 EngineTest::ScreenOf(const std::string& objectName, Vec2 offset) {
    GameObject* found = nullptr;
    engine->ForEachObject([&](GameObject* g) {
        // The last active match wins, whereas FindAny keeps the first match.
        if (g->name == objectName && g->activeInHierarchy()) found = g;
    });
    EXPECT_NE(found, nullptr) << "no active object " << objectName;
    if (!found) return {};
    return engine->WorldToScreen(found->position().xy() + offset);
}

void EngineTest::Drag(Vec2 a, Vec2 b, int steps, bool release) {
    Down(a);
    // Starts at 1 because Down was already at a: from x 0 to 100 in 10 steps, the moves go to 10,
    // 20 and on to 100.
    for (int i = 1; i <= steps; ++i) Move(a + (b - a) * (float(i) / steps));
    if (release) Up(b);
}

GameObject* EngineTest::FindAny(const std::string& name) {
    GameObject* found = nullptr;
    engine->ForEachObject([&](GameObject* g) {
        if (!found && g->name == name) found = g;
    });
    return found;
}

}  // namespace dul::test
