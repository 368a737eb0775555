#include "game/stations/decoration_sub_item.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/registry.h"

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
    float top = kTopMargin * Engine::Current().platform().ScreenSize().y;
    Vec2 p{data.position.x + offset.x, std::min(data.position.y + offset.y, top)};
    gameObject()->SetPosition(WorldOfScreen(p, kDepth));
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

DUL_REGISTER(DecorationSubItem) { t.field("panningTools", &DecorationSubItem::panningTools); }

}  // namespace dulcino
