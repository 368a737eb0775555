/*
 * Sizes the object's trigger box to a catch area: the Image's picture rect, or the object's own
 * rect without one, grown by `margin`.
 */
#include "game/interaction/drop_target.h"

#include "engine/core/registry.h"
#include "engine/ui/image.h"

namespace dulcino {
using namespace dul;

void DropTarget::Awake() { Fit(); }

Rect DropTarget::CatchRect() const {
    const GameObject* go = gameObject();
    Rect r = go->localRect();
    if (auto* img = go->GetComponent<Image>()) r = img->PictureRect();
    // Margin 30 turns a 100 by 80 picture at (-50, -40) into {-80, -70, 160, 140}, still centred
    // on the same point.
    return {r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
}

Vec2 DropTarget::CatchCentre() const {
    Rect r = CatchRect();
    return gameObject()->TransformPoint({r.x + r.w / 2, r.y + r.h / 2});
}

void DropTarget::Fit() {
    GameObject* go = gameObject();
    if (!box_) box_ = go->GetComponent<BoxCollider2D>();
    if (!box_) box_ = go->AddComponent<BoxCollider2D>();
    Rect r = CatchRect();
    box_->isTrigger = true;
    box_->size = {r.w, r.h};
    box_->offset = {r.x + r.w / 2, r.y + r.h / 2};
}

DUL_REGISTER(DropTarget) { t.field("margin", &DropTarget::margin).method("Fit", &DropTarget::Fit); }

}  // namespace dulcino
