// The view (the main camera), objects carried across scene loads, and angles read back.
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/render/draw_order.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raycast.h"
#include "tests/support/fixture.h"

namespace dul {
namespace {

// The names of the objects whose graphics a frame draws (and the pointer can hit), in order.
std::vector<std::string> Drawn(Engine& e) {
    // Collects one name per graphic visited, so an object with an Image and a Button appears once.
    struct Names : DrawVisitor {
        std::vector<std::string> out;
        void OnGraphic(Graphic& g, const Affine&, float, bool) override { out.push_back(g.gameObject()->name); }
    } v;
    WalkDrawOrder(e, v);
    return v.out;
}
bool Has(const std::vector<std::string>& v, const std::string& s) { return std::find(v.begin(), v.end(), s) != v.end(); }

class View : public test::EngineTest {};

// The decorated table leaves its scene with its local placement, crosses the loading scene
// unseen and untouchable, and the final scene takes it over.
TEST_F(View, ACarriedTableIsNeitherDrawnNorHitUntilASceneTakesItOver) {
    // The stage is offset and scaled by 0.5, so the table's local placement differs from its
    // placement in the world: local scale 1.25, but 0.625 in all. Keeping the wrong one would show
    // in the checks below.
    LoadJson("Decoration", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "Stage", "rect": {"pos": [40, -30], "scale": 0.5}, "children": [
        {"name": "Table", "rect": {"pos": [12, 34], "size": [200, 120], "rot": 10, "scale": 1.25},
         "components": [{"type": "Image"}, {"type": "Button"}],
         "children": [{"name": "Cherry", "components": [{"type": "Image"}]}]}]}]}]})");
    Step();
    GameObject* table = Find("Table");
    const Vec2 at = table->anchoredPosition();
    const Vec3 rot = table->localEulerAngles, scale = table->localScale;
    // Taken while the table is still under its stage, to probe the same screen point during the
    // loading scene.
    const Vec2 tableOnScreen = E().WorldToScreen(table->position().xy());
    E().DontDestroyOnLoad(table, /*keepLocalPlacement=*/true);
    EXPECT_EQ(table->parent(), nullptr);
    EXPECT_EQ(table->anchoredPosition(), at);
    EXPECT_EQ(table->localEulerAngles, rot);
    EXPECT_EQ(table->localScale, scale);
    EXPECT_FALSE(Has(Drawn(E()), "Table"));
    EXPECT_FALSE(Has(Drawn(E()), "Cherry"));

    // The spinner is drawn but is no raycast target. Otherwise it would be the hit at the table's
    // old point, and the null expected below could not show that the table is untouchable.
    LoadJson("Loading", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [
      {"name": "Spinner", "rect": {"size": [2000, 2000]}, "components": [{"type": "Image", "raycastTarget": false}]}]}]})");
    Step();
    // The same pointer, so the object itself crossed the load and not a copy.
    ASSERT_EQ(Find("Table"), table);
    EXPECT_EQ(Drawn(E()), std::vector<std::string>{"Spinner"});
    EXPECT_EQ(RaycastTop(E(), tableOnScreen), nullptr);
    EXPECT_EQ(E().FindObjectOfType<Button>(), table->GetComponent<Button>()) << "still there to be found";

    // Bg has no graphic, so the table and its cherry are the whole list expected after the
    // takeover.
    LoadJson("Final", R"({"objects": [{"name": "Canvas", "canvas": true, "children": [{"name": "Bg"}]}]})");
    table = Find("Table");
    // Being put under an object of the new scene is what ends the carrying: from here the table is
    // drawn and hit again, and goes when Home is loaded.
    table->SetParent(Find("Canvas"), false);
    table->SetSiblingIndex(0);
    table->SetAnchoredPosition({0, 0});
    Step();
    EXPECT_EQ(Drawn(E()), (std::vector<std::string>{"Table", "Cherry"}));
    Graphic* hit = RaycastTop(E(), E().WorldToScreen(table->position().xy()));
    // Accepts the cherry as well, which is drawn after the table and may lie over its centre.
    EXPECT_TRUE(hit && hit->gameObject()->IsChildOf(table));
    LoadJson("Home", R"({"objects": []})");
    EXPECT_EQ(FindAny("Table"), nullptr) << "taken over, it ends with the scene that took it";
}

TEST_F(View, AnglesReadBackWrappedAsGiven) {
    struct Case {
        float given, read;
    };
    // Whole turns are removed: 5000.5 - 13 * 360 = 320.5 and -725 + 3 * 360 = 355. For -1e-6 the
    // sum with 360 rounds to 360 as a float, so it has to read as 0 to stay below 360.
    const Case cases[] = {{0, 0},      {359.5f, 359.5f}, {360, 0},   {720, 0},      {-30, 330},
                          {5000.5f, 320.5f}, {-725, 355},      {-1e-6f, 0}, {1e-6f, 1e-6f}};
    GameObject* g = E().CreateObject("Knob");
    for (const Case& c : cases) {
        // y gets the opposite sign, so each case also sends the negated angle through the wrap;
        // for y just the range from 0 up to but not including 360 is checked.
        g->localEulerAngles = {c.given, -c.given, c.given};
        Vec3 w = g->WrappedLocalEulerAngles();
        EXPECT_NEAR(w.z, c.read, 1e-3f) << c.given;
        EXPECT_NEAR(w.x, c.read, 1e-3f) << c.given;
        EXPECT_GE(w.y, 0.f);
        EXPECT_LT(w.y, 360.f);
        // Compared exactly: wrapping happens on reading and leaves the stored angle alone.
        EXPECT_EQ(g->localEulerAngles.z, c.given) << "stored as given";
    }
    // A knob turned in world space by thousands of degrees under a turned panel.
    GameObject* panel = E().CreateObject("Panel");
    panel->localEulerAngles.z = 20;
    g->SetParent(panel, false);
    // About 5420.18 degrees in the world, which is 15 turns and 20.18. Under a panel turned by 20
    // that leaves about 0.18 locally.
    g->SetWorldRotationZ((2.1f + 92.5f) * 57.29578f);
    EXPECT_NEAR(g->WrappedLocalEulerAngles().z, WrapDegrees360((2.1f + 92.5f) * 57.29578f - 20), 1e-2f);
}

// The screen ↔ world conversions, drawing and the pointer follow the main camera.
TEST_F(View, TheMainCameraIsTheCentreOfTheScreen) {
    // The untagged camera comes first, so picking the first one found would fail here: the tag has
    // to win over the order.
    LoadJson("S", R"({"objects": [
      {"name": "Other Camera", "rect": {"pos": [-500, 0, -100]}, "components": [{"type": "Camera"}]},
      {"name": "Main Camera", "tag": "MainCamera", "rect": {"pos": [100, 50, -100]}, "components": [{"type": "Camera"}]},
      {"name": "Canvas", "canvas": true, "children": [
        {"name": "Dot", "rect": {"pos": [100, 50], "size": [20, 20]}, "components": [{"type": "Image"}]}]}]})");
    Step();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->gameObject()->name, "Main Camera");
    const Vec2 centre = screen * 0.5f;
    EXPECT_EQ(E().ScreenToWorld(centre), (Vec2{100, 50}));
    // CanvasScale turns world units into screen pixels, so this point is 10 units right of the
    // camera, x = 110. A depth of 100 from the camera at z = -100 gives z = 0.
    Vec3 p = cam->ScreenToWorldPoint({centre.x + E().CanvasScale() * 10, centre.y, 100});
    EXPECT_NEAR(p.x, 110, 1e-3f);
    EXPECT_NEAR(p.y, 50, 1e-3f);
    EXPECT_NEAR(p.z, 0, 1e-3f) << "100 in front of the camera is the canvas plane";
    Vec3 back = cam->WorldToScreenPoint(p);
    EXPECT_NEAR(back.x, centre.x + E().CanvasScale() * 10, 1e-2f);
    EXPECT_NEAR(back.z, 100, 1e-3f);
    Graphic* hit = RaycastTop(E(), centre);
    EXPECT_TRUE(hit && hit->gameObject()->name == "Dot");
    // Without a tagged one the first camera is the main one; without any, the origin is.
    Find("Main Camera")->SetActive(false);
    // Switching a camera off is enough to take it out of the choice; it need not be destroyed.
    EXPECT_EQ(Camera::main()->gameObject()->name, "Other Camera");
    Find("Other Camera")->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(E().ScreenToWorld(centre), (Vec2{0, 0}));
}

}  // namespace
}  // namespace dul
