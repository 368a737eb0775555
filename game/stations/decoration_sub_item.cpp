#include "game/stations/decoration_sub_item.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"

namespace dulcino {
using namespace dul;

namespace {
// Through the main camera; a scene without one looks at the origin from 100 in front.
Vec2 ScreenOfWorld(Vec3 world) {
    if (Camera* cam = Camera::main()) return cam->WorldToScreenPoint(world).xy();
    return Engine::Current().WorldToScreen(world.xy());
}
Vec3 WorldOfScreen(Vec2 px, float depth) {
    if (Camera* cam = Camera::main()) return cam->ScreenToWorldPoint({px.x, px.y, depth});
    Vec2 w = Engine::Current().ScreenToWorld(px);
    return {w.x, w.y, depth - 100};
}
}  // namespace

void DecorationSubItem::OnPointerDown(PointerEventData& data) {
    Vec2 at = ScreenOfWorld(gameObject()->position());
    offset = {at.x - data.position.x, at.y - data.position.y};
}

void DecorationSubItem::OnBeginDrag(PointerEventData&) {
    didDrag = true;
    if (PanningTools* tools = panningTools.get()) tools->Hide();
}

void DecorationSubItem::OnDrag(PointerEventData& data) {
    // The grip point stays on the screen: a piece held by its edge and carried off it would be
    // out of sight.
    Vec2 screen = Engine::Current().platform().ScreenSize();
    Vec2 p{std::clamp(data.position.x + offset.x, 0.f, screen.x),
           std::clamp(data.position.y + offset.y, 0.f, kTopMargin * screen.y)};
    for (const Ref<GameObject>& panel : keepOutOf)
        if (const GameObject* g = panel.get(); g && g->activeInHierarchy()) p = OutOf(p, g);
    gameObject()->SetPosition(WorldOfScreen(p, kDepth));
}

Vec2 DecorationSubItem::OutOf(Vec2 p, const GameObject* panel) {
    const Image* img = panel->GetComponent<Image>();
    Rect r = img ? img->PictureRect() : panel->localRect();
    Vec2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
        Vec2 w = panel->TransformPoint(c);
        Vec2 s = ScreenOfWorld({w.x, w.y, panel->position().z});
        lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
        hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
    }
    // Edges count as inside: a grip point held on the screen's edge lies on a panel's edge there.
    if (p.x < lo.x || p.x > hi.x || p.y < lo.y || p.y > hi.y) return p;
    // The edge it is pinned to, from its anchor; a panel pinned to none is left alone.
    Vec2 a = (panel->anchorMin + panel->anchorMax) * 0.5f;
    float dx = a.x - 0.5f, dy = a.y - 0.5f;
    if (std::abs(dy) >= std::abs(dx) && dy != 0) p.y = dy < 0 ? hi.y : lo.y;
    else if (dx != 0) p.x = dx < 0 ? hi.x : lo.x;
    return p;
}

void DecorationSubItem::OnPointerUp(PointerEventData&) {
    if (!didDrag) {
        if (PanningTools* tools = panningTools.get()) {
            if (tools->selectedItem.get() == gameObject()) tools->Toggle();
            else tools->Select(gameObject());
        }
    }
    didDrag = false;
}

DUL_REGISTER(DecorationSubItem) {
    t.field("panningTools", &DecorationSubItem::panningTools).field("keepOutOf", &DecorationSubItem::keepOutOf);
}

}  // namespace dulcino
