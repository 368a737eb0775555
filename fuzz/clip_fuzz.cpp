// A sound file as the game loads it, once as OGG Vorbis and once as WAV: the length and header
// checks, then (if they pass) the mixer's own loader on SDL's dummy audio driver.
#include <cstdlib>
#include <fstream>

#include "fuzz/fuzz_common.h"
#include "platform/sdl/audio_sdl.h"

namespace {
std::string g_root;
dul::Engine* g_engine = nullptr;  // kept to the end: the audio device outlives every input
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Setup();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    g_root = fuzz::ScratchDir("clip");
    std::filesystem::create_directories(g_root + "/sounds");
    dul::Resources::SetAssetRoot(g_root);
    g_engine = fuzz::NewEngine().release();
    dulsdl::InstallSdlAudio(*g_engine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const char* ext : {"ogg", "wav"}) {
        std::string name = std::string("clip_") + ext;
        std::ofstream(g_root + "/sounds/" + name + "." + ext, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(data), std::streamsize(size));
        dul::AudioClipPtr c = dul::Resources::LoadClip(name);
        if (!(c->length >= 0 && c->length < 1e7f) || (c->missing && c->native)) __builtin_trap();
    }
    dul::Resources::Clear();
    dul::ForgetLoggedOnce();
    return 0;
}
