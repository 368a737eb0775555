// Frame step and scene load of the engine core, on scenes of 1,000 objects with a component each.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/data/loader.h"

namespace {
using namespace dul;

// Gives each benchmarked object a small piece of per-frame work: a turn scaled by the frame's
// time.
class Spinner : public Component {
public:
    float speed = 10;
    void Update() override { gameObject()->localEulerAngles.z += speed * Time::deltaTime(); }
};
// The key "speed" has to match the one MakeScene writes, or the items would not get their own
// speeds.
DUL_REGISTER(Spinner) { t.field("speed", &Spinner::speed); }

// Puts n items under one canvas, so the scene holds n + 1 objects.
nlohmann::json MakeScene(int n) {
    nlohmann::json objs = nlohmann::json::array();
    nlohmann::json canvas = {{"name", "Canvas"}, {"canvas", true}, {"children", nlohmann::json::array()}};
    for (int i = 0; i < n; ++i) {
        // Items fill rows of 40, 16 apart: item 41 lands at (-304, -464) with speed 5 + 41 % 7 =
        // 11. The extra braces make "components" an array of one object.
        canvas["children"].push_back({{"name", "Item" + std::to_string(i)},
                                      {"rect", {{"pos", {i % 40 * 16 - 320, i / 40 * 16 - 480}}, {"size", {40, 40}}}},
                                      {"components", {{{"type", "Spinner"}, {"speed", 5 + i % 7}}}}});
    }
    objs.push_back(canvas);
    return {{"objects", objs}};
}

void BM_FrameStep1000(benchmark::State& st) {
    SetLogQuiet(true);
    Engine e;
    SceneLoader::LoadScene(e, "Bench", MakeScene(1000), "<bench>");
    // One untimed step keeps first-frame work out of the figure.
    e.Step(1.0 / 60);
    for (auto _ : st) e.Step(1.0 / 60);
    st.SetLabel("1000 objects, one component each");
}
BENCHMARK(BM_FrameStep1000)->Unit(benchmark::kMicrosecond);

void BM_LoadScene1000(benchmark::State& st) {
    SetLogQuiet(true);
    Engine e;
    auto scene = MakeScene(1000);
    // The engine is reused, so replacing the previous pass's scene counts too.
    for (auto _ : st) SceneLoader::LoadScene(e, "Bench", scene, "<bench>");
    st.SetLabel("parsed JSON to live objects, 1000 objects");
}
BENCHMARK(BM_LoadScene1000)->Unit(benchmark::kMillisecond);

void BM_ParseAndLoadScene1000(benchmark::State& st) {
    SetLogQuiet(true);
    Engine e;
    // Serialised once outside the loop; only parsing adds to BM_LoadScene1000's work.
    std::string text = MakeScene(1000).dump();
    for (auto _ : st) SceneLoader::LoadScene(e, "Bench", nlohmann::json::parse(text), "<bench>");
    st.SetLabel("JSON text to live objects, 1000 objects");
}
BENCHMARK(BM_ParseAndLoadScene1000)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
