#pragma once
#include "engine/core/component.h"
#include "engine/physics/physics.h"

namespace dulcino {

// What makes an object a drop target that a small hand cannot miss: its trigger box covers its
// whole picture plus `margin` canvas units on every side, so a held item is taken wherever it
// visibly overlaps the target (the bowl, a mould, the oven). Set up at creation on the object's
// own BoxCollider2D (made if there is none); a target without a picture keeps its rect.
class DropTarget : public dul::Component {
public:
    float margin = 30;

    void Awake() override;
    // Sizes the box again (after the target's picture or size changed).
    void Fit();
    // The catch area in the target's local units, and its centre in the world.
    dul::Rect CatchRect() const;
    dul::Vec2 CatchCentre() const;

private:
    dul::Ref<dul::BoxCollider2D> box_;
};

}  // namespace dulcino
