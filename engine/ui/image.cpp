/*
 * Draws a sprite or a plain coloured box on the UI and works out the area that takes a touch. Draw
 * starts from PictureRect, which settles the native size and the aspect ratio, then cuts that rect
 * and its uv by the fill amount. HitRect goes by the padded base rect instead, so filling does not
 * shrink the touch area.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/registry.h"
#include "engine/render/drawlist.h"
#include "engine/render/texture.h"

namespace dul {

DUL_REGISTER(Graphic) { t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget); }

DUL_REGISTER(Image) {
    t.base("Graphic")
        .field<SpritePtr>("sprite", &Image::sprite)
        .field("preserveAspect", &Image::preserveAspect)
        .field("fillAmount", &Image::fillAmount)
        .field("fillMethod", &Image::fillMethod)
        .field("touchPadding", &Image::touchPadding)
        .method("SetNativeSize", &Image::SetNativeSize);
}

void Image::SetNativeSize() {
    if (sprite && gameObject()) gameObject()->SetSizeWithCurrentAnchors(sprite->size);
}

Rect Image::HitRect() const {
    Rect r = Graphic::HitRect();
    const RectOffset& p = touchPadding;
    // The corner moves out by left and bottom, and the size grows by both sides: x -50 and width
    // 100 with left 10 and right 20 become x -60 and width 130.
    return {r.x - p.left, r.y - p.bottom, r.w + p.horizontal(), r.h + p.vertical()};
}

Rect Image::PictureRect() const {
    const GameObject* go = gameObject();
    Rect r = go->localRect();
    if (!sprite) return r;
    Vec2 s = sprite->size;
    // Both sides must be zero for the native size; a rect with one zero side stays empty and Draw
    // skips it. The offset keeps the pivot at the local origin.
    if (r.w == 0 && r.h == 0) return {-go->pivot.x * s.x, -go->pivot.y * s.y, s.x, s.y};
    if (preserveAspect && s.x > 0 && s.y > 0 && r.w > 0 && r.h > 0) {
        float spriteRatio = s.x / s.y, rectRatio = r.w / r.h;
        // A 200x100 sprite in a 100x100 rect has ratio 2 against 1, so the width stays and the
        // height becomes 50; with pivot.y 0.5 the picture moves up by 25.
        if (spriteRatio > rectRatio) {
            float h = r.w / spriteRatio;
            r.y += (r.h - h) * go->pivot.y;
            r.h = h;
        } else {
            float w = r.h * spriteRatio;
            r.x += (r.w - w) * go->pivot.x;
            r.w = w;
        }
    }
    return r;
}

void Image::Draw(DrawList& list, const Affine& world, float parentAlpha) {
    Rect r = PictureRect();
    if (r.w == 0 || r.h == 0) return;
    Color c = color;
    c.a *= parentAlpha;
    if (c.a <= 0) return;
    Rect uv{0, 0, 1, 1};
    float f = std::clamp(fillAmount, 0.f, 1.f);
    if (f < 1) {
        if (f <= 0) return;
        if (fillMethod == FillMethod::Vertical) {
            // r.y stays, so the bottom part remains. At f = 0.25 the uv starts at 0.75, which is
            // the lowest quarter when counted from the top; the picture is cut, not squashed.
            r.h *= f;
            uv = {0, 1 - f, 1, f};  // picture space runs from the top
        } else {
            r.w *= f;
            uv = {0, 0, f, 1};
        }
    }
    if (Texture* t = TextureOf(sprite.get()))
        list.AddTexture(t, r, world, c, uv);
    else
        list.AddSprite(sprite.get(), r, world, c, uv);
}

}  // namespace dul
