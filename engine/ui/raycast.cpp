/*
 * Finds the topmost graphic under a screen point by walking the draw order with a visitor that
 * tracks the clips.
 */
#include "engine/ui/raycast.h"

#include <vector>

#include "engine/render/draw_order.h"

namespace dul {
namespace {
struct Picker : DrawVisitor {
    Vec2 world;
    Graphic* top = nullptr;
    // The first entry stands for no clip, so back() is valid before any push.
    std::vector<bool> inside{true};  // whether the point survives the clips so far

    void OnGraphic(Graphic& g, const Affine& m, float, bool blocks) override {
        if (!blocks || !g.raycastTarget || !inside.back()) return;
        // Later graphics are drawn over earlier ones, so the last hit wins.
        if (g.Raycast(m.Inverse().Apply(world))) top = &g;
    }
    // Combined with the outer result: a point outside one clip stays outside all clips nested in
    // it.
    void OnPushClip(const Rect& r) override { inside.push_back(inside.back() && r.Contains(world)); }
    void OnPopClip() override { inside.pop_back(); }
};
}  // namespace

Graphic* RaycastTop(Engine& e, Vec2 screenPx) {
    Picker p;
    p.world = e.ScreenToWorld(screenPx);
    WalkDrawOrder(e, p);
    return p.top;
}

}  // namespace dul
