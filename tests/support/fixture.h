#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace dul::test {

struct TraceEvent {
    double t;
    std::string kind, detail;
};

// Records every trace event with the engine's unscaled time.
class TraceLog {
public:
    TraceLog();
    ~TraceLog();
    std::vector<TraceEvent> events;
    std::vector<std::string> Details(const std::string& kind) const;
    std::vector<TraceEvent> Of(const std::string& kind) const;
    bool Has(const std::string& kind, const std::string& detail) const;
    void Clear() { events.clear(); }

private:
    int id_;
};

// Captures log lines (they also go to the trace as "log").
std::vector<std::string> LogLines(const TraceLog& t);

// A temporary folder removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A headless engine with preferences in a temporary folder, the event system and physics.
// Loads scenes from assets/scenes or inline JSON, steps fixed frames, injects pointer input.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Engine& E() { return *engine; }
    // Loads at once (as the first scene of a run does).
    void LoadScene(const std::string& name);
    void LoadJson(const std::string& name, const std::string& json);
    void Step(int frames = 1);
    void RunFor(double seconds);  // whole frames of dt covering `seconds`
    double Now() const { return engine->time().unscaledTime; }
    // Steps until `done` holds or `maxSeconds` have passed; says whether it holds.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds);
    void RunTo(double t) { RunUntil([&] { return Now() >= t - 1e-6; }, 60); }

    // Pointer input in screen pixels (bottom left origin), or at an object's world position.
    void Down(Vec2 px);
    void Move(Vec2 px);
    void Up(Vec2 px);
    Vec2 ScreenOf(const std::string& objectName, Vec2 offset = {});
    Vec2 ScreenOfWorld(Vec2 world) { return engine->WorldToScreen(world); }
    // Down on A, moves in `steps` frames to B, up on B.
    void Drag(Vec2 fromPx, Vec2 toPx, int steps = 10, bool release = true);

    GameObject* Find(const std::string& name) { return engine->Find(name); }
    GameObject* FindAny(const std::string& name);  // active or not

    std::unique_ptr<Engine> engine;
    std::unique_ptr<TraceLog> trace;
    std::unique_ptr<TempDir> data;
    double dt = 1.0 / 60.0;
    Vec2 screen{540, 960};
};

}  // namespace dul::test
