#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/prefs.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { SetLogQuiet(true); }
    void TearDown() override { SetLogQuiet(false); }
    test::TempDir dir;
    test::TraceLog trace;
};

TEST_F(PrefsTest, ValuesPersistAcrossRunsAndDefaultsApply) {
    {
        Prefs p;
        p.Open(dir.path());
        EXPECT_EQ(p.GetInt("Sfx", 7), 7);
        EXPECT_FALSE(p.HasKey("Sfx"));
        p.SetInt("Sfx", 1);
        p.SetString("name", "plum");
    }
    Prefs q;
    q.Open(dir.path());
    EXPECT_TRUE(q.HasKey("Sfx"));
    EXPECT_EQ(q.GetInt("Sfx"), 1);
    EXPECT_EQ(q.GetString("name"), "plum");
    EXPECT_EQ(trace.Details("pref"), (std::vector<std::string>{"Sfx=1", "name=plum"}));
}

TEST_F(PrefsTest, CorruptFileIsKeptAsideAndDefaultsUsed) {
    std::ofstream(dir.path() + "/prefs.json") << "{\"Sfx\": 1,, garbage";
    Prefs p;
    p.Open(dir.path());
    EXPECT_EQ(p.GetInt("Sfx", 0), 0);
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "/prefs.json.bad"));
    ASSERT_EQ(test::LogLines(trace).size(), 1u);
    EXPECT_NE(test::LogLines(trace)[0].find(".bad"), std::string::npos);
    p.SetInt("Mfx", 1);  // and the game goes on writing a good file
    Prefs q;
    q.Open(dir.path());
    EXPECT_EQ(q.GetInt("Mfx"), 1);
}

TEST_F(PrefsTest, UnwritableFolderKeepsValuesInMemoryWithOneWarning) {
    if (geteuid() == 0) {
        // root ignores permission bits: use a path under a regular file instead
        std::ofstream(dir.path() + "/file") << "x";
    }
    std::string where = geteuid() == 0 ? dir.path() + "/file/sub" : dir.path() + "/ro";
    if (geteuid() != 0) {
        std::filesystem::create_directories(where);
        chmod(where.c_str(), 0500);
    }
    Prefs p;
    p.Open(where);
    p.SetInt("Sfx", 1);
    p.SetInt("Mfx", 1);
    EXPECT_EQ(p.GetInt("Sfx"), 1);
    EXPECT_EQ(p.GetInt("Mfx"), 1);
    EXPECT_EQ(test::LogLines(trace).size(), 1u);
}

TEST_F(PrefsTest, AKilledWriterLeavesTheOldOrTheNewFileNeverATornOne) {
    std::string file = dir.path() + "/prefs.json";
    {
        Prefs p;
        p.Open(dir.path());
        p.SetString("v", std::string(2000, 'a'));
    }
    for (int round = 0; round < 40; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            Prefs p;
            p.Open(dir.path());
            for (int i = 0;; ++i) p.SetString("v", std::string(2000 + (i % 5000), char('a' + i % 26)));
        }
        usleep(1000 + (round * 397) % 4000);
        kill(pid, SIGKILL);
        int status;
        waitpid(pid, &status, 0);
        std::ifstream in(file);
        ASSERT_TRUE(in) << "round " << round;
        std::stringstream ss;
        ss << in.rdbuf();
        auto j = nlohmann::json::parse(ss.str(), nullptr, false);
        ASSERT_FALSE(j.is_discarded()) << "torn file in round " << round;
        ASSERT_TRUE(j.contains("v"));
    }
}

}  // namespace
}  // namespace dul
