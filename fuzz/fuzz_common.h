#pragma once
// What every fuzz target shares: quiet logs, the game's assets, fresh state per input.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/input/event_system.h"
#include "engine/physics/physics.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

inline void Setup() {
    dul::SetLogQuiet(true);
    dul::Resources::SetAssetRoot(DULCINO_SOURCE_DIR "/assets");
}

// Caches and once-only log keys are cleared after every input, so a long run does not grow.
inline void Forget() {
    dul::Resources::Clear();
    dul::ForgetLoggedOnce();
}

// A headless engine like a test's: fixed screen, memory-only preferences, input and physics.
inline std::unique_ptr<dul::Engine> NewEngine() {
    auto e = std::make_unique<dul::Engine>();
    e->platform().screen = {540, 960};
    e->platform().reachable = false;  // nothing a fuzzed scene does may reach the network
    dul::EventSystem::Install(*e);
    dul::Physics2D::Install(*e);
    return e;
}

// A folder of this process on a memory file system, emptied on each call.
inline std::string ScratchDir(const char* what) {
    namespace fs = std::filesystem;
    std::string base = fs::exists("/dev/shm") ? "/dev/shm" : fs::temp_directory_path().string();
    std::string dir = base + "/dulcino-fuzz-" + what + "-" + std::to_string(getpid());
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    static std::string last;
    last = dir;
    std::atexit([] {
        std::error_code e;
        std::filesystem::remove_all(last, e);
    });
    return dir;
}

}  // namespace fuzz
