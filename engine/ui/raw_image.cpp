/*
 * Shows a run-time texture on the UI and reads its uvRect from JSON. DrawRect gives the area for
 * both drawing and touch, so the two agree. Draw fades the colour by the parent's alpha, turns
 * uvRect upside down for the draw list and adds the texture.
 */
#include "engine/ui/raw_image.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/gameobject.h"
#include "engine/core/registry.h"
#include "engine/render/drawlist.h"

namespace dul {

// A specialisation has to be declared before its first use, so this stays above the registration
// of uvRect.
template <>
struct FieldCodec<Rect> {
    static void Read(const json& j, Rect& m, LoadContext& ctx) {
        float f[4];
        // The numbers go through f first, so an array with a bad element leaves m as it was and
        // ends in the error below. The object form writes straight into m, one member at a time.
        if (j.is_array() && j.size() == 4 && detail::ReadFloat(j[0], f[0]) && detail::ReadFloat(j[1], f[1]) &&
            detail::ReadFloat(j[2], f[2]) && detail::ReadFloat(j[3], f[3])) {
            m = {f[0], f[1], f[2], f[3]};
        } else if (j.is_object() && j.contains("x") && j.contains("y") && j.contains("w") &&
                   j.contains("h")) {
            FieldCodec<float>::Read(j["x"], m.x, ctx);
            FieldCodec<float>::Read(j["y"], m.y, ctx);
            FieldCodec<float>::Read(j["w"], m.w, ctx);
            FieldCodec<float>::Read(j["h"], m.h, ctx);
        } else {
            ctx.Error("expected [x, y, w, h], got " + detail::Describe(j));
        }
    }
};

DUL_REGISTER(RawImage) {
    t.base("Graphic")
        .field("uvRect", &RawImage::uvRect)
        .state("texture", &RawImage::texture)
        .method("SetNativeSize", &RawImage::SetNativeSize);
}

void RawImage::SetNativeSize() {
    if (texture && gameObject())
        gameObject()->SetSizeWithCurrentAnchors({float(texture->width), float(texture->height)});
}

Rect RawImage::DrawRect() const {
    const GameObject* go = gameObject();
    Rect r = go->localRect();
    // As the corner is offset by the pivot share of the size, a 200 pixel wide texture with
    // pivot.x 0.5 runs from -100 to 100.
    if (r.w == 0 && r.h == 0 && texture) {
        Vec2 s{float(texture->width), float(texture->height)};
        r = {-go->pivot.x * s.x, -go->pivot.y * s.y, s.x, s.y};
    }
    return r;
}

void RawImage::Draw(DrawList& list, const Affine& world, float parentAlpha) {
    Rect r = DrawRect();
    if (r.w == 0 || r.h == 0) return;
    Color c = color;
    c.a *= parentAlpha;
    if (c.a <= 0) return;
    // The list's uv space runs from the top of the picture.
    Rect uv{uvRect.x, 1 - uvRect.y - uvRect.h, uvRect.w, uvRect.h};
    // The flip keeps the chosen part: a uvRect with y 0 and height 0.25, the bottom quarter,
    // becomes y 0.75 counted from the top.
    list.AddTexture(texture.get(), r, world, c, uv);
}

}  // namespace dul
