#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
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

// The sounds and scene changes of a run, in order, and when each came.
struct Events {
    std::vector<std::string> what;
    std::vector<double> at;
    std::vector<std::string> logs;
    explicit Events(const std::vector<Line>& lines) {
        for (auto& l : lines)
            if (l.kind == "sound" || l.kind == "scene") {
                what.push_back(l.kind == "scene" ? "scene " + l.detail : l.detail);
                at.push_back(l.t);
            } else if (l.kind == "log" || l.kind == "other") {
                logs.push_back(l.detail);
            }
    }
    // The time of the n-th (from 0) event `e`.
    double When(const std::string& e, int n = 0) const {
        for (size_t i = 0; i < what.size(); ++i)
            if (what[i] == e && n-- == 0) return at[i];
        return -1;
    }
};

// The mixing station with the mouse alone: the loop starts with each entry into the bowl and
// stops with each let-go and exit, the next button comes 0.75 s after the 251st step in the bowl,
// and the way on goes through the loading scene to the pouring station.
TEST(StationPlaythrough, StirringWithThePointerAloneLeadsToThePouringStation) {
    Events run(RunGame("--scene MixingScene --frames 900 --input " DULCINO_SOURCE_DIR
                       "/tests/game/stations/mixing_playthrough.input"));
    EXPECT_EQ(run.what, (std::vector<std::string>{"scene MixingScene", "pickup", "mixing loop", "mixing stop", "drop",
                                                  "pickup", "mixing loop", "mixing stop", "mixing loop", "mixing stop",
                                                  "applause", "click", "scene LoadingScene", "scene PouringScene"}));
    // The script stirs 120 steps, lets go, stirs 30 more and lifts the spatula out with a 151st;
    // the 100th move after it is back in is the 251st step, and the loop stops with it.
    const double frame = 1.0 / 60;
    double back = run.When("mixing loop", 2), done = run.When("mixing stop", 2);
    EXPECT_NEAR(done - back, 100 * frame, 1e-3);
    EXPECT_NEAR(run.When("applause") - done, 0.75, 1.5 * frame);
    EXPECT_NEAR(run.When("scene PouringScene") - run.When("scene LoadingScene"), 4.05 + frame, 1e-3);
    EXPECT_TRUE(run.logs.empty()) << run.logs.front();
}

// The pouring station with the mouse alone, the moulds in the order 3, 1, 2: three pours, the
// next button after the last, and on through the loading scene to the baking station.
TEST(StationPlaythrough, PouringWithThePointerAloneFillsTheMouldsAndLeadsToTheBakingStation) {
    Events run(RunGame("--scene PouringScene --frames 1800 --input " DULCINO_SOURCE_DIR
                       "/tests/game/stations/pouring_playthrough.input"));
    EXPECT_EQ(run.what, (std::vector<std::string>{"scene PouringScene", "pickup", "pour_batter", "pickup", "pour_batter",
                                                  "pickup", "pour_batter", "applause", "click", "scene LoadingScene",
                                                  "scene BakingScene"}));
    // Each pour sounds 1.4 s after its drop and the bowl is back at 5.9 s, so the last pour's
    // next button comes 4.5 s after its sound.
    EXPECT_NEAR(run.When("applause") - run.When("pour_batter", 2), 4.5, 1.5 / 60);
    EXPECT_NEAR(run.When("scene BakingScene") - run.When("scene LoadingScene"), 4.05 + 1.0 / 60, 1e-3);
    EXPECT_TRUE(run.logs.empty()) << run.logs.front();
}


// The whole game in one run with the pointer alone, from launch to the decorated cake and home
// again (the committed input file, made by tools/playthrough/whole_game.py): the scenes in their
// order, every station's applause, the three interstitials the pacing shows closed by their cross,
// the final scene's chime, a snapshot written as a JPEG into the pictures folder with its toast,
// and no complaint on the way but the desktop's one line about the missing plugin and the
// headless run's black picture.
TEST(WholeGame, FromLaunchThroughEveryStationToTheCakeAndHomeAgain) {
    dul::test::TempDir pictures;
    auto lines = RunGame("--screen 540x960 --dpi 160 --set snapshotFolder=" + pictures.path() +
                         " --input " DULCINO_SOURCE_DIR "/tests/game/stations/whole_game.input");
    std::vector<std::string> scenes, unexpected;
    std::map<std::string, int> count;
    std::string saved;
    double finalAt = -1, chimeAt = -1;
    for (auto& l : lines) {
        if (l.kind == "scene") {
            if (l.detail == "FinalScene") finalAt = l.t;
            scenes.push_back(l.detail);
        } else if (l.kind == "sound" && scenes.back() == "DecorationScene" &&
                   (l.detail == "deco_fruit" || l.detail == "deco_sweets" || l.detail == "deco_candles" ||
                    l.detail == "deco_toppers" || l.detail == "deco_sprinkles")) {
            ++count["pieces"];
        } else if (l.kind == "sound" && (l.detail == "applause" || l.detail == "chime" || l.detail == "camera")) {
            ++count[scenes.back() + " " + l.detail];
            if (l.detail == "chime") chimeAt = l.t;
        } else if (l.kind == "ad" && l.detail.find("interstitial") != std::string::npos) {
            if (l.detail.rfind("showing interstitial", 0) == 0) ++count["interstitial shown"];
            if (l.detail.find("' closed") != std::string::npos) ++count["interstitial closed"];
        } else if (l.kind == "url") {
            saved = l.detail;
        } else if (l.kind == "toast") {
            ++count["toast " + l.detail];
        } else if (l.kind == "gate") {
            unexpected.push_back("gate " + l.detail);
        } else if (l.kind == "log" || (l.kind == "other" && l.detail.rfind("dulcino ", 0) != 0)) {
            // (Lines "dulcino error: ..." are standard error's copies of the log lines.)
            const std::string& d = l.detail;
            if (d.find("com.mylib.korvexplugin.AndroidPlugin") != std::string::npos) ++count["plugin"];
            else if (!(d.rfind("Handle", 0) == 0 && d.find("event received") != std::string::npos) &&
                     d != "Toast (ShowToast): Running on UI thread" &&
                     d != "screen capture without a renderer: the picture is black")
                unexpected.push_back(d);
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SplashScene", "MainMenuScene", "LoadingScene", "CakeMakingScene",
                                                "LoadingScene", "MixingScene", "LoadingScene", "PouringScene",
                                                "LoadingScene", "BakingScene", "LoadingScene", "DecorationScene",
                                                "LoadingScene", "FinalScene", "LoadingScene", "MainMenuScene"}));
    for (const char* station : {"CakeMakingScene", "MixingScene", "PouringScene", "BakingScene", "FinalScene"})
        EXPECT_EQ(count[std::string(station) + " applause"], 1) << station;
    EXPECT_GE(count["pieces"], 3);  // the decoration: a few pieces added to the cake
    EXPECT_EQ(count["FinalScene chime"], 1);
    EXPECT_NEAR(chimeAt - finalAt, 1.0 / 60, 1e-3);  // at the final scene's first frame
    EXPECT_EQ(count["FinalScene camera"], 1);
    EXPECT_EQ(count["interstitial shown"], 3);
    EXPECT_EQ(count["interstitial closed"], 3);
    EXPECT_EQ(count["toast Snapshot saved to gallery!"], 1);
    EXPECT_EQ(count["plugin"], 1);  // the start-up call, once per run
    ASSERT_EQ(saved.rfind(pictures.path() + "/Dulcino", 0), 0u) << saved;
    EXPECT_EQ(saved.substr(saved.size() - 4), ".jpg");
    std::ifstream file(saved, std::ios::binary);
    unsigned char soi[2] = {0, 0};
    file.read(reinterpret_cast<char*>(soi), 2);
    EXPECT_EQ(soi[0], 0xFF);
    EXPECT_EQ(soi[1], 0xD8);
    EXPECT_TRUE(unexpected.empty()) << unexpected.front();
}

}  // namespace
}  // namespace dulcino
