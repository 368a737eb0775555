#pragma once
#include "engine/core/engine.h"
#include "engine/core/graphic.h"

namespace dul {

// Visits what a frame draws, in draw order: roots, then children depth-first, sibling order, with
// the subtrees under a DrawLayer lifted after everything of a lower order; inactive objects and
// objects to be destroyed this frame (with their subtrees), surviving top-level objects outside a
// canvas (Engine::DontDestroyOnLoad) and disabled graphics are skipped. Clips come from
// RectMask2D, alpha and raycast blocking from CanvasGroup. Drawing and raycasts share this walk,
// so the pointer hits what the player sees on top.
class DrawVisitor {
public:
    virtual ~DrawVisitor() = default;
    // `alpha`: the product of the canvas groups above; `blocksRaycasts`: no group above lets the
    // pointer through.
    virtual void OnGraphic(Graphic& g, const Affine& world, float alpha, bool blocksRaycasts) = 0;
    virtual void OnPushClip(const Rect& /*canvasRect*/) {}
    virtual void OnPopClip() {}
};

// UnderOverlays: the roots drawn before the engine's overlays; AboveOverlays: the roots marked to
// stand above them; All: both, in that order (what a touch sees).
enum class RootSet { UnderOverlays, AboveOverlays, All };
void WalkDrawOrder(const Engine& e, DrawVisitor& v, RootSet set = RootSet::All);

// Clips a rect to another; an empty result has zero width or height.
Rect IntersectRects(const Rect& a, const Rect& b);

}  // namespace dul
