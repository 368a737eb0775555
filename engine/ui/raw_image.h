#pragma once
#include "engine/core/graphic.h"
#include "engine/render/texture.h"

namespace dul {

// A run-time texture (a captured screen, a downloaded picture) on the UI, over its rect (over the
// texture's pixel size when the rect is empty), tinted by `color`.
class RawImage : public Graphic {
public:
    TexturePtr texture;
    Rect uvRect{0, 0, 1, 1};  // the part of the texture shown, 0..1 from its bottom left

    void SetNativeSize();
    void Draw(DrawList& list, const Affine& world, float parentAlpha) override;
    Rect HitRect() const override { return DrawRect(); }

private:
    Rect DrawRect() const;
};

}  // namespace dul
