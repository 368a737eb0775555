#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace dul {

class DrawList;

// Anything drawn: images, texts, sprites, particles. Draw order is hierarchy order.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;  // takes pointer input when true

    virtual void SetSprite(SpritePtr s) { sprite = std::move(s); }
    SpritePtr sprite;

    float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Adds this graphic's quads; `world` maps its local space to canvas units.
    virtual void Draw(DrawList& /*list*/, const Affine& /*world*/, float /*parentAlpha*/) {}
    // Where a touch takes it, in local units: its rect, or its sprite's native size when the rect
    // is empty.
    virtual Rect HitRect() const;
    // Whether a screen point, already mapped to this object's local space, hits it.
    virtual bool Raycast(Vec2 local) const { return HitRect().Contains(local); }
};

}  // namespace dul
