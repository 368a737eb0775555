#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "game/stations/decoration_sub_item.h"
#include "game/stations/panning_tools.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// Two placed pieces and the one tools panel they share.
class PiecesAndTools : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const char* piece = R"("components": [{"type": "Image"},
            {"type": "DecorationSubItem", "panningTools": {"ref": "Canvas/PanningTools", "component": "PanningTools"}}],
            "children": [{"name": "Glow", "active": false}])";
        LoadJson("Pieces", std::string(R"({"objects": [
          {"template": "Prefabs/MainCamera"},
          {"template": "Prefabs/Sfx"},
          {"name": "Canvas", "canvas": true, "children": [
            {"name": "A", "rect": {"pos": [-150, 0], "size": [80, 80]}, )") + piece + R"(},
            {"name": "B", "rect": {"pos": [150, -100], "size": [80, 80]}, )" + piece + R"(},
            {"name": "PanningTools", "rect": {"pos": [0, 380], "size": [288, 184]}, "components": [
              {"type": "PanningTools", "glowName": "Glow", "rotateSound": "rotate", "zoomInSound": "zoom_in",
               "zoomOutSound": "zoom_out", "deleteSound": "delete"}]}]}]})");
        Step();
        tools = FindAny("PanningTools")->GetComponent<PanningTools>();
        a = Find("A");
        b = Find("B");
    }
    void Tap(const char* name) {
        Down(ScreenOf(name));
        Up(ScreenOf(name));
    }
    bool Shown() { return FindAny("PanningTools")->activeSelf(); }
    std::vector<std::string> Sounds() { return trace->Details("sound"); }

    PanningTools* tools = nullptr;
    GameObject *a = nullptr, *b = nullptr;
};

TEST_F(PiecesAndTools, ThePanelStartsHiddenWithNothingSelected) {
    EXPECT_FALSE(Shown());
    EXPECT_EQ(tools->selectedItem.get(), nullptr);
}

// Each row: a touch, then who is selected, whether the panel shows and whether each piece's ring
// shows.
TEST_F(PiecesAndTools, TapsSelectThenToggleAndADragPutsThePanelAway) {
    struct Row {
        const char* touch;  // "tap X" or "drag X"
        const char* selected;
        bool shown, glowA, glowB;
    };
    const Row rows[] = {
        {"tap A", "A", false, true, false},   // the first tap only selects
        {"tap A", "A", true, true, false},    // the second shows the tools
        {"tap A", "A", false, true, false},   // the third hides them
        {"tap A", "A", true, true, false},
        {"tap B", "B", true, false, true},    // another piece takes the tools; the panel stays
        {"drag A", "B", false, false, true},  // any drag hides them and selects nothing
        {"tap B", "B", true, false, true},    // and they only come back with a tap
        {"drag B", "B", false, false, true},
        {"tap A", "A", false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.touch);
        std::string name(r.touch + (r.touch[0] == 't' ? 4 : 5));
        if (r.touch[0] == 't') Tap(name.c_str());
        else Drag(ScreenOf(name), ScreenOf(name) + Vec2{0, -60}, 6);
        ASSERT_NE(tools->selectedItem.get(), nullptr);
        EXPECT_EQ(tools->selectedItem->name, r.selected);
        EXPECT_EQ(Shown(), r.shown);
        EXPECT_EQ(a->Find("Glow")->activeSelf(), r.glowA);
        EXPECT_EQ(b->Find("Glow")->activeSelf(), r.glowB);
    }
}

// The spot the finger took stays under it; above 82 % of the screen's height the piece stops
// while it still follows the finger sideways.
TEST_F(PiecesAndTools, ADraggedPieceKeepsItsGripAndStopsBelowTheTopBand) {
    const Vec2 grip{12, -9};  // the finger goes down off the piece's centre
    Vec2 from = ScreenOf("A") + grip;
    Down(from);
    for (int i = 1; i <= 5; ++i) Move(from + Vec2{20.f * i, 30.f * i});
    Vec2 at = ScreenOfWorld(a->position().xy());
    EXPECT_NEAR(at.x, from.x + 100 - grip.x, 0.01f);
    EXPECT_NEAR(at.y, from.y + 150 - grip.y, 0.01f);

    const float top = 0.82f * screen.y;
    Move({from.x + 140, screen.y - 5});  // the grip point would be far above the limit
    at = ScreenOfWorld(a->position().xy());
    EXPECT_NEAR(at.y, top, 0.01f);
    EXPECT_NEAR(at.x, from.x + 140 - grip.x, 0.01f);
    Move({from.x - 60, screen.y - 5});
    at = ScreenOfWorld(a->position().xy());
    EXPECT_NEAR(at.y, top, 0.01f);
    EXPECT_NEAR(at.x, from.x - 60 - grip.x, 0.01f);
    Up({from.x - 60, screen.y - 5});
    EXPECT_EQ(a->position().z, 0);
}

TEST_F(PiecesAndTools, SeventyTwoTurnsMakeAFullTurnEitherWay) {
    Tap("A");
    a->localEulerAngles = {0, 0, 30};
    for (int i = 0; i < 72; ++i) tools->RotateLeftClicked();
    EXPECT_NEAR(a->localEulerAngles.z, 30 + 360, 1e-3);
    for (int i = 0; i < 144; ++i) tools->RotateRightClicked();
    EXPECT_NEAR(a->localEulerAngles.z, 30 - 360, 1e-3);
    EXPECT_EQ(a->localEulerAngles.x, 0);
    EXPECT_EQ(a->localEulerAngles.y, 0);
}

// In single precision, as the game computes: the limits look at x only and are strict, so from 1
// the fifth zoom-in starts just under 1.2 and reaches about 1.25, and the fourth zoom-out lands
// just under 0.8. Every press writes a depth scale of 0.
TEST_F(PiecesAndTools, ZoomStepsStopAtTheirLimits) {
    struct Row {
        Vec2 start;
        bool in;
        int presses;
        int changes;  // presses that changed the scale
        Vec2 end;
    };
    const Row rows[] = {
        {{1, 1}, true, 6, 5, {1.25f, 1.25f}},
        {{1, 1}, false, 5, 4, {0.8f, 0.8f}},
        {{1.2f, 1.2f}, true, 1, 0, {1.2f, 1.2f}},        // a template already at the top
        {{0.8f, 0.8f}, false, 1, 0, {0.8f, 0.8f}},       // and at the bottom
        {{1.2f, 1.2f}, false, 1, 1, {1.15f, 1.15f}},
        {{0.8f, 0.8f}, true, 1, 1, {0.85f, 0.85f}},
        {{1.3f, 0.9f}, true, 1, 0, {1.3f, 0.9f}},        // y does not count
        {{1.1f, 1.4f}, true, 1, 1, {1.15f, 1.45f}},      // and follows x
    };
    Tap("A");
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.start.x << ", " << r.start.y << (r.in ? " in" : " out") << " x" << r.presses);
        a->localScale = {r.start.x, r.start.y, 1};
        int changes = 0;
        for (int i = 0; i < r.presses; ++i) {
            Vec3 before = a->localScale;
            if (r.in) tools->ZoomInClicked();
            else tools->ZoomOutClicked();
            changes += a->localScale.x != before.x;
            EXPECT_EQ(a->localScale.z, 0);
        }
        EXPECT_EQ(changes, r.changes);
        EXPECT_NEAR(a->localScale.x, r.end.x, 1e-5);
        EXPECT_NEAR(a->localScale.y, r.end.y, 1e-5);
    }
}

TEST_F(PiecesAndTools, EachToolSoundsTheClickAndItsOwnSoundOnlyWhenItActs) {
    tools->RotateLeftClicked();
    tools->ZoomInClicked();
    tools->DeleteClicked();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"click", "click", "click"}));
    trace->Clear();
    Tap("A");
    tools->RotateLeftClicked();
    tools->RotateRightClicked();
    tools->ZoomInClicked();
    tools->ZoomOutClicked();
    a->localScale = {1.2f, 1.2f, 1};
    tools->ZoomInClicked();  // at its limit: the click alone
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"click", "rotate", "click", "rotate", "click", "zoom_in", "click",
                                                  "zoom_out", "click"}));
}

// After a delete, or once the selected piece went another way (its category's undo), nothing is
// selected for the tools: they only click, and act again after a new tap.
TEST_F(PiecesAndTools, ToolsNeverActOnAGonePiece) {
    Tap("A");
    Tap("A");
    ASSERT_TRUE(Shown());
    tools->DeleteClicked();
    EXPECT_TRUE(Engine::Current().DestroyPending(a));
    EXPECT_EQ(tools->selectedItem.get(), nullptr);
    EXPECT_FALSE(Shown());
    Step();
    EXPECT_EQ(FindAny("A"), nullptr);
    trace->Clear();
    tools->RotateLeftClicked();
    tools->ZoomOutClicked();
    tools->DeleteClicked();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"click", "click", "click"}));

    // Destroyed by someone else, within the frame (it only goes at the frame's end).
    Tap("B");
    Tap("B");
    b->localEulerAngles = {0, 0, 0};
    E().Destroy(b);
    tools->RotateLeftClicked();
    tools->ZoomInClicked();
    EXPECT_EQ(b->localEulerAngles.z, 0);
    EXPECT_EQ(b->localScale.x, 1);
    tools->DeleteClicked();  // puts the panel away
    EXPECT_FALSE(Shown());
    Step();
    EXPECT_EQ(FindAny("B"), nullptr);
}

}  // namespace
}  // namespace dulcino
