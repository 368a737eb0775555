#pragma once
#include "engine/core/graphic.h"
#include "engine/ui/rect_offset.h"

namespace dul {

// A picture on the UI: its sprite drawn over its rect (over the sprite's native size when the
// rect is empty), tinted by `color`. Without a sprite it is a plain box of `color`.
class Image : public Graphic {
public:
    enum class FillMethod { Horizontal = 0, Vertical = 1 };

    bool preserveAspect = false;  // fit the picture inside the rect, placed by the pivot
    float fillAmount = 1;         // 0..1: the part shown, from the left (or from the bottom)
    FillMethod fillMethod = FillMethod::Horizontal;
    // Extra room around the rect that still takes a touch, so a small picture is a finger-sized
    // target; not drawn.
    RectOffset touchPadding;

    // Sizes the rect to the sprite's native size.
    void SetNativeSize();
    // Where the whole picture goes, in local units, before filling.
    Rect PictureRect() const;

    void Draw(DrawList& list, const Affine& world, float parentAlpha) override;
    Rect HitRect() const override;
};

}  // namespace dul
