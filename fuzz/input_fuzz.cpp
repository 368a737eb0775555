// Input scripts: parsed, then played at once into a small scene with named objects.
#include <nlohmann/json.hpp>

#include "engine/data/loader.h"
#include "fuzz/fuzz_common.h"
#include "platform/headless/input_script.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    dul::InputScript s;
    s.Parse(fuzz::Text(data, size), "<fuzz>");
    {
        // The inner block destroys the engine before Forget clears the resource caches.
        auto e = fuzz::NewEngine();
        dul::SceneLoader::LoadScene(*e, "S", nlohmann::json::parse(R"({"objects": [{"name": "Canvas", "canvas": true,
            "children": [{"name": "Bowl", "rect": {"pos": [10, 20], "size": [100, 100]}},
                         {"name": "Sugar Spoon", "rect": {"pos": [-50, 0]}}]}]})"),
                                    "<s>");
        // The script's time jumps to 1e9 seconds while each Step advances the engine by only 1/60
        // s, so events with very late times are tried without a long run.
        for (double t : {0.1, 1.0, 1e9}) {
            s.Feed(*e, t);
            e->Step(1.0 / 60);
        }
    }
    fuzz::Forget();
    return 0;
}
