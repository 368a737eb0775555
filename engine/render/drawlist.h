#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/resources.h"

namespace dul {

struct Texture;

// What a frame draws, in canvas units, in draw order. The engine fills it from the hierarchy;
// a renderer (SDL on the desktop, offscreen in tests) turns it into pixels.
struct DrawVertex {
    Vec2 pos;  // canvas units, y up, origin at the screen centre
    Vec2 uv;   // 0..1, v down (picture space)
    Color color;
};

struct DrawText {
    std::string text;
    float fontSize = 32;  // canvas units
    bool bold = false;
    int align = 4;        // 0..8: row-major, 0 = top left, 4 = centre, 8 = bottom right
    Rect rect;            // local space of the text object
    Affine world;
    Color color;
};

struct DrawCmd {
    enum class Kind { Quad, Text, PushClip, PopClip } kind = Kind::Quad;
    const Sprite* sprite = nullptr;  // null: plain colour (unless `texture` is set)
    const Texture* texture = nullptr;  // a run-time picture; wins over `sprite`
    DrawVertex v[4];                 // quad corners: bottom left, bottom right, top right, top left
    int text = -1;                   // index into DrawList::texts
    Rect clip;                       // canvas units, for PushClip
};

class DrawList {
public:
    void Clear() {
        cmds.clear();
        texts.clear();
    }
    // A sprite quad: `local` rect mapped through `world`, the whole picture (or a uv sub-rect).
    void AddSprite(const Sprite* s, const Rect& local, const Affine& world, Color c, Rect uv = {0, 0, 1, 1}) {
        DrawCmd d;
        d.sprite = s;
        Vec2 p[4] = {{local.x, local.y}, {local.x + local.w, local.y}, {local.x + local.w, local.y + local.h},
                     {local.x, local.y + local.h}};
        Vec2 t[4] = {{uv.x, uv.y + uv.h}, {uv.x + uv.w, uv.y + uv.h}, {uv.x + uv.w, uv.y}, {uv.x, uv.y}};
        for (int i = 0; i < 4; ++i) d.v[i] = {world.Apply(p[i]), t[i], c};
        cmds.push_back(d);
    }
    // A quad showing a run-time texture (or a uv sub-rect of it).
    void AddTexture(const Texture* t, const Rect& local, const Affine& world, Color c, Rect uv = {0, 0, 1, 1}) {
        AddSprite(nullptr, local, world, c, uv);
        cmds.back().texture = t;
    }
    void AddText(DrawText t) {
        DrawCmd d;
        d.kind = DrawCmd::Kind::Text;
        d.text = int(texts.size());
        texts.push_back(std::move(t));
        cmds.push_back(d);
    }
    void PushClip(Rect canvasRect) {
        DrawCmd d;
        d.kind = DrawCmd::Kind::PushClip;
        d.clip = canvasRect;
        cmds.push_back(d);
    }
    void PopClip() {
        DrawCmd d;
        d.kind = DrawCmd::Kind::PopClip;
        cmds.push_back(d);
    }

    std::vector<DrawCmd> cmds;
    std::vector<DrawText> texts;
};

}  // namespace dul
