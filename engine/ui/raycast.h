#pragma once
#include "engine/core/engine.h"
#include "engine/core/graphic.h"

namespace dul {

// The graphic the pointer hits at a screen point (pixels from the bottom left): the last drawn
// enabled graphic on an active object with raycastTarget whose shape holds the point, skipping
// subtrees whose canvas group does not block raycasts and points clipped away by a RectMask2D.
// Null when nothing is there.
Graphic* RaycastTop(Engine& e, Vec2 screenPx);

}  // namespace dul
