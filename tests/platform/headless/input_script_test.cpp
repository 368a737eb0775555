/*
 * Plays short text scripts of timed pointer and key input through InputScript and checks what
 * reaches the engine. Bad lines, refused files and skipped events show up in the log, which the
 * tests read back from the fixture's trace. In playback the script is fed before each engine step
 * and that frame's input is read after it. The last test runs RunHeadless without a script.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/headless.h"
#include "platform/headless/input_script.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

class InputScriptTest : public test::EngineTest {};

TEST_F(InputScriptTest, PixelAndNamedEventsArriveInTheFrameTheyAreDue) {
    LoadJson("S", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "Sugar Spoon", "rect": {"pos": [100, 50]}},
      {"name": "Hidden", "active": false}]}]})");
    InputScript s;
    EXPECT_TRUE(s.Parse("# a comment\n0.05 down 10 20\n0.10 move @\"Sugar Spoon\" 5 -5\n0.10 up @Hidden\n0.2 key escape\n", "<s>"));
    std::vector<InputEvent> seen;
    double t = 0;
    for (int i = 0; i < 15; ++i) {
        t += dt;
        // Feed comes before Step so that events due by t belong to the frame about to run.
        s.Feed(E(), t);
        E().Step(dt);
        for (auto& ev : E().FrameInput()) seen.push_back(ev);
    }
    ASSERT_EQ(seen.size(), 3u);  // the line for an inactive object is skipped
    EXPECT_EQ(seen[0].type, InputEvent::Type::Down);
    EXPECT_EQ(seen[0].position, Vec2(10, 20));
    // The spoon sits at (100, 50) and the script's 5 -5 is added in world units, giving (105, 45)
    // before the change to pixels.
    Vec2 want = E().WorldToScreen({105, 45});
    EXPECT_NEAR(seen[1].position.x, want.x, 1e-3);
    EXPECT_NEAR(seen[1].position.y, want.y, 1e-3);
    EXPECT_EQ(seen[2].key, Key::Escape);
    auto logs = test::LogLines(*trace);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("Hidden"), std::string::npos);
}

TEST_F(InputScriptTest, EachBadLineIsReportedWithItsNumberAndTheRestIsKept) {
    struct Row {
        const char* line;
        bool kept;
    };
    // Row i is line i + 1 of the script. 1e999 overflows a double, while 1e39 fits a double but
    // not a float, whose limit is about 3.4e38. An offset takes two numbers or none, so @Bowl 5 is
    // refused and @Bowl is kept.
    const std::vector<Row> rows = {
        {"0.1 down 1 2", true},
        {"soon down 1 2", false},
        {"0.2 wiggle 1 2", false},
        {"0.3 down @", false},
        {"0.4 up 3", false},
        {"0.5 up 3 4 junk", false},
        {"-1 down 1 2", false},
        {"nan down 1 2", false},
        {"1e999 down 1 2", false},
        {"0x10 down 1 2", false},
        {"0.6 down 1e39 2", false},
        {"0.7 key banana", false},
        {"0.7 key", false},
        {"0.8 down @\"Sugar Spoon", false},
        {"0.8 move @Bowl 5", false},
        {"0.9", false},
        {"1.0 up 3 4", true},
        {"1.1 key back  # the device's back key", true},
        {"1.2 down @\"Sugar Spoon\" 1 -2", true},
        {"1.3 move @Bowl", true},
        {"   ", true},  // blank: nothing to report, nothing to play
    };
    std::string text;
    for (auto& r : rows) text += std::string(r.line) + "\n";
    InputScript s;
    EXPECT_FALSE(s.Parse(text, "<bad>"));
    std::vector<std::string> logs = test::LogLines(*trace);
    std::vector<int> keptLines;
    size_t nextLog = 0;
    // Each bad row uses up one log, so the reports must come in line order.
    for (size_t i = 0; i < rows.size(); ++i) {
        int line = int(i) + 1;
        if (rows[i].kept) {
            if (std::string(rows[i].line).find_first_not_of(' ') != std::string::npos) keptLines.push_back(line);
            continue;
        }
        ASSERT_LT(nextLog, logs.size()) << rows[i].line;
        EXPECT_EQ(logs[nextLog++].rfind("<bad>:" + std::to_string(line) + ": ", 0), 0u) << rows[i].line;
    }
    EXPECT_EQ(nextLog, logs.size());
    EXPECT_EQ(s.BadLines(), int(logs.size()));
    std::vector<int> got;
    for (auto& e : s.Events()) got.push_back(e.line);
    EXPECT_EQ(got, keptLines);
    EXPECT_EQ(s.Events()[3].name, "Sugar Spoon");
    EXPECT_EQ(s.Events()[3].pos, Vec2(1, -2));
    EXPECT_EQ(s.Events()[2].key, Key::Escape);
}

TEST_F(InputScriptTest, AFileThatIsNoScriptIsRefusedWithOneLine) {
    test::TempDir d;
    // The explicit length keeps the NUL and what follows it: 13 characters of a valid line plus 3
    // bytes.
    std::ofstream(d.path() + "/binary.input", std::ios::binary) << std::string("0.1 down 1 2\n\0\x01\x02", 16);
    std::ofstream(d.path() + "/huge.input") << "0.1 down 1 2\n";
    std::filesystem::resize_file(d.path() + "/huge.input", kMaxScriptBytes + 1);
    // /dev/zero never ends, so a loader that read up to the end of the file would not return.
    for (std::string file : {d.path() + "/missing.input", d.path(), std::string("/dev/zero"), d.path() + "/binary.input",
                             d.path() + "/huge.input"}) {
        trace->Clear();
        InputScript s;
        EXPECT_FALSE(s.LoadFile(file)) << file;
        auto logs = test::LogLines(*trace);
        ASSERT_EQ(logs.size(), 1u) << file;
        EXPECT_NE(logs[0].find(file), std::string::npos) << logs[0];
        EXPECT_TRUE(s.Events().empty());
    }
}

TEST_F(InputScriptTest, TheRunnerStopsAfterItsFramesOrWhenTheGameQuits) {
    LoadJson("S", R"({"objects": [{"name": "A"}]})");
    HeadlessOptions o;
    o.frames = 30;
    EXPECT_EQ(RunHeadless(E(), nullptr, o), 30);
    EXPECT_NEAR(E().time().unscaledTime, 30 * o.dt, 1e-9);
    // The quit request is already set when the second run starts, so it returns 0 without a frame.
    E().platform().Quit();
    o.frames = 100;
    EXPECT_EQ(RunHeadless(E(), nullptr, o), 0);
}

}  // namespace
}  // namespace dul
