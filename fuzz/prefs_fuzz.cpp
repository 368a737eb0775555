// A preference file as found in the data folder: opened, read by every getter, written again.
#include <filesystem>
#include <fstream>

#include "engine/core/prefs.h"
#include "fuzz/fuzz_common.h"

namespace {
std::string g_dir;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    g_dir = fuzz::ScratchDir("prefs");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ec;
    for (auto& f : std::filesystem::directory_iterator(g_dir, ec)) std::filesystem::remove_all(f.path(), ec);
    std::ofstream(g_dir + "/prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    dul::Prefs p;
    p.Open(g_dir);
    for (const char* key : {"Sfx", "Mfx", "isFromGamePlay", "Bg", "Ad Count", ""}) {
        p.GetInt(key, 1);
        p.GetFloat(key, 1);
        p.GetString(key, "d");
        p.HasKey(key);
    }
    p.SetInt("Sfx", 1);
    p.SetString("name", fuzz::Text(data, std::min<size_t>(size, 64)));  // any bytes, UTF-8 or not
    dul::Prefs again;
    again.Open(g_dir);
    if (!p.InMemoryOnly() && again.GetInt("Sfx", 0) != 1) __builtin_trap();  // a stored value was lost
    fuzz::Forget();
    return 0;
}
