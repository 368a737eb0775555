/*
 * Keeps an object parked just past the screen edge on the side its scene position chose. WaitingX
 * measures the drawn pictures and computes the place, Park records it with the screen size it was
 * computed for, and Update moves a waiting object when that size changes.
 */
#include "game/shell/off_stage.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/registry.h"
#include "engine/ui/image.h"

namespace dulcino {
using namespace dul;

void OffStage::Awake() {
    // Must be read before Park, which picks the side and the nearest allowed place from it.
    designX_ = gameObject()->localPosition().x;
    Park();
    Vec3 p = gameObject()->localPosition();
    gameObject()->SetLocalPosition({parkedAt_, p.y, p.z});
}

// Half a unit of tolerance: parked at 500, an object at 499.6 is waiting and one at 499 is not.
bool OffStage::waiting() const { return std::fabs(gameObject()->localPosition().x - parkedAt_) < 0.5f; }

// Moves nothing; the caller sends the object there.
float OffStage::Park() {
    parkedAt_ = WaitingX();
    screen_ = Engine::Current().platform().ScreenSize();
    return parkedAt_;
}

void OffStage::Update() {
    // An object away from its place keeps the old screen_, so a resize during its slide is caught
    // up once it arrives.
    if (Engine::Current().platform().ScreenSize() == screen_ || !waiting()) return;
    Park();
    Vec3 p = gameObject()->localPosition();
    gameObject()->SetLocalPosition({parkedAt_, p.y, p.z});
}

float OffStage::WaitingX() const {
    GameObject* go = gameObject();
    Engine& e = Engine::Current();
    const bool right = designX_ >= 0;
    // How far the drawn pictures reach to either side of the object, in world units.
    const float x = go->position().x;
    // Starting from the object's own x makes one without pictures count as a point.
    float lo = x, hi = x;
    std::vector<Image*> images;
    go->GetComponentsInChildren<Image>(images, false);
    for (Image* img : images) {
        Rect r = img->PictureRect();
        Affine m = img->gameObject()->WorldMatrix();
        // All four corners are needed, since a rotated or mirrored picture can have its extreme at
        // any of them.
        for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x, r.y + r.h}, Vec2{r.x + r.w, r.y + r.h}}) {
            float wx = m.Apply(c).x;
            lo = std::min(lo, wx);
            hi = std::max(hi, wx);
        }
    }
    Vec2 screenLo = e.ScreenToWorld({0, 0});
    Vec2 screenHi = e.ScreenToWorld(e.platform().ScreenSize());
    // With the right edge at 400, margin 24 and pictures reaching 50 left of x, the object waits
    // at 474.
    float worldX = right ? screenHi.x + margin + (x - lo) : screenLo.x - margin - (hi - x);
    GameObject* parent = go->parent();
    float localX = parent ? parent->InverseTransformPoint({worldX, go->position().y}).x : worldX;
    return right ? std::max(localX, designX_) : std::min(localX, designX_);
}

float OffStage::ParkX(GameObject* go, float designX) {
    if (!go) return designX;
    OffStage* o = go->GetComponent<OffStage>();
    return o ? o->Park() : designX;
}

DUL_REGISTER(OffStage) {
    // Before the items on the same object take their start places.
    t.order(-50).field("margin", &OffStage::margin);
}

}  // namespace dulcino
