/*
 * Checks that the preference store keeps its values in prefs.json through restarts, corrupt files,
 * failed writes and killed processes. A test usually prepares the file or its folder, opens a
 * store on that folder, changes a value, and then reads the file back directly or through a second
 * store. The trace shows whether each change was reported as stored or not stored, and how many
 * warnings were logged. Checks that need folder permissions, or a process dying in the middle of a
 * write, run in forked children.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/prefs.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// Reads the file byte for byte. A file that cannot be opened gives an empty string, the same as an
// empty file.
std::string Slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Parses without exceptions: bad text gives a discarded value, which callers can test with
// is_discarded.
nlohmann::json ReadJson(const std::string& file) { return nlohmann::json::parse(Slurp(file), nullptr, false); }

// Runs `f` in a child that the folder's permission bits apply to (root ignores them); true when
// every expectation in it held.
template <class F>
bool RunUnprivileged(F f) {
    pid_t pid = fork();
    if (pid == 0) {
        // The group is given up before the user, since a process that is no longer root may not
        // change its group. Exit code 3 means the privileges could not be dropped, and the caller
        // sees that as a failure.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        f();
        // Failures noted in the child exist only in its copy of memory, so the exit code carries
        // them back. _exit skips the exit handlers and destructors inherited from the parent,
        // including the one of the shared temporary folder.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { SetLogQuiet(true); }
    void TearDown() override { SetLogQuiet(false); }
    std::string File() const { return dir.path() + "/prefs.json"; }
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
    // The first store has gone out of scope, so these values can only come from the file.
    Prefs q;
    q.Open(dir.path());
    EXPECT_TRUE(q.HasKey("Sfx"));
    EXPECT_EQ(q.GetInt("Sfx"), 1);
    EXPECT_EQ(q.GetString("name"), "plum");
    EXPECT_EQ(trace.Details("pref"), (std::vector<std::string>{"Sfx=1", "name=plum"}));
}

TEST_F(PrefsTest, EachCorruptFileIsKeptAsideUnderItsOwnNameAndDefaultsUsed) {
    const std::vector<std::string> corrupt = {
        "{\"Sfx\": 1,, garbage",                 // a syntax error
        "",                                      // empty
        "[1, 2]",                                // not an object
        "{\"Sfx\": 1e400}",                      // a number out of range
        std::string(100000, '[') + std::string(100000, ']'),  // nested past any sense
        "{\"Sfx\": 1}\n\x01\xff",                // trailing junk
    };
    std::vector<std::string> kept;
    for (size_t i = 0; i < corrupt.size(); ++i) {
        SCOPED_TRACE("case " + std::to_string(i));
        std::ofstream(File(), std::ios::binary) << corrupt[i];
        trace.Clear();
        Prefs p;
        p.Open(dir.path());
        EXPECT_EQ(p.GetInt("Sfx", 0), 0);
        auto logs = test::LogLines(trace);
        ASSERT_EQ(logs.size(), 1u);
        // The first copy ends in ".bad" and later ones are numbered from 2, so i = 1 gives
        // ".bad.2" and i = 5 gives ".bad.6".
        std::string bad = i == 0 ? File() + ".bad" : File() + ".bad." + std::to_string(i + 1);
        EXPECT_NE(logs[0].find(bad), std::string::npos) << logs[0];
        kept.push_back(bad);
        p.SetInt("Mfx", 1);  // and the game goes on writing a good file
        Prefs q;
        q.Open(dir.path());
        EXPECT_EQ(q.GetInt("Mfx"), 1);
    }
    // Compared after the loop, when all copies exist, so a later copy that replaced an earlier one
    // would be noticed.
    for (size_t i = 0; i < corrupt.size(); ++i) EXPECT_EQ(Slurp(kept[i]), corrupt[i]) << "copy " << i << " overwritten";
}

TEST_F(PrefsTest, ValuesOfOtherKindsReadAsDefaultsAndSurviveEveryWrite) {
    // The file mixes kinds that do not fit the getters used below with entries never asked for. A
    // number with a fraction is accepted as an int and cut off, so 2.5 reads as 2 without a
    // warning.
    std::ofstream(File()) << R"({"Sfx": true, "Bg": "3", "isFromGamePlay": 1e300, "Ad Count": 10000000000000000000,
                                  "Mfx": 1, "name": 5, "later": {"list": [1, null, "x"]}, "half": 2.5})";
    Prefs p;
    p.Open(dir.path());
    struct Case {
        const char* key;
        int def, want;
    };
    for (Case c : {Case{"Sfx", 0, 0}, Case{"Bg", 1, 1}, Case{"isFromGamePlay", 0, 0}, Case{"Ad Count", 1, 1},
                   Case{"Mfx", 0, 1}, Case{"half", 0, 2}}) {
        EXPECT_EQ(p.GetInt(c.key, c.def), c.want) << c.key;
        EXPECT_EQ(p.GetInt(c.key, c.def), c.want) << c.key;  // asked every frame, reported once
    }
    EXPECT_EQ(p.GetString("name", "plum"), "plum");
    // 1e300 does not fit a float either, but this key was already reported by GetInt, so the count
    // of warnings stays at five.
    EXPECT_EQ(p.GetFloat("isFromGamePlay", 0.5f), 0.5f);
    auto logs = test::LogLines(trace);
    EXPECT_EQ(logs.size(), 5u);  // Sfx, Bg, isFromGamePlay, Ad Count, name
    for (auto& l : logs) EXPECT_NE(l.find(File()), std::string::npos) << l;

    // Changing one key rewrites the file, so every value that could not be read must have been
    // kept as it was and written back unchanged.
    p.SetInt("Mfx", 0);
    auto j = ReadJson(File());
    EXPECT_EQ(j["Sfx"], true);
    EXPECT_EQ(j["Bg"], "3");
    EXPECT_EQ(j["isFromGamePlay"], 1e300);
    EXPECT_EQ(j["Ad Count"].get<uint64_t>(), 10000000000000000000ull);
    EXPECT_EQ(j["later"], nlohmann::json::parse(R"({"list": [1, null, "x"]})"));
    EXPECT_EQ(j["Mfx"], 0);
    p.SetInt("Sfx", 1);  // a deliberate change replaces the odd value
    EXPECT_EQ(ReadJson(File())["Sfx"], 1);
}

TEST_F(PrefsTest, ASymlinkIsWrittenThroughToItsTarget) {
    std::filesystem::create_directories(dir.path() + "/real");
    std::ofstream(dir.path() + "/real/p.json") << R"({"Bg": 4})";
    std::filesystem::create_directories(dir.path() + "/data");
    // A relative link is resolved from the folder that holds it, here data, so it leads to
    // real/p.json.
    std::filesystem::create_symlink("../real/p.json", dir.path() + "/data/prefs.json");
    Prefs p;
    p.Open(dir.path() + "/data");
    EXPECT_EQ(p.GetInt("Bg"), 4);
    p.SetInt("Sfx", 1);
    // Replacing prefs.json by renaming a new file over it would turn the link into a regular file
    // and leave the real one out of date.
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() + "/data/prefs.json"));
    EXPECT_EQ(ReadJson(dir.path() + "/real/p.json")["Sfx"], 1);
    EXPECT_EQ(ReadJson(dir.path() + "/real/p.json")["Bg"], 4);
}

TEST_F(PrefsTest, ACorruptFileThatCannotBeMovedIsLeftAloneAndNeverOverwritten) {
    const std::string junk = "{\"Sfx\": ";
    std::ofstream(File()) << junk;
    // Without write permission on the folder, no file in it can be renamed or created, so the
    // corrupt file cannot be moved aside.
    chmod(dir.path().c_str(), 0555);
    bool held = RunUnprivileged([&] {
        test::TraceLog t;
        Prefs p;
        p.Open(dir.path());
        p.SetInt("Sfx", 1);
        EXPECT_EQ(p.GetInt("Sfx"), 1);
        auto logs = test::LogLines(t);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("could not be kept aside"), std::string::npos) << logs[0];
        EXPECT_EQ(logs[0].find("kept aside as"), std::string::npos) << logs[0];
        EXPECT_TRUE(t.Has("pref", "Sfx not stored"));
    });
    EXPECT_TRUE(held) << "see the failures of the unprivileged run above";
    // Restores write permission so that the temporary folder can be emptied again.
    chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(Slurp(File()), junk);
    EXPECT_FALSE(std::filesystem::exists(File() + ".bad"));
}

TEST_F(PrefsTest, AFailedWriteIsTracedAsAFailureAndALaterOneAsStored) {
    Prefs p;
    p.Open(dir.path());
    p.SetInt("Sfx", 0);
    // A full disk, as far as this process can tell: no file may grow past one byte.
    signal(SIGXFSZ, SIG_IGN);
    rlimit old{}, tiny{1, 1};
    getrlimit(RLIMIT_FSIZE, &old);
    // Only the soft limit is lowered. An unprivileged process could not raise the hard limit again
    // afterwards.
    tiny.rlim_max = old.rlim_max;
    setrlimit(RLIMIT_FSIZE, &tiny);
    p.SetInt("Mfx", 1);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(p.GetInt("Mfx"), 1);
    EXPECT_FALSE(trace.Has("pref", "Mfx=1"));
    EXPECT_TRUE(trace.Has("pref", "Mfx not stored: File too large"));
    EXPECT_FALSE(ReadJson(File()).contains("Mfx")) << "the old file stays whole";
    // Each write stores the whole set of values, so this one also brings the earlier Mfx to disk.
    p.SetInt("Bg", 2);
    EXPECT_TRUE(trace.Has("pref", "Bg=2"));
    EXPECT_EQ(ReadJson(File())["Mfx"], 1);
    EXPECT_EQ(test::LogLines(trace).size(), 1u);
}

TEST_F(PrefsTest, UnwritableFolderKeepsValuesInMemoryWithOneWarning) {
    if (geteuid() == 0) {
        // root ignores permission bits: use a path under a regular file instead
        std::ofstream(dir.path() + "/file") << "x";
    }
    // A folder cannot be created beneath a regular file, even by root, so the store cannot write
    // there whichever user runs the test.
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
    // Both changes fail to reach the disk, but the log warns once, while the trace still marks the
    // value as not stored.
    EXPECT_EQ(test::LogLines(trace).size(), 1u);
    EXPECT_FALSE(trace.Has("pref", "Sfx=1"));
    EXPECT_TRUE(trace.Has("pref", "Sfx not stored"));
}

TEST_F(PrefsTest, KilledWritersOnOneFolderLeaveTheOldOrTheNewFileNeverATornOne) {
    {
        Prefs p;
        p.Open(dir.path());
        p.SetString("v", std::string(2000, 'a'));
    }
    auto writer = [&](char base) {
        pid_t pid = fork();
        if (pid == 0) {
            Prefs p;
            p.Open(dir.path());
            // Endless on purpose, so the child ends only when it is killed. Lengths run from 2000
            // to 6999 and the letter cycles through 13, a to m for one writer and n to z for the
            // other, so consecutive writes differ.
            for (int i = 0;; ++i) p.SetString("v", std::string(2000 + (i % 5000), char(base + i % 13)));
        }
        return pid;
    };
    for (int round = 0; round < 40; ++round) {
        pid_t a = writer('a'), b = writer('n');
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        // The delays change with the round, from 1000 to 4999 microseconds here and up to 699
        // before the second kill, so that the kills land at different points of a write.
        usleep(1000 + (round * 397) % 4000);
        kill(a, SIGKILL);
        usleep((round * 131) % 700);
        kill(b, SIGKILL);
        // Both children are reaped before the file is read, so no writer can still be changing it.
        waitpid(a, nullptr, 0);
        waitpid(b, nullptr, 0);
        auto j = ReadJson(File());
        ASSERT_FALSE(j.is_discarded()) << "torn or empty file in round " << round;
        ASSERT_TRUE(j.contains("v"));
    }
    Prefs p;
    p.Open(dir.path());  // clears what the killed writers left half-done
    for (auto& f : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(f.path().filename().string().find(".tmp"), std::string::npos) << f.path();
}

}  // namespace
}  // namespace dul
