#include <gtest/gtest.h>

#include <algorithm>

#include "game/shell/scroll_button.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

class ScrollButtonTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadJson("B", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
          {"name": "Thumb", "rect": {"size": [100, 100]}, "components": [{"type": "Image"}, {"type": "ScrollButton"}]}]}]})");
        Step();
        thumb = Find("Thumb");
        thumb->GetComponent<ScrollButton>()->onClick.AddListener([this] { ++clicks; });
    }
    GameObject* thumb = nullptr;
    int clicks = 0;
};

// No dip while held; the click runs its list at once and then squeezes the button to 0.85 over
// 0.1 s, holds 0.05 s and springs back to 1 over 0.1 s, overshooting on the way.
TEST_F(ScrollButtonTest, AClickRunsAtOnceAndSqueezesWithoutAPressedDip) {
    Vec2 at = ScreenOf("Thumb");
    Down(at);
    RunFor(0.2);
    EXPECT_EQ(thumb->localScale.x, 1);
    Up(at);
    EXPECT_EQ(clicks, 1);
    // Sampled from the frame of the click on.
    float least = 1, most = 0;
    double t = 0;
    for (; t < 0.3; t += dt) {
        float s = thumb->localScale.x;
        EXPECT_EQ(thumb->localScale.y, s);
        if (t > 0.1 && t < 0.15) {
            EXPECT_NEAR(s, 0.85f, 1e-4) << t;
        }
        least = std::min(least, s);
        if (t > 0.15) most = std::max(most, s);
        Step();
    }
    EXPECT_NEAR(least, 0.85f, 1e-4);
    EXPECT_GT(most, 1.01f);  // the out-back overshoot
    EXPECT_FLOAT_EQ(thumb->localScale.x, 1);

    // A press that slides off neither dips nor clicks.
    Down(at);
    Move(at + Vec2{200, 0});
    EXPECT_EQ(thumb->localScale.x, 1);
    Up(at + Vec2{200, 0});
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace dulcino
