/*
 * Registers Text's fields for scene data and turns each visible Text into one DrawText entry,
 * skipping any that is empty, has no size or is fully transparent.
 */
#include "engine/ui/text.h"

#include <algorithm>

#include "engine/core/gameobject.h"
#include "engine/core/registry.h"
#include "engine/render/drawlist.h"

namespace dul {

DUL_REGISTER(Text) {
    t.base("Graphic")
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("bold", &Text::bold)
        .field("alignment", &Text::alignment)
        .method("SetText", &Text::SetText);
}

void Text::Draw(DrawList& list, const Affine& world, float parentAlpha) {
    if (text.empty() || fontSize <= 0) return;
    Color c = color;
    c.a *= parentAlpha;
    if (c.a <= 0) return;
    DrawText d;
    d.text = text;
    d.fontSize = fontSize;
    d.bold = bold;
    // alignment is a plain int, so out-of-range values are pulled to the nearest code: 12 becomes
    // 8 (LowerRight).
    d.align = std::clamp(alignment, 0, 8);
    d.rect = gameObject()->localRect();
    d.world = world;
    d.color = c;
    list.AddText(std::move(d));
}

}  // namespace dul
