// Scene and template data: parsed at the boundary, built into a scene and as a template copy,
// then two frames run (creation, start, the first updates).
#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/data/loader.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json j;
    std::string why;
    if (!dul::ParseJsonText(fuzz::Text(data, size), j, why)) return 0;
    {
        auto e = fuzz::NewEngine();
        dul::SceneLoader::LoadScene(*e, "FuzzScene", j, "<fuzz>");
        e->Step(1.0 / 60);
        dul::SceneLoader::Instantiate(*e, j, nullptr, "<fuzz template>");
        e->Step(1.0 / 60);
    }
    fuzz::Forget();
    return 0;
}
