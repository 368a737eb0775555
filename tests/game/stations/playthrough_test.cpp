#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/fixture.h"

namespace dulcino {
namespace {

struct Line {
    double t;
    std::string kind, detail;
};

// Runs the game program headless from the ingredients station with an input script, and reads
// its trace.
std::vector<Line> RunGame(const std::string& args) {
    dul::test::TempDir data;
    std::string cmd =
        std::string(DULCINO_BIN) + " --headless --trace --data-dir " + data.path() + " " + args + " 2>&1";
    std::vector<Line> out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[1024];
    while (fgets(buf, sizeof buf, p)) {
        std::string s(buf);
        if (!s.empty() && s.back() == '\n') s.pop_back();
        double t;
        char kind[64];
        int n = 0;
        if (std::sscanf(s.c_str(), "t=%lf %63s %n", &t, kind, &n) >= 2)
            out.push_back({t, kind, n ? s.substr(n) : ""});
        else
            out.push_back({-1, "other", s});
    }
    pclose(p);
    return out;
}

// The whole station with the mouse alone: every ingredient into the bowl, three eggs, the next
// button, the loading scene and the mixing station after it.
TEST(StationPlaythrough, PointerInputAloneCarriesTheStationIntoTheMixingScene) {
    auto lines = RunGame("--scene CakeMakingScene --frames 3300 --input " DULCINO_SOURCE_DIR
                         "/tests/game/stations/cake_making_playthrough.input");
    std::vector<std::string> events, logs;
    double loading = -1, mixing = -1;
    int pickups = 0, drops = 0;
    const std::vector<std::string> ingredientSounds{"flour",     "salt",   "sugar",   "baking_powder", "milk",
                                                    "egg_crack", "butter", "essence", "applause"};
    for (auto& l : lines) {
        if (l.kind == "sound") {
            if (std::find(ingredientSounds.begin(), ingredientSounds.end(), l.detail) !=
                ingredientSounds.end())
                events.push_back(l.detail);
            pickups += l.detail == "pickup";
            drops += l.detail == "drop";
        } else if (l.kind == "scene") {
            events.push_back("scene " + l.detail);
            if (l.detail == "LoadingScene") loading = l.t;
            if (l.detail == "MixingScene") mixing = l.t;
        } else if (l.kind == "log" || l.kind == "other") {
            logs.push_back(l.detail);
        }
    }
    EXPECT_EQ(events, (std::vector<std::string>{"scene CakeMakingScene", "flour", "salt", "salt", "sugar",
                                                "baking_powder", "milk", "egg_crack", "egg_crack",
                                                "egg_crack", "butter", "essence", "applause",
                                                "scene LoadingScene", "scene MixingScene"}));
    EXPECT_EQ(pickups, 10);
    EXPECT_EQ(drops, 0);
    // The loading scene starts the frame after it opens and lasts 4.05 s from there.
    EXPECT_NEAR(mixing - loading, 4.05 + 1.0 / 60, 1e-3);
    EXPECT_TRUE(logs.empty()) << logs.front();
}

// The baking station with the mouse alone: the oven opened, three cakes dragged in, the lid
// closed, the panel opened, both knobs turned to their marks, the bake, the next button, and on
// through the loading scene to the decoration station.
TEST(StationPlaythrough, PointerInputAloneBakesTheCakesAndLeadsToTheDecorationScene) {
    auto lines = RunGame("--scene BakingScene --frames 2200 --input " DULCINO_SOURCE_DIR
                         "/tests/game/stations/baking_playthrough.input");
    std::vector<std::string> events, logs;
    double oven = -1, ding = -1;
    for (auto& l : lines) {
        if (l.kind == "sound" && l.detail != "click") {
            events.push_back(l.detail);
            if (l.detail == "oven") oven = l.t;
            if (l.detail == "ding") ding = l.t;
        } else if (l.kind == "scene") {
            events.push_back("scene " + l.detail);
        } else if (l.kind == "log" || l.kind == "other") {
            logs.push_back(l.detail);
        }
    }
    EXPECT_EQ(events, (std::vector<std::string>{"scene BakingScene", "lid_open", "cake_in", "pickup", "cake_place",
                                                "cake_in", "pickup", "cake_place", "cake_in", "pickup",
                                                "cake_place", "lid_close", "knob", "oven", "ding", "applause",
                                                "scene LoadingScene", "scene DecorationScene"}));
    EXPECT_NEAR(ding - oven, 15.0, 1.5 / 60);
    EXPECT_TRUE(logs.empty()) << logs.front();
}

}  // namespace
}  // namespace dulcino
