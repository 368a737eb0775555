/*
 * Tests the command line at two levels. The first test calls the option parser in-process with a
 * table of values and checks both its result and whether it wrote to stderr. The others go through
 * Game, which runs the built program in a shell with its own temporary directory and hands back
 * the exit code and both output streams. They tell whether a scene opened by looking for scene
 * lines in the trace on stdout.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/app.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {

bool Parse(std::vector<std::string> args, Options& o) {
    // The program name takes slot 0, as in a real argv. The pointers below aim into these strings,
    // so args must not change once they are collected.
    args.insert(args.begin(), "dulcino");
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    return ParseOptions(int(argv.size()), argv.data(), o);
}

TEST(Flags, ValuesAreReadWholeOrRefused) {
    struct Row {
        std::vector<std::string> args;
        bool ok;
    };
    const std::vector<Row> rows = {
        {{"--frames", "0"}, true},
        {{"--frames", "2147483647"}, true},
        {{"--frames", "2147483648"}, false},  // once read as "unlimited"
        {{"--frames", "99999999999999"}, false},
        {{"--frames", "-1"}, false},
        {{"--frames", ""}, false},
        {{"--frames", " 5"}, false},
        {{"--frames", "5s"}, false},
        {{"--dpi", "440"}, true},
        {{"--dpi", "2.5e2"}, true},
        {{"--dpi", "0"}, true},  // the display's own
        {{"--dpi", "nan"}, false},
        {{"--dpi", "inf"}, false},
        {{"--dpi", "abc"}, false},
        {{"--dpi", "440dpi"}, false},
        {{"--dpi", "1e-9"}, false},
        {{"--dpi", "2001"}, false},
        {{"--screen", "1080x1920"}, true},
        {{"--screen", "64x8192"}, true},
        {{"--screen", "100x100junk"}, false},
        {{"--screen", "99999999999x100"}, false},
        {{"--screen", "63x100"}, false},
        {{"--screen", "100x"}, false},
        {{"--screen", "x100"}, false},
        {{"--screen", "-100x100"}, false},
        {{"--frames"}, false},
        {{"--wobble"}, false},
    };
    for (auto& r : rows) {
        Options o;
        std::string shown;
        for (auto& a : r.args) shown += "[" + a + "]";
        testing::internal::CaptureStderr();
        EXPECT_EQ(Parse(r.args, o), r.ok) << shown;
        std::string err = testing::internal::GetCapturedStderr();
        // A refusal has to say something on stderr and an accepted value has to stay silent, so an
        // empty stderr must match ok in both directions.
        EXPECT_EQ(err.empty(), r.ok) << shown << ": " << err;
    }
    Options o;
    // The rows above check only acceptance; this checks that the numbers arrive in the fields,
    // with 1080x2400 split into width 1080 and height 2400.
    ASSERT_TRUE(Parse({"--frames", "2147483647", "--screen", "1080x2400", "--dpi", "440"}, o));
    EXPECT_EQ(o.frames, 2147483647);
    EXPECT_EQ(o.screenW, 1080);
    EXPECT_EQ(o.screenH, 2400);
    EXPECT_EQ(o.dpi, 440.f);
}

// ---- the program

struct GameRun {
    int rc = -1;
    std::string out, err;
};

GameRun Game(const std::string& args) {
    dul::test::TempDir dir;
    // args goes into the shell command unquoted so that it can hold several options; callers put
    // single quotes around values such as paths.
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy '") + DULCINO_BIN +
                      "' --headless --trace --data-dir '" + dir.path() + "/data' " + args + " >'" + dir.path() +
                      "/out' 2>'" + dir.path() + "/err'";
    GameRun r;
    int status = std::system(cmd.c_str());
    // A run ended by a signal has no exit code and is reported as -1, which matches none of the
    // codes expected below.
    r.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    auto slurp = [](const std::string& f) {
        std::stringstream ss;
        ss << std::ifstream(f).rdbuf();
        return ss.str();
    };
    r.out = slurp(dir.path() + "/out");
    r.err = slurp(dir.path() + "/err");
    return r;
}

TEST(GameProgram, ASceneOutsideTheGameIsRefusedWithTheUsage) {
    for (const char* scene : {"scenes", "Nope", "../scenes/SplashScene"}) {
        GameRun r = Game(std::string("--frames 1 --scene '") + scene + "'");
        EXPECT_EQ(r.rc, 2) << scene;
        EXPECT_NE(r.err.find("--scene"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find(" scene "), std::string::npos) << "no scene may open: " << r.out;
    }
    EXPECT_EQ(Game("--frames 1 --scene AdTestScene").rc, 0) << "a scene file beside the list is one";
}

TEST(GameProgram, AnInputFileThatCannotBePlayedEndsTheRunBeforeItStarts) {
    dul::test::TempDir d;
    // A missing file, a directory and an endless file: the last would never finish if it were read
    // to its end.
    for (std::string file : {d.path() + "/missing.input", d.path(), std::string("/dev/zero")}) {
        GameRun r = Game("--frames 60 --input '" + file + "'");
        EXPECT_EQ(r.rc, 1) << file;
        EXPECT_NE(r.err.find(file), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find(" scene "), std::string::npos) << r.out;
    }
}

TEST(GameProgram, ABadInputLineIsReportedAndTheRestStillPlays) {
    dul::test::TempDir d;
    std::ofstream(d.path() + "/run.input") << "0.5 down @PlayButton\n0.6 wiggle @PlayButton\n0.6 up @PlayButton\n";
    GameRun r = Game("--scene MainMenuScene --frames 60 --input '" + d.path() + "/run.input'");
    EXPECT_EQ(r.rc, 0) << r.err;
    EXPECT_NE(r.err.find("run.input:2:"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("scene LoadingScene"), std::string::npos) << "the press after the bad line was played";
}

}  // namespace
}  // namespace dulcino
