#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/renderer.h"

namespace dulsdl {

// The DrawList drawn with SDL_Renderer: quads through SDL_RenderGeometry (consecutive quads of one
// texture in one call), clips as clip rects, texts through SDL2_ttf. Frames are drawn into a
// target texture of the view's size, which a window shows letterboxed and which stays readable.
// SVG pictures are rasterised at the pixel size they are shown at and cached here, by file.
class SdlRenderer : public dul::Renderer {
public:
    // Takes ownership of `r`, and of `surface` for an offscreen renderer. `window`: the window the
    // renderer draws to (null offscreen).
    SdlRenderer(SDL_Renderer* r, SDL_Window* window, SDL_Surface* surface = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;

    void Render(const dul::DrawList& list, const dul::RenderView& view) override;
    dul::Vec2 FrameSize() const override { return {float(frameW_), float(frameH_)}; }
    bool ReadPixels(int x, int y, int w, int h, uint8_t* rgb) override;
    void Present() override;

    // Saves the last drawn frame as a PNG file; false (one log line) on failure.
    bool SavePng(const std::string& file);

    SDL_Renderer* sdl() const { return r_; }
    SDL_Texture* frameTexture() const { return frame_; }
    // The texture a picture is drawn with when shown at `pixelsPerUnit` (null: placeholder).
    SDL_Texture* PictureTexture(const dul::Sprite& s, float pixelsPerUnit);
    // Makes `frame` the draw target of the view's size, for drawing of one's own (benchmarks).
    void BeginFrame(const dul::RenderView& view);

    struct Stats {
        int quads = 0, texts = 0, geometryCalls = 0, copies = 0, rasterised = 0;
    };
    const Stats& lastFrameStats() const { return stats_; }
    // On the software renderer, upright quads are drawn as (scaled) copies, many times faster
    // than its triangles; off, everything goes through SDL_RenderGeometry.
    void SetSoftwareCopies(bool on) { softwareCopies_ = on; }

private:
    struct Picture {
        SDL_Texture* tex = nullptr;
        float q = 0;  // pixels per canvas unit it was rasterised at
        bool failed = false;
        bool bitmap = false;
        long long lastUsed = 0;
    };
    struct Uploaded {
        std::weak_ptr<dul::Texture> owner;
        SDL_Texture* tex = nullptr;
        int version = -1;
        long long lastUsed = 0;
    };
    struct TextImage {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        long long lastUsed = 0;
    };

    static std::string PictureKey(const dul::Sprite& s);
    // The pixels per unit to rasterise at, or 0 when the cached raster serves.
    float ScaleToRasterise(const dul::Sprite& s, float pixelsPerUnit, const Picture& p) const;
    float ShownScale(const dul::DrawCmd& c) const;
    void Prepare(const dul::DrawList& list);
    void Install(Picture& p, const dul::Sprite& s, float q, SDL_Surface* surf, const std::string& file,
                 std::string why);
    SDL_Texture* Resolve(const dul::DrawCmd& c, bool& placeholder);
    SDL_Texture* Upload(const dul::Texture& t);
    void DrawTextCmd(const dul::DrawText& t);
    TTF_Font* Font(int px, bool bold);
    void Emit(const SDL_Vertex (&quad)[4]);  // into the batch of batchTex_
    void Append(const SDL_Vertex (&quad)[4]);
    bool Copy(const SDL_Vertex (&quad)[4]);
    void Flush();
    void ApplyClip();
    void Purge();
    SDL_FPoint ToPixels(dul::Vec2 p) const { return {cx_ + p.x * k_, cy_ - p.y * k_}; }

    SDL_Renderer* r_;
    SDL_Window* window_;
    SDL_Surface* surface_;
    SDL_Texture* frame_ = nullptr;
    int frameW_ = 0, frameH_ = 0;
    float k_ = 1, cx_ = 0, cy_ = 0;
    long long frameNo_ = 0;
    Stats stats_;

    // batch of quads waiting for one geometry call
    SDL_Texture* batchTex_ = nullptr;
    std::vector<SDL_Vertex> verts_;
    std::vector<int> indices_;

    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;

    std::unordered_map<std::string, Picture> pictures_;  // by file
    std::unordered_set<SDL_Texture*> opaque_;            // pictures without transparent pixels
    std::unordered_map<uint64_t, Uploaded> uploaded_;    // by texture id
    std::unordered_map<std::string, TextImage> texts_;
    std::unordered_map<int, TTF_Font*> fonts_;  // by px * 2 + bold
    std::vector<uint8_t> fontData_[2];          // regular, bold
    bool fontTried_[2] = {false, false};
    bool ttf_ = false;
    bool software_ = false;
    bool softwareCopies_ = true;
};

}  // namespace dulsdl
