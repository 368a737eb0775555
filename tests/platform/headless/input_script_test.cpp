#include <gtest/gtest.h>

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
        s.Feed(E(), t);
        E().Step(dt);
        for (auto& ev : E().FrameInput()) seen.push_back(ev);
    }
    ASSERT_EQ(seen.size(), 3u);  // the line for an inactive object is skipped
    EXPECT_EQ(seen[0].type, InputEvent::Type::Down);
    EXPECT_EQ(seen[0].position, Vec2(10, 20));
    Vec2 want = E().WorldToScreen({105, 45});
    EXPECT_NEAR(seen[1].position.x, want.x, 1e-3);
    EXPECT_NEAR(seen[1].position.y, want.y, 1e-3);
    EXPECT_EQ(seen[2].key, Key::Escape);
    auto logs = test::LogLines(*trace);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("Hidden"), std::string::npos);
}

TEST_F(InputScriptTest, BadLinesAreReportedAndTheRestIsKept) {
    InputScript s;
    EXPECT_FALSE(s.Parse("0.1 down 1 2\nsoon down 1 2\n0.2 wiggle 1 2\n0.3 down @\n0.4 up 3\n0.5 up 3 4\n", "<bad>"));
    auto logs = test::LogLines(*trace);
    EXPECT_EQ(logs.size(), 3u);
    for (auto& l : logs) EXPECT_NE(l.find("<bad>:"), std::string::npos) << l;
    EXPECT_DOUBLE_EQ(s.LastTime(), 0.5);
}

TEST_F(InputScriptTest, TheRunnerStopsAfterItsFramesOrWhenTheGameQuits) {
    LoadJson("S", R"({"objects": [{"name": "A"}]})");
    HeadlessOptions o;
    o.frames = 30;
    EXPECT_EQ(RunHeadless(E(), nullptr, o), 30);
    EXPECT_NEAR(E().time().unscaledTime, 30 * o.dt, 1e-9);
    E().platform().Quit();
    o.frames = 100;
    EXPECT_EQ(RunHeadless(E(), nullptr, o), 0);
}

}  // namespace
}  // namespace dul
