// Kills preference writers at random moments and checks what they leave.
//   prefs_kill [RUNS] [SEED]
// Each run starts two processes that write the store of one data folder as fast as they can,
// kills both with SIGKILL a few milliseconds later, and reads the file: it must be whole.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/data_file.h"
#include "engine/core/log.h"
#include "engine/core/prefs.h"

namespace fs = std::filesystem;

static pid_t Writer(const std::string& dir, int who) {
    pid_t pid = fork();
    if (pid != 0) return pid;
    dul::Prefs p;
    p.Open(dir);
    for (int i = 0;; ++i) {
        p.SetInt("Sfx", i & 1);
        p.SetString("w" + std::to_string(who), std::string(500 + (i * 7919) % 6000, char('a' + (i + who) % 26)));
    }
}

int main(int argc, char** argv) {
    int runs = argc > 1 ? std::atoi(argv[1]) : 1000;
    unsigned seed = argc > 2 ? unsigned(std::strtoul(argv[2], nullptr, 10)) : 1;
    dul::SetLogQuiet(true);
    std::string dir = (fs::temp_directory_path() / ("dulcino-prefs-kill-" + std::to_string(getpid()))).string();
    fs::create_directories(dir);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> wait(300, 6000), gap(0, 1500);
    int torn = 0, empty = 0, missing = 0, whole = 0, leftovers = 0;
    for (int run = 0; run < runs; ++run) {
        pid_t a = Writer(dir, 1), b = Writer(dir, 2);
        if (a < 0 || b < 0) {
            std::perror("fork");
            return 2;
        }
        usleep(useconds_t(wait(rng)));
        kill(rng() & 1 ? a : b, SIGKILL);
        usleep(useconds_t(gap(rng)));
        kill(a, SIGKILL);
        kill(b, SIGKILL);
        waitpid(a, nullptr, 0);
        waitpid(b, nullptr, 0);
        std::string text, why;
        nlohmann::json j;
        if (!dul::ReadDataFile(dir + "/prefs.json", text, &why)) ++missing;
        else if (text.empty()) ++empty;
        else if (!dul::ParseJsonText(text, j, why) || !j.is_object() || !j.contains("Sfx")) ++torn;
        else ++whole;
        for (auto& f : fs::directory_iterator(dir))
            if (f.path().filename().string().find(".tmp.") != std::string::npos) ++leftovers;
        dul::Prefs clean;
        clean.Open(dir);  // what a new start does with the killed writers' temporary files
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
    std::printf("prefs_kill: %d runs with two writers, %d kills: whole %d, torn %d, empty %d, missing %d; "
                "temporary files left by killed writers (removed at the next start): %d\n",
                runs, 2 * runs, whole, torn, empty, missing, leftovers);
    return torn || empty || missing ? 1 : 0;
}
