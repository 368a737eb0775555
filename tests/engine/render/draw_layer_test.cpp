// Draw layers: subtrees lifted above the rest of the hierarchy, for drawing and for the pointer.
#include "engine/render/canvas_group.h"
#include "engine/render/draw_layer.h"
#include "engine/render/rect_mask_2d.h"
#include "engine/ui/raycast.h"
#include "tests/engine/render/render_fixture.h"

namespace dul::test {
namespace {

class DrawLayers : public RenderTest {
protected:
    GameObject* Layer(GameObject* g, int order) {
        g->AddComponent<DrawLayer>()->order = order;
        return g;
    }
    std::string HitAt(Vec2 world) {
        Graphic* g = RaycastTop(*engine, engine->WorldToScreen(world));
        return g ? g->gameObject()->name : "<none>";
    }
};

// In the hierarchy: the dialog (order 10, with a plain child and a child of a lower order), the
// preview (order 20) and then an item lifted to the end of the canvas, as a held item is. Drawn:
// the item, then the dialog with both children, then the preview, whatever the hierarchy says.
TEST_F(DrawLayers, HigherOrdersDrawAndTakeThePointerAboveEverythingBelowThem) {
    GameObject* dialog = Layer(Box("Dialog", {0, 0}, {400, 400}, {1, 0, 0, 1})->gameObject(), 10);
    Box("DialogButton", {-100, 0}, {100, 100}, {0, 0, 1, 1}, nullptr, dialog);
    Layer(Box("DialogLow", {100, 0}, {100, 100}, {1, 1, 1, 1}, nullptr, dialog)->gameObject(), 5);
    GameObject* preview = Layer(Box("Preview", {0, 250}, {200, 200}, {1, 0, 1, 1})->gameObject(), 20);
    Box("Item", {0, 0}, {600, 600}, {0, 1, 0, 1});
    Frame();
    struct Case {
        Vec2 at;
        Rgb colour;
        const char* hit;
    };
    const Case cases[] = {
        {{0, -100}, kRed, "Dialog"},         // the dialog over the later item
        {{-100, 0}, kBlue, "DialogButton"},  // its child with it
        {{100, 0}, kWhite, "DialogLow"},     // a lower order inside a layer stays with its layer
        {{0, 250}, kMagenta, "Preview"},     // the preview over the dialog before it
        {{250, -250}, kGreen, "Item"},       // the item where nothing is above it
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(At(c.at).Near(c.colour)) << c.hit << " " << At(c.at);
        EXPECT_EQ(HitAt(c.at), c.hit);
    }
    // Switched off, a layer is an ordinary object again.
    preview->GetComponent<DrawLayer>()->SetEnabled(false);
    dialog->GetComponent<DrawLayer>()->SetEnabled(false);
    Frame();
    EXPECT_TRUE(At({0, 250}).Near(kGreen));
    EXPECT_EQ(HitAt({0, -100}), "Item");
}

// A lifted subtree keeps what it inherits from above: its parent's place, the masks and the
// canvas groups over it.
TEST_F(DrawLayers, ALiftedSubtreeKeepsItsParentsPlaceMaskAndFade) {
    Image* window = Box("Window", {100, 0}, {200, 200}, {0, 0, 0, 0});
    window->gameObject()->AddComponent<RectMask2D>();
    window->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Layer(Box("Lifted", {100, 0}, {400, 100}, {1, 1, 1, 1}, nullptr, window->gameObject())->gameObject(), 1);
    Box("Later", {0, 0}, {640, 960}, {0, 0, 1, 1});
    Frame();
    Rgb inside = At({190, 0});  // the window's centre is at x 100 + the child's 100
    EXPECT_TRUE(inside.Near({128, 128, 255}, 6)) << inside;  // half white over the blue after it
    EXPECT_TRUE(At({-100, 0}).Near(kBlue));  // outside the window the mask cuts it away
    EXPECT_EQ(HitAt({-100, 0}), "Later");
    EXPECT_EQ(HitAt({190, 0}), "Lifted");
}

}  // namespace
}  // namespace dul::test
