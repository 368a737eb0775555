/*
 * Checks that objects waiting beside the stage stay out of view however wide the screen is. Open
 * loads a shelf with one object on each side, Span measures what they draw, and ExpectOutOfSight
 * compares that with the canvas edges. The tests then resize the screen and step once, since
 * OffStage adjusts positions during a step.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/shell/off_stage.h"
#include "tests/support/fixture.h"

namespace dulcino {
namespace {
using namespace dul;

// Two things waiting beside a 640-wide stage, each 150 wide with a wider shadow on one side.
class WaitingBesideTheStage : public test::EngineTest {
protected:
    void Open(Vec2 screen) {
        E().platform().screen = screen;
        // The shelf is anchored at the canvas's middle, so the children's x counts from the centre
        // line. The right one's shadow sits 40 units towards the stage, which is why children
        // count in the measured extent.
        LoadJson("S", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
          {"name": "Shelf", "rect": {"anchor": [0.5, 0.25], "pos": [0, 240]}, "children": [
            {"name": "Right", "rect": {"pos": [470, -150]}, "components": [{"type": "OffStage"},
               {"type": "Image", "sprite": "GameImages/CakeMakingScene/FlourBag"}], "children": [
              {"name": "Shadow", "rect": {"pos": [-40, -90]}, "components": [
                 {"type": "Image", "sprite": "GameImages/CakeMakingScene/FlourBagShadow"}]}]},
            {"name": "Left", "rect": {"pos": [-470, -150]}, "components": [{"type": "OffStage"},
               {"type": "Image", "sprite": "GameImages/CakeMakingScene/FlourBag"}]}]}]}]})");
        Step();
        right = FindAny("Right");
        left = FindAny("Left");
    }
    // The drawn extent of an object and its children, in world x.
    static std::pair<float, float> Span(GameObject* g) {
        std::vector<Image*> images;
        g->GetComponentsInChildren(images);
        // The limits start inverted so that the first edge replaces both; with no image they come
        // back as 1e9 and -1e9.
        float lo = 1e9f, hi = -1e9f;
        for (Image* i : images) {
            Rect r = i->PictureRect();
            // Both edges go through the transform, and min and max sort them, so a flipped or
            // scaled object is measured correctly too.
            for (float x : {r.x, r.x + r.w}) {
                float wx = i->gameObject()->TransformPoint({x, r.y}).x;
                lo = std::min(lo, wx);
                hi = std::max(hi, wx);
            }
        }
        return {lo, hi};
    }
    void ExpectOutOfSight() {
        // World x is 0 at the canvas's centre, so the edges lie at plus and minus half its width.
        float half = E().CanvasSize().x / 2;
        EXPECT_GE(Span(right).first, half) << "right one seen";
        EXPECT_LE(Span(left).second, -half) << "left one seen";
    }
    GameObject *right = nullptr, *left = nullptr;
};

TEST_F(WaitingBesideTheStage, TheSceneFitsTheStageAndWiderScreensPushItOut) {
    Open({1080, 1920});
    EXPECT_FLOAT_EQ(right->localPosition().x, 470.f) << "its scene place is out of sight already";
    EXPECT_FLOAT_EQ(left->localPosition().x, -470.f);
    for (Vec2 s : {Vec2{1280, 800}, Vec2{1920, 1080}, Vec2{2048, 1536}}) {
        SCOPED_TRACE(s.x);
        Open(s);
        ExpectOutOfSight();
        // The upper bound catches an object parked needlessly far out, which would also pass the
        // check above.
        EXPECT_LE(Span(right).first, E().CanvasSize().x / 2 + 60) << "just beyond the edge, not far away";
    }
}

TEST_F(WaitingBesideTheStage, WhileWaitingItFollowsAResizedWindowAndLeavesAMovedOneAlone) {
    Open({540, 960});
    E().platform().screen = {1920, 1080};
    Step();
    ExpectOutOfSight();

    // Taken onto the stage, it stays where it is put through any resize...
    Vec3 p = right->localPosition();
    // Only the position changes here; no call tells OffStage that the object has been taken.
    right->SetLocalPosition({169, p.y, p.z});
    E().platform().screen = {2560, 1080};
    Step();
    EXPECT_FLOAT_EQ(right->localPosition().x, 169.f);
    // ...and sent back to its waiting place it is kept out of sight again.
    right->SetLocalPosition({OffStage::ParkX(right, 470), p.y, p.z});
    E().platform().screen = {3440, 1080};
    Step();
    ExpectOutOfSight();
    // Narrowing brings it back in, but the scene's 470 is the lower limit.
    E().platform().screen = {540, 960};
    Step();
    EXPECT_FLOAT_EQ(right->localPosition().x, 470.f) << "never nearer than its scene place";
    EXPECT_FLOAT_EQ(OffStage::ParkX(FindAny("Shelf"), -470), -470.f) << "without OffStage: the given place";
}

}  // namespace
}  // namespace dulcino
