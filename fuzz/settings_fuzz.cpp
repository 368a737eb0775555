// The settings file, read from disk as the game does, then every kind of getter.
#include <fstream>

#include "engine/core/settings.h"
#include "fuzz/fuzz_common.h"

namespace {
std::string g_file;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    // ScratchDir empties its folder when called, so the path is made once and each input
    // overwrites the same file.
    g_file = fuzz::ScratchDir("settings") + "/settings.json";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before LoadFile opens the file.
    std::ofstream(g_file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    // Settings are static and outlive an input; resetting here and at the end keeps one input's
    // values out of the next.
    dul::Settings::Reset();
    dul::Settings::LoadFile(g_file);
    for (const char* key : {"storePageWeb", "bannerUnitId", "probeUrl", "adsMode", "testDeviceIds", "packageName",
                            "probeTimeoutSeconds", "snapshotFolder", "x"}) {
        dul::Settings::GetString(key, "d");
        dul::Settings::GetNumber(key, 1);
        dul::Settings::GetBool(key, false);
        dul::Settings::GetList(key);
    }
    dul::Settings::Override("probeUrl", fuzz::Text(data, std::min<size_t>(size, 256)));
    dul::Settings::GetString("probeUrl", "");
    dul::Settings::Reset();
    fuzz::Forget();
    return 0;
}
