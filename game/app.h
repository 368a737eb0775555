#pragma once
#include <functional>
#include <string>
#include <vector>

namespace dul {
class Engine;
}

namespace dulcino {

struct Options {
    std::string scene;        // empty: the first of the scene list
    bool headless = false;
    int frames = -1;
    int screenW = 540, screenH = 960;
    bool screenGiven = false;
    float dpi = 0;            // 0: the display's (windowed) or 160 (headless)
    std::string dataDir;      // empty: the platform's data folder
    bool trace = false;
    std::string input;        // timed input script
    std::string shot;         // PNG of the last drawn frame
    std::string ads;          // test network mode: fill, no-fill, fail, slow
    bool noJavaBridge = false;
    std::string assets;       // asset root
    std::vector<std::pair<std::string, std::string>> sets;  // --set KEY=VALUE
    bool help = false;
    bool version = false;
    // Windowed runs: called after every frame with its wall time in seconds (benchmarks).
    std::function<void(double)> onFrame;
    // Windowed runs: called once the launch screen is on screen (benchmarks).
    std::function<void()> onLaunchFrame;
};

// Parses the command line; false (with one line on standard error) for a bad option.
bool ParseOptions(int argc, char** argv, Options& o);
std::string Usage();
std::string Version();  // "1.0.0"

// Everything a run needs besides the window: services, the game's systems, the scene list.
void SetUpEngine(dul::Engine& e, const Options& o);

// The whole game: returns the process exit code.
int RunGame(const Options& o);

}  // namespace dulcino
