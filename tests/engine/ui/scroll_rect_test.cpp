// Scroll views driven by the pointer: drag, fling, edges, position, and the split between a tap
// that clicks a button in the list and a drag that scrolls it. Each list is a column (or row) of
// ten 90-unit buttons, 10 apart inside 10 of padding: 1010 units of content in a 400-unit
// viewport, so the scroll runs from 0 to 610.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/button.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

namespace dul::test {
namespace {

// Puts a list of buttons in a scroll view, drives it by finger, by velocity or by setting a
// position, and checks where the content comes to rest. ListScene writes the scene as JSON; Open
// loads it and steps once, so that layout has sized the content before positions are read. Open
// also stores the orientation, through which S, Across and Units turn a two-axis position into
// distance along the list, letting one test body serve column and row. Finger distances are screen
// pixels and scroll distances canvas units, with Scale() between them.
struct Orientation {
    const char* name;
    bool horizontal;
    Vec2 forward;  // the finger's way that brings later buttons into view
};
// Later buttons lie below in the column and to the right in the row, so the finger goes up (+y) or
// left (-x) to reach them.
const Orientation kVertical{"vertical", false, {0, 1}};
const Orientation kHorizontal{"horizontal", true, {-1, 0}};
const Orientation kBoth[] = {kVertical, kHorizontal};

// Ten buttons of 90, nine gaps of 10 and two paddings of 10 make 1010; less the viewport's 400
// that leaves 610. It holds for the default ten rows only.
constexpr float kEnd = 610;

// With `wide`, a column twice the viewport's width that scrolls both ways.
std::string ListScene(const Orientation& o, int movementType = 1, int rows = 10, const std::string& extra = "",
                      bool wide = false) {
    const bool h = o.horizontal;
    std::string kids;
    // The size across the list is 0 because the layout group sets it; only the 90 along the list
    // comes from here.
    for (int i = 0; i < rows; ++i)
        kids += std::string(i ? "," : "") + R"({"name": "Row)" + std::to_string(i) + R"(", "rect": {"size": )" +
                (h ? "[90, 0]" : "[0, 90]") + R"(}, "components": [{"type": "Image"}, {"type": "Button"}]})";
    // Anchor and pivot both sit at the list's start, so when the fitter grows the content it
    // extends towards the end and its anchored position stays 0. The length along the list is 0
    // here because the fitter supplies it.
    std::string content = h ? R"("anchor": [0, 0.5], "pivot": [0, 0.5], "size": [0, 400])"
                            : wide ? R"("anchor": [0.5, 1], "pivot": [0.5, 1], "size": [800, 0])"
                                   : R"("anchor": [0.5, 1], "pivot": [0.5, 1], "size": [400, 0])";
    std::string group = h ? R"({"type": "HorizontalLayoutGroup", "childControlHeight": true, "spacing": 10, "padding": 10},
                               {"type": "ContentSizeFitter", "horizontalFit": 1})"
                          : R"({"type": "VerticalLayoutGroup", "childControlWidth": true, "spacing": 10, "padding": 10},
                               {"type": "ContentSizeFitter", "verticalFit": 1})";
    // The movement type goes in as a number: 0 lets the content go, 1 is elastic, 2 clamps. The
    // text in extra is pasted straight after it, so it has to begin with a comma.
    return R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "List", "rect": {"size": [400, 400]}, "components": [
        {"type": "Image", "color": [1, 1, 1, 0]},
        {"type": "ScrollRect", "content": "Canvas/List/Viewport/Content", "viewport": "Canvas/List/Viewport",
         "horizontal": )" + std::string(h || wide ? "true" : "false") + R"(, "vertical": )" + (h ? "false" : "true") +
           R"(, "movementType": )" + std::to_string(movementType) + extra + R"(}],
       "children": [{"name": "Viewport", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "RectMask2D"}],
         "children": [{"name": "Content", "rect": {)" + content + R"(}, "components": [)" + group + R"(],
           "children": [)" + kids + "]}]}]}]}]}";
}

class ScrollTest : public UiTest {
protected:
    void Open(const Orientation& o, int movementType = 1, int rows = 10, const std::string& extra = "", bool wide = false) {
        // Must be set before S, Across or Units are used; they would otherwise measure along the
        // previous list's axis.
        or_ = o;
        Load(ListScene(o, movementType, rows, extra, wide));
        Step();
    }
    // Looked up again at each call, because a test may open several scenes and a kept pointer
    // would belong to an earlier one.
    ScrollRect* Scroll() { return FindAny("List")->GetComponent<ScrollRect>(); }
    GameObject* Content() { return FindAny("Content"); }
    // The scroll along the list, in canvas units, and across it.
    float S() { return Dot(Content()->anchoredPosition(), or_.forward); }
    float Across() { return Dot(Content()->anchoredPosition(), Side()); }
    // Swapping the two components gives a perpendicular only because one of them is zero: (0, 1)
    // becomes (1, 0) and (-1, 0) becomes (0, -1).
    Vec2 Side() const { return {or_.forward.y, or_.forward.x}; }
    Vec2 Units(float v) const { return or_.forward * v; }  // a content move of v along the list
    static float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

    Orientation or_ = kVertical;
};

TEST_F(ScrollTest, DragMovesTheContentUnderTheFingerOnItsAxisOnly) {
    for (const Orientation& o : kBoth) {
        SCOPED_TRACE(o.name);
        Open(o);
        Vec2 a = ScreenOf("Row1");
        // 200 pixels along the list and 50 across it; a list that scrolls one way must ignore the
        // 50 entirely.
        Vec2 b = a + o.forward * 200 + Side() * 50;
        // The false keeps the finger down, so the content can be checked while it is held.
        Drag(a, b, 10, false);
        EXPECT_NEAR(S(), 200 / Scale(), 0.01f);  // the spot touched stays under the finger
        EXPECT_EQ(Across(), 0);
        // A finger that rests before it lifts leaves the list where it is.
        RunFor(0.3);
        Up(b);
        RunFor(1);
        EXPECT_NEAR(S(), 200 / Scale(), 0.01f);
    }
    // Both ways at once: the wide column follows a slanted drag on both axes.
    Open(kVertical, 1, 10, "", true);
    // The wide content is 800 units in a 400 viewport and starts centred, which leaves 200 units
    // of travel to either side.
    Vec2 a = ScreenOf("Row1");
    Drag(a, a + Vec2{-100, 150}, 10, false);
    Vec2 moved = Content()->anchoredPosition();
    EXPECT_NEAR(moved.x, -100 / Scale(), 0.01f);
    EXPECT_NEAR(moved.y, 150 / Scale(), 0.01f);
}

TEST_F(ScrollTest, AFlingGlidesOnSlowingDownAndStopsInsideTheBounds) {
    for (const Orientation& o : kBoth) {
        SCOPED_TRACE(o.name);
        Open(o);
        Vec2 a = ScreenOf("Row1");
        // A short drag that ends with the finger lifted while still moving, which hands its speed
        // to the list.
        Drag(a, a + o.forward * 30, 3);
        // The huge first value lets the first frame pass the check that no step is longer than the
        // one before.
        float released = S(), last = released, lastStep = 1e9f;
        for (int i = 0; i < 20; ++i) {
            Step();
            float step = S() - last;
            EXPECT_GT(step, 0) << "frame " << i;
            // The glide may only slow down; the small slack is for rounding.
            EXPECT_LE(step, lastStep + 1e-3f) << "frame " << i;
            last = S();
            lastStep = step;
        }
        // Long enough for the speed to reach exactly zero, not just a small value.
        RunFor(4);
        EXPECT_EQ(Scroll()->velocity(), Vec2(0, 0));
        EXPECT_GT(S(), released + 50);
        EXPECT_LT(S(), kEnd);
    }
}

TEST_F(ScrollTest, AFingerOnAGlidingListHoldsIt) {
    Open(kVertical);
    // Starts a glide without a finger, so the touch below is the first the list sees.
    Scroll()->SetVelocity(Units(1500));
    Step(3);
    Vec2 at = ScreenOf("Row2");
    Down(at);
    // Read after the finger is down: the three frames before it were free to move the list.
    float held = S();
    RunFor(0.5);
    EXPECT_EQ(S(), held);
    // Lifting a finger that has not moved must not bring back the glide it stopped.
    Up(at);
    RunFor(0.5);
    EXPECT_EQ(S(), held);
}

TEST_F(ScrollTest, GlideAndSpringLandAlikeAtAnyFrameRate) {
    struct Case {
        const char* name;
        float start, speed;
        double seconds;
    };
    // The springs start outside the range of 0 to 610. The last one is also still moving away from
    // it, so it has to turn round first.
    const Case cases[] = {
        {"glide", 100, 800, 0.5},
        {"spring back from before the start", -100, 0, 0.3},
        {"spring back from past the end", kEnd + 80, 300, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        float landed[2];
        const double rates[2] = {1.0 / 60, 1.0 / 10};
        for (int k = 0; k < 2; ++k) {
            // Both runs open at the same frame time, so only the motion itself is stepped at the
            // rate under test.
            dt = 1.0 / 60;
            Open(kVertical);
            Scroll()->SetContentAnchoredPosition(Units(c.start));
            Scroll()->SetVelocity(Units(c.speed));
            dt = rates[k];
            // Half a second is 30 frames at the first rate and 5 at the second; the results may
            // differ by half a unit.
            RunFor(c.seconds);
            landed[k] = S();
        }
        // Two runs that never moved would agree as well, so this makes sure there was motion to
        // compare.
        EXPECT_NE(landed[0], c.start);
        EXPECT_NEAR(landed[0], landed[1], 0.5f);
    }
}

TEST_F(ScrollTest, EdgesStretchAndSpringBackStopHardOrLetTheContentGo) {
    struct Case {
        const char* name;
        int movementType, rows;
        float dragPx;          // along the list
        float heldMin, heldMax;  // the scroll while the finger holds it there
        float after;           // and once it has let go
    };
    // The finger's travel in canvas units. An elastic edge must give way by at least a unit but
    // follow by less than this full distance, hence the margins of 1 in the table.
    const float far = 1000 / Scale(), back = -200 / Scale();
    // Two rows make 2 × 90 + 10 + 20 = 210 units, less than the viewport, so that list has no
    // range and must come back to 0 even when dragged forwards.
    const Case cases[] = {
        {"elastic, before the start", 1, 10, -200, back + 1, -1, 0},
        {"clamped, before the start", 2, 10, -200, 0, 0, 0},
        {"unrestricted", 0, 10, -200, back, back, back},
        {"elastic, content shorter than the viewport", 1, 2, 200, 1, -back - 1, 0},
        {"clamped, past the end", 2, 10, 1000, kEnd, kEnd, kEnd},
        {"elastic, past the end", 1, 10, 1000, kEnd + 1, far - 1, kEnd},
    };
    for (const Orientation& o : kBoth)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(o.name) + ", " + c.name);
            Open(o, c.movementType, c.rows);
            Vec2 a = ScreenOf("Row1"), b = a + o.forward * c.dragPx;
            Drag(a, b, 10, false);
            // Holding still lets the drag's speed die away, so what follows the release is the
            // edge's doing and not a fling.
            RunFor(0.3);
            EXPECT_GE(S(), c.heldMin - 0.01f);
            EXPECT_LE(S(), c.heldMax + 0.01f);
            Up(b);
            RunFor(1.5);
            EXPECT_NEAR(S(), c.after, 0.05f);
            EXPECT_EQ(Scroll()->velocity(), Vec2(0, 0));
        }
}

TEST_F(ScrollTest, ATapOnAButtonInTheListClicksAndADragFromItScrolls) {
    struct Case {
        float movePx;
        bool clicks, scrolls;
    };
    // The drag threshold is 6 pixels on this 160 dpi screen.
    const Case cases[] = {{0, true, false}, {4, true, false}, {30, false, true}};
    for (const Orientation& o : kBoth)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(o.name) + " moving " + std::to_string(c.movePx));
            Open(o);
            GameObject* row = FindAny("Row1");
            int clicks = 0;
            row->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
            Vec2 a = ScreenOf("Row1"), b = a + o.forward * c.movePx;
            Down(a);
            if (c.movePx > 0) {
                // Two moves, so the 30 pixel case is past the threshold at 15 and is already
                // dragging when the second one arrives.
                Move(a + o.forward * (c.movePx / 2));
                Move(b);
            }
            // Once the list scrolls, the button it started on is no longer held down.
            if (c.scrolls) {
                EXPECT_EQ(row->localScale.x, 1);
            }
            Up(b);
            Step();
            EXPECT_EQ(clicks, c.clicks ? 1 : 0);
            // Also checks that a tap leaves the list exactly where it was, even when the finger
            // slipped by 4 pixels.
            EXPECT_EQ(S() > 0, c.scrolls);
        }
}

TEST_F(ScrollTest, AChildThatDragsItselfKeepsItsDragInsideTheList) {
    Open(kVertical);
    int drags = 0;
    // Listening for drags makes this row take the drag for itself, ahead of the list around it.
    FindAny("Row1")->AddComponent<EventTrigger>()->drag.AddListener([&] { ++drags; });
    Vec2 a = ScreenOf("Row1");
    Drag(a, a + Vec2{0, 100}, 5);
    RunFor(0.5);
    EXPECT_GT(drags, 0);
    // Waiting before this check also rules out a glide started by the release.
    EXPECT_EQ(S(), 0);
    // Its neighbour is a plain button: the list scrolls from there.
    a = ScreenOf("Row2");
    Drag(a, a + Vec2{0, 100}, 5);
    EXPECT_GT(S(), 0);
}

TEST_F(ScrollTest, ThePositionReadsAndSetsAsNormalisedOrAnchoredAndAJumpEndsAGlide) {
    struct Case {
        const char* name;
        Orientation o;
        // Given both the view and its content, so a case can move the list through either.
        std::function<void(ScrollRect*, GameObject* content)> set;
        float want;  // scroll along the list
    };
    // Vertical positions count from the bottom, where 1 is the top: 0.25 gives 610 × 0.75 = 457.5.
    // Horizontal ones count from the left: 0.25 gives 152.5. Values outside 0 to 1 are held to the
    // range.
    const Case cases[] = {
        {"top", kVertical, [](ScrollRect* s, GameObject*) { s->SetVerticalNormalizedPosition(1); }, 0},
        {"bottom", kVertical, [](ScrollRect* s, GameObject*) { s->SetVerticalNormalizedPosition(0); }, kEnd},
        {"a quarter up", kVertical, [](ScrollRect* s, GameObject*) { s->SetVerticalNormalizedPosition(0.25f); }, 457.5f},
        {"a quarter across", kHorizontal, [](ScrollRect* s, GameObject*) { s->SetHorizontalNormalizedPosition(0.25f); }, 152.5f},
        {"past the end is the end", kHorizontal, [](ScrollRect* s, GameObject*) { s->SetHorizontalNormalizedPosition(3); }, kEnd},
        {"by name, as scene data calls it", kVertical,
         [](ScrollRect* s, GameObject*) { ASSERT_TRUE(s->CallMethod("SetVerticalNormalizedPosition", Value(0.5f))); }, 305},
        {"anchored, through the scroll view", kVertical,
         [](ScrollRect* s, GameObject*) { s->SetContentAnchoredPosition({0, 300}); }, 300},
        // As a station puts its grid back to the position it stored.
        {"anchored, on the content itself", kHorizontal, [](ScrollRect*, GameObject* c) { c->SetAnchoredPosition({-300, 0}); }, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.o);
        // Sends the list back past its start, so the jump is made while it is moving and out of
        // range.
        Scroll()->SetVelocity(Units(-2000));
        Step(2);
        c.set(Scroll(), Content());
        // Any speed or spring left over from before the jump would carry the content off its new
        // place in this second.
        RunFor(1);
        EXPECT_NEAR(S(), c.want, 0.01f);
        Vec2 n = Scroll()->normalizedPosition();
        // The reading back must agree with the setting: 300 units along is 300 / 610 = 0.492 for
        // the row, but 1 - 0.492 = 0.508 for the column.
        float along = c.o.horizontal ? n.x : n.y, wantN = c.o.horizontal ? c.want / kEnd : 1 - c.want / kEnd;
        EXPECT_NEAR(along, wantN, 1e-4f);
    }
}

TEST_F(ScrollTest, AGlideRunsOnWhileTheGameIsFrozenUnlessItKeepsGameTime) {
    for (bool unscaled : {true, false}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "game time");
        Open(kVertical, 1, 10, unscaled ? "" : R"(, "useUnscaledTime": false)");
        // Frozen only after the list is open, so just the glide runs against a stopped game clock.
        E().time().timeScale = 0;
        Scroll()->SetVelocity(Units(1000));
        RunFor(0.5);
        // At 1000 units a second the glide passes 100 early in the half second, if it runs on real
        // time.
        EXPECT_EQ(S() > 100, unscaled);
        // Set back so the next pass opens its list with the clock running.
        E().time().timeScale = 1;
    }
}

}  // namespace
}  // namespace dul::test
