#include <gtest/gtest.h>

#include <vector>

#include "engine/core/registry.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// Counts the drags it gets and where they were.
class DragCounter : public Component {
public:
    std::vector<Vec2> drags;
    unsigned PointerEvents() const override { return kPointerDown | kDrag; }
    void OnDrag(PointerEventData& d) override { drags.push_back(d.position); }
};
DUL_REGISTER(DragCounter) {}

class EventSystemTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadJson("Drag", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
          {"name": "Pad", "rect": {"size": [400, 400]}, "components": [{"type": "Image"}, {"type": "DragCounter"}]}]}]})");
        Step();
        pad = Find("Pad")->GetComponent<DragCounter>();
    }
    void Push(InputEvent::Type type, Vec2 px) { E().PushInput({type, px}); }
    DragCounter* pad = nullptr;
};

// However fast the device reports motion, a drag handler sees one drag a frame, at the frame's
// last position, and the distance is not lost.
TEST_F(EventSystemTest, AFrameOfMovesIsOneDragToWhereTheyEnd) {
    Vec2 c{270, 480};
    Down(c);
    Push(InputEvent::Type::Move, c + Vec2{3, 0});
    Push(InputEvent::Type::Move, c + Vec2{30, 0});  // past the threshold within the frame
    Step();
    for (int i = 1; i <= 16; ++i) Push(InputEvent::Type::Move, c + Vec2{30, float(2 * i)});
    Step();
    Step();  // no motion: no drag
    Move(c + Vec2{0, 50});
    EXPECT_EQ(pad->drags, (std::vector<Vec2>{c + Vec2{30, 0}, c + Vec2{30, 32}, c + Vec2{0, 50}}));

    // A let-go and a new press in the same frame keep the moves on either side apart.
    Push(InputEvent::Type::Move, c + Vec2{0, 60});
    Push(InputEvent::Type::Up, c + Vec2{0, 60});
    Push(InputEvent::Type::Down, c);
    Push(InputEvent::Type::Move, c + Vec2{-40, 0});
    Push(InputEvent::Type::Move, c + Vec2{-50, 0});
    Step();
    EXPECT_EQ(pad->drags.size(), 5u);
    EXPECT_EQ(pad->drags.back(), (c + Vec2{-50, 0}));
}

}  // namespace
}  // namespace dul
