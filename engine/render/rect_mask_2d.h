#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace dul {

class GameObject;

// Clips everything drawn below this object (its children) to its rect, and stops the pointer
// from reaching them outside it. A rotated rect clips to its upright bounds.
class RectMask2D : public Component {
public:
    // The clip rect in canvas units for an object whose world matrix is `world`.
    static Rect CanvasRect(const GameObject* go, const Affine& world);
};

}  // namespace dul
