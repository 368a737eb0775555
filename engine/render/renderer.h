#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/drawlist.h"
#include "engine/render/scene_pictures.h"
#include "engine/render/texture.h"

namespace dul {

// How canvas units land on pixels: `centre` (the main camera's world point) sits at the frame's
// centre, `scale` pixels per canvas unit, y up (Engine::CanvasScale / WorldToScreen).
struct RenderView {
    Vec2 screen{640, 960};  // frame size in pixels
    float scale = 1;
    Vec2 centre{0, 0};
};

// Turns a frame's DrawList into pixels. The SDL backend draws into a window or offscreen; both
// keep the last drawn frame readable until the next Render.
class Renderer {
public:
    virtual ~Renderer() = default;

    // Clears the frame to black and draws the list in order.
    virtual void Render(const DrawList& list, const RenderView& view) = 0;
    // Pixel size of the last drawn frame.
    virtual Vec2 FrameSize() const = 0;
    // Copies the w × h pixels at (x, y) — counted from the frame's bottom left — of the last drawn
    // frame as RGB, rows from the top, into `rgb` (w × h × 3 bytes). False if the rect is not inside
    // the frame or the frame cannot be read.
    virtual bool ReadPixels(int x, int y, int w, int h, uint8_t* rgb) = 0;
    // A run-time texture from RGB pixels (rows from the top), ready to draw.
    virtual TexturePtr CreateTexture(int w, int h, const uint8_t* rgb) {
        auto t = Texture::Create(w, h);
        if (rgb) t->pixels.assign(rgb, rgb + t->pixels.size());
        return t;
    }
    // Shows the last drawn frame (windows only).
    virtual void Present() {}

    // Makes the pictures of `scene` ready in the background, to be drawn at `view`; `current`:
    // the scene on screen now, whose first frame is about to wait for them.
    virtual void Prepare(const std::string& /*scene*/, const std::vector<ScenePicture>& /*pictures*/,
                         const RenderView& /*view*/, bool /*current*/) {}
    // `scene` may open at any moment, with no lead time (from a button): its pictures are held
    // so that they are made again at once, not as textures, while another scene is on screen.
    virtual void Standby(const std::string& /*scene*/) {}
    // A new scene is on screen: what neither it, nor a scene prepared since the last change, nor
    // one of `comingNext` (about to be prepared) needs may go.
    virtual void SceneChanged(const std::string& /*scene*/, const std::vector<std::string>& /*comingNext*/) {}
    // Bytes of picture memory held: textures of pictures, texts, atlases and run-time textures
    // (not the frame an offscreen renderer draws into).
    virtual size_t TextureBytes() const { return 0; }
};

}  // namespace dul
