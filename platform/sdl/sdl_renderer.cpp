#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL_image.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/codec.h"
#include "platform/sdl/svg_raster.h"

namespace dulsdl {
using namespace dul;
namespace {

// Pictures are rasterised at a pixels-per-unit rounded up to this step, so a slowly growing item
// or a window being dragged larger does not rasterise again every frame.
constexpr float kScaleStep = 0.125f;
constexpr int kMaxPictureSide = 4096;
constexpr float kLargePicturePixels = 1024 * 1024;
// Caches drop what no frame has drawn for this long.
constexpr long long kUnusedFrames = 300;
// Largest quad side handed to the software renderer in one piece, pixels.
constexpr float kSoftwareCell = 256;

SDL_Color ToSdl(const Color& c) {
    auto b = [](float v) { return Uint8(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

float Length(Vec2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

bool ReadAll(const std::string& file, std::vector<uint8_t>& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

bool AnyOpaque(SDL_Surface* s) {
    if (!s->format->Amask || s->format->BytesPerPixel != 4) return true;
    SDL_LockSurface(s);
    bool any = false;
    for (int y = 0; y < s->h && !any; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] & s->format->Amask) {
                any = true;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return any;
}

bool AllOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (s->format->BytesPerPixel != 4) return false;
    SDL_LockSurface(s);
    bool all = true;
    for (int y = 0; y < s->h && all; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & s->format->Amask) != s->format->Amask) {
                all = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return all;
}

SDL_Texture* MakeTexture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (t) {
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    }
    return t;
}
}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Window* window, SDL_Surface* surface)
    : r_(r), window_(window), surface_(surface) {
    ttf_ = TTF_Init() == 0;
    if (!ttf_) LogError(Format("text drawing is off: SDL_ttf failed to start (%s)", TTF_GetError()));
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    verts_.reserve(4096);
    indices_.reserve(6144);
}

SdlRenderer::~SdlRenderer() {
    for (auto& [k, p] : pictures_)
        if (p.tex) SDL_DestroyTexture(p.tex);
    for (auto& [k, u] : uploaded_)
        if (u.tex) SDL_DestroyTexture(u.tex);
    for (auto& [k, t] : texts_)
        if (t.tex) SDL_DestroyTexture(t.tex);
    for (auto& [k, f] : fonts_) TTF_CloseFont(f);
    if (frame_) SDL_DestroyTexture(frame_);
    SDL_DestroyRenderer(r_);
    if (surface_) SDL_FreeSurface(surface_);
    if (ttf_) TTF_Quit();
}

void SdlRenderer::BeginFrame(const RenderView& view) {
    int w = std::max(1, int(std::lround(view.screen.x))), h = std::max(1, int(std::lround(view.screen.y)));
    if (!frame_ || w != frameW_ || h != frameH_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame_)
            LogOnce(LogLevel::Error, "render:frame",
                    Format("cannot make a %dx%d frame: %s", w, h, SDL_GetError()));
        frameW_ = w;
        frameH_ = h;
    }
    SDL_SetRenderTarget(r_, frame_);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    k_ = view.scale;
    cx_ = view.screen.x * 0.5f - view.centre.x * k_;
    cy_ = view.screen.y * 0.5f + view.centre.y * k_;
}

void SdlRenderer::Render(const DrawList& list, const RenderView& view) {
    ++frameNo_;
    stats_ = {};
    BeginFrame(view);
    Prepare(list);
    clips_.clear();
    clipEmpty_ = false;
    batchTex_ = nullptr;
    verts_.clear();
    indices_.clear();
    for (const DrawCmd& c : list.cmds) {
        switch (c.kind) {
            case DrawCmd::Kind::Quad: {
                if (clipEmpty_) break;
                bool placeholder = false;
                SDL_Texture* tex = Resolve(c, placeholder);
                if (tex != batchTex_) Flush();
                batchTex_ = tex;
                ++stats_.quads;
                SDL_Vertex q[4];
                for (int i = 0; i < 4; ++i) {
                    const DrawVertex& v = c.v[i];
                    q[i].position = ToPixels(v.pos);
                    q[i].color = ToSdl(v.color);
                    if (placeholder) q[i].color = {255, 0, 255, q[i].color.a};
                    q[i].tex_coord = {v.uv.x, v.uv.y};
                }
                Emit(q);
                break;
            }
            case DrawCmd::Kind::Text:
                Flush();
                if (!clipEmpty_ && c.text >= 0 && c.text < int(list.texts.size()))
                    DrawTextCmd(list.texts[c.text]);
                break;
            case DrawCmd::Kind::PushClip: {
                Flush();
                SDL_FPoint a = ToPixels({c.clip.x, c.clip.y + c.clip.h}),
                           b = ToPixels({c.clip.x + c.clip.w, c.clip.y});
                int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y)), x1 = int(std::lround(b.x)),
                    y1 = int(std::lround(b.y));
                SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
                if (!clips_.empty()) {
                    SDL_Rect out;
                    if (!SDL_IntersectRect(&clips_.back(), &r, &out)) out = {r.x, r.y, 0, 0};
                    r = out;
                }
                clips_.push_back(r);
                ApplyClip();
                break;
            }
            case DrawCmd::Kind::PopClip:
                Flush();
                if (!clips_.empty()) clips_.pop_back();
                ApplyClip();
                break;
        }
    }
    Flush();
    SDL_RenderSetClipRect(r_, nullptr);
    if (frameNo_ % 60 == 0) Purge();
}

void SdlRenderer::ApplyClip() {
    if (clips_.empty()) {
        clipEmpty_ = false;
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    const SDL_Rect& r = clips_.back();
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    if (!clipEmpty_) SDL_RenderSetClipRect(r_, &r);
}

void SdlRenderer::Emit(const SDL_Vertex (&q)[4]) {
    if (!software_) {
        Append(q);
        return;
    }
    if (softwareCopies_ && Copy(q)) return;
    // SDL's software renderer maps pictures wrongly on large triangles (and can read past the
    // picture's pixels): hand it the quad in cells of at most kSoftwareCell pixels a side.
    auto len = [](SDL_FPoint a, SDL_FPoint b) { return std::hypot(b.x - a.x, b.y - a.y); };
    int nu = std::max(1, int(std::ceil(len(q[0].position, q[1].position) / kSoftwareCell)));
    int nv = std::max(1, int(std::ceil(len(q[0].position, q[3].position) / kSoftwareCell)));
    if (nu == 1 && nv == 1) {
        Append(q);
        return;
    }
    float x0 = 0, y0 = 0, x1 = float(frameW_), y1 = float(frameH_);
    if (!clips_.empty()) {
        const SDL_Rect& c = clips_.back();
        x0 = std::max(x0, float(c.x));
        y0 = std::max(y0, float(c.y));
        x1 = std::min(x1, float(c.x + c.w));
        y1 = std::min(y1, float(c.y + c.h));
    }
    // Bilinear placement within the quad: exact for the parallelograms the draw list makes.
    auto at = [&](float s, float t) {
        auto mix = [&](float a, float b, float c, float d) {
            return (a * (1 - s) + b * s) * (1 - t) + (d * (1 - s) + c * s) * t;
        };
        auto mix8 = [&](Uint8 a, Uint8 b, Uint8 c, Uint8 d) { return Uint8(std::lround(mix(a, b, c, d))); };
        SDL_Vertex v;
        v.position = {mix(q[0].position.x, q[1].position.x, q[2].position.x, q[3].position.x),
                      mix(q[0].position.y, q[1].position.y, q[2].position.y, q[3].position.y)};
        v.tex_coord = {mix(q[0].tex_coord.x, q[1].tex_coord.x, q[2].tex_coord.x, q[3].tex_coord.x),
                       mix(q[0].tex_coord.y, q[1].tex_coord.y, q[2].tex_coord.y, q[3].tex_coord.y)};
        v.color = {mix8(q[0].color.r, q[1].color.r, q[2].color.r, q[3].color.r),
                   mix8(q[0].color.g, q[1].color.g, q[2].color.g, q[3].color.g),
                   mix8(q[0].color.b, q[1].color.b, q[2].color.b, q[3].color.b),
                   mix8(q[0].color.a, q[1].color.a, q[2].color.a, q[3].color.a)};
        return v;
    };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            float s0 = float(i) / nu, s1 = float(i + 1) / nu, t0 = float(j) / nv, t1 = float(j + 1) / nv;
            SDL_Vertex c[4] = {at(s0, t0), at(s1, t0), at(s1, t1), at(s0, t1)};
            float bx0 = c[0].position.x, bx1 = bx0, by0 = c[0].position.y, by1 = by0;
            for (auto& v : c) {
                bx0 = std::min(bx0, v.position.x);
                bx1 = std::max(bx1, v.position.x);
                by0 = std::min(by0, v.position.y);
                by1 = std::max(by1, v.position.y);
            }
            if (bx1 < x0 || bx0 > x1 || by1 < y0 || by0 > y1) continue;  // nothing of it shows
            Append(c);
        }
}

bool SdlRenderer::Copy(const SDL_Vertex (&q)[4]) {
    // Only an upright quad of one colour whose picture runs along the screen's axes.
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    const SDL_FPoint &p0 = q[0].position, &p1 = q[1].position, &p2 = q[2].position, &p3 = q[3].position;
    if (!same(p0.y, p1.y) || !same(p3.y, p2.y) || !same(p0.x, p3.x) || !same(p1.x, p2.x)) return false;
    if (!same(q[0].tex_coord.x, q[3].tex_coord.x) || !same(q[0].tex_coord.y, q[1].tex_coord.y)) return false;
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&q[i].color, &q[0].color, sizeof(SDL_Color)) != 0) return false;
    Flush();
    SDL_Color c = q[0].color;
    SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p3.y), std::fabs(p1.x - p0.x), std::fabs(p3.y - p0.y)};
    if (dst.w <= 0 || dst.h <= 0) return true;
    ++stats_.copies;
    if (!batchTex_) {
        SDL_SetRenderDrawBlendMode(r_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(r_, &dst);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        return true;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(batchTex_, nullptr, nullptr, &tw, &th);
    float u0 = std::min(q[0].tex_coord.x, q[1].tex_coord.x),
          u1 = std::max(q[0].tex_coord.x, q[1].tex_coord.x);
    float v0 = std::min(q[0].tex_coord.y, q[3].tex_coord.y),
          v1 = std::max(q[0].tex_coord.y, q[3].tex_coord.y);
    int sx0 = int(std::lround(u0 * tw)), sx1 = int(std::lround(u1 * tw)), sy0 = int(std::lround(v0 * th)),
        sy1 = int(std::lround(v1 * th));
    SDL_Rect src{sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)};
    // The picture's left (u0) on the screen's left and its top (v0) on the screen's top, or flipped.
    int flip = SDL_FLIP_NONE;
    if ((p1.x < p0.x) != (q[1].tex_coord.x < q[0].tex_coord.x)) flip |= SDL_FLIP_HORIZONTAL;
    if ((p3.y > p0.y) != (q[3].tex_coord.y > q[0].tex_coord.y)) flip |= SDL_FLIP_VERTICAL;
    SDL_SetTextureColorMod(batchTex_, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(batchTex_, c.a);
    SDL_SetTextureBlendMode(
        batchTex_, c.a == 255 && opaque_.count(batchTex_) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(r_, batchTex_, &src, &dst);
    else
        SDL_RenderCopyExF(r_, batchTex_, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    SDL_SetTextureColorMod(batchTex_, 255, 255, 255);
    SDL_SetTextureAlphaMod(batchTex_, 255);
    return true;
}

void SdlRenderer::Append(const SDL_Vertex (&q)[4]) {
    int base = int(verts_.size());
    for (int i = 0; i < 4; ++i) verts_.push_back(q[i]);
    // SDL's software renderer loses a quarter turn of the picture on an upright quad; a hair's
    // breadth of skew keeps it on its general path.
    if (software_) {
        SDL_FPoint p0 = q[0].position, p1 = q[1].position;
        if (std::fabs(p1.x - p0.x) < 0.01f && std::fabs(p1.y - p0.y) >= 0.01f)
            verts_[base + 2].position.x += 0.01f;
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void SdlRenderer::Flush() {
    if (!verts_.empty()) {
        // Opaque pictures drawn at full alpha need no blending, which the software renderer
        // does slowly.
        if (batchTex_) {
            bool solid = opaque_.count(batchTex_) > 0;
            for (size_t i = 0; solid && i < verts_.size(); ++i) solid = verts_[i].color.a == 255;
            SDL_SetTextureBlendMode(batchTex_, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        SDL_RenderGeometry(r_, batchTex_, verts_.data(), int(verts_.size()), indices_.data(),
                           int(indices_.size()));
        ++stats_.geometryCalls;
    }
    verts_.clear();
    indices_.clear();
}

SDL_Texture* SdlRenderer::Resolve(const DrawCmd& c, bool& placeholder) {
    if (c.texture) {
        SDL_Texture* t = Upload(*c.texture);
        placeholder = !t;
        return t;
    }
    if (!c.sprite) return nullptr;
    const Sprite& s = *c.sprite;
    if (s.missing) {  // already reported when it was loaded
        placeholder = true;
        return nullptr;
    }
    SDL_Texture* t = PictureTexture(s, ShownScale(c));
    placeholder = !t;
    return t;
}

std::string SdlRenderer::PictureKey(const Sprite& s) {
    return Resources::AssetRoot() + "/Resources/" + s.path;
}

float SdlRenderer::ScaleToRasterise(const Sprite& s, float pixelsPerUnit, const Picture& p) const {
    if (p.failed || (p.bitmap && p.tex)) return 0;
    float side = std::max(s.size.x, s.size.y);
    float cap = side > 0 ? kMaxPictureSide / side : pixelsPerUnit;
    // Large pictures (backgrounds) are costly to rasterise and seldom change size: exactly as
    // shown. Others: rounded up to a step, plus a step of headroom, so growing a little does
    // not rasterise again.
    bool large = s.size.x * s.size.y * pixelsPerUnit * pixelsPerUnit > kLargePicturePixels;
    float need = large ? pixelsPerUnit : std::ceil(pixelsPerUnit / kScaleStep) * kScaleStep;
    need = std::min(need, cap);
    // Reuse a raster that is at least as sharp and not wastefully larger.
    if (p.tex && need <= p.q * 1.001f && need * 2 > p.q) return 0;
    return large ? need : std::min(need + kScaleStep, cap);
}

SDL_Texture* SdlRenderer::PictureTexture(const Sprite& s, float pixelsPerUnit) {
    std::string key = PictureKey(s);
    Picture& p = pictures_[key];
    p.lastUsed = frameNo_;
    float q = ScaleToRasterise(s, pixelsPerUnit, p);
    if (q <= 0) return p.tex;
    std::error_code ec;
    if (std::filesystem::exists(key + ".svg", ec)) {
        std::vector<SvgRequest> one{{key + ".svg", s.size, q, nullptr, ""}};
        if (s.size.x > 0 && s.size.y > 0)
            RasteriseSvgs(one);
        else
            one[0].error = "it has no size";
        Install(p, s, q, one[0].result, one[0].file, one[0].error);
    } else if (std::filesystem::exists(key + ".png", ec)) {
        p.bitmap = true;
        SDL_Surface* surf = IMG_Load((key + ".png").c_str());
        Install(p, s, q, surf, key + ".png", surf ? "" : IMG_GetError());
    } else {
        Install(p, s, q, nullptr, key + ".svg", "no such file");
    }
    return p.tex;
}

void SdlRenderer::Install(Picture& p, const Sprite& s, float q, SDL_Surface* surf, const std::string& file,
                          std::string why) {
    // A picture that parses to nothing comes back empty or wholly transparent.
    if (surf && (surf->w <= 0 || surf->h <= 0 || !AnyOpaque(surf))) {
        SDL_FreeSurface(surf);
        surf = nullptr;
        why = "it holds no picture";
    }
    SDL_Texture* t = surf ? MakeTexture(r_, surf) : nullptr;
    if (surf && !t) why = SDL_GetError();
    if (!t) {
        if (surf) SDL_FreeSurface(surf);
        LogOnce(LogLevel::Warning, "sprite:" + s.path,
                Format("cannot draw picture %s (%s): %s; drawn as a placeholder", s.path.c_str(),
                       file.c_str(), why.c_str()));
        p.failed = true;
        return;
    }
    if (p.bitmap && (s.size.x <= 0 || s.size.y <= 0))
        const_cast<Sprite&>(s).size = {float(surf->w), float(surf->h)};  // a bitmap's native size is its own
    if (AllOpaque(surf)) opaque_.insert(t);
    SDL_FreeSurface(surf);
    if (p.tex) {
        opaque_.erase(p.tex);
        SDL_DestroyTexture(p.tex);
    }
    p.tex = t;
    p.q = q;
    ++stats_.rasterised;
}

float SdlRenderer::ShownScale(const DrawCmd& c) const {
    // On-screen length of the quad per unit of the picture's native size, at least the canvas's.
    const Sprite& s = *c.sprite;
    float zoom = 1;
    float du = std::fabs(c.v[1].uv.x - c.v[0].uv.x), dv = std::fabs(c.v[3].uv.y - c.v[0].uv.y);
    if (s.size.x > 0 && s.size.y > 0 && du > 0 && dv > 0)
        zoom = std::max(Length(c.v[1].pos - c.v[0].pos) / du / s.size.x,
                        Length(c.v[3].pos - c.v[0].pos) / dv / s.size.y);
    return k_ * std::max(1.f, zoom);
}

void SdlRenderer::Prepare(const DrawList& list) {
    // The SVGs this frame shows that need rasterising, all at once, so they share the threads.
    std::unordered_map<std::string, size_t> index;
    std::vector<SvgRequest> reqs;
    std::vector<const Sprite*> sprites;
    std::error_code ec;
    for (const DrawCmd& c : list.cmds) {
        if (c.kind != DrawCmd::Kind::Quad || c.texture || !c.sprite || c.sprite->missing) continue;
        const Sprite& s = *c.sprite;
        if (s.size.x <= 0 || s.size.y <= 0) continue;  // bitmaps and faulty pictures: at draw time
        std::string key = PictureKey(s);
        auto it = pictures_.find(key);
        float q = ScaleToRasterise(s, ShownScale(c), it == pictures_.end() ? Picture{} : it->second);
        if (q <= 0) continue;
        if (auto at = index.find(key); at != index.end()) {
            reqs[at->second].scale = std::max(reqs[at->second].scale, q);
            continue;
        }
        if (!std::filesystem::exists(key + ".svg", ec)) continue;
        index[key] = reqs.size();
        reqs.push_back({key + ".svg", s.size, q, nullptr, ""});
        sprites.push_back(&s);
    }
    if (reqs.empty()) return;
    RasteriseSvgs(reqs);
    for (size_t i = 0; i < reqs.size(); ++i) {
        Picture& p = pictures_[PictureKey(*sprites[i])];
        p.lastUsed = frameNo_;
        Install(p, *sprites[i], reqs[i].scale, reqs[i].result, reqs[i].file, reqs[i].error);
    }
}

SDL_Texture* SdlRenderer::Upload(const Texture& t) {
    if (t.width <= 0 || t.height <= 0 || t.pixels.size() < size_t(t.Pitch()) * t.height) return nullptr;
    Uploaded& u = uploaded_[t.id];
    u.lastUsed = frameNo_;
    if (u.tex && u.version == t.version) return u.tex;
    if (u.tex) SDL_DestroyTexture(u.tex);
    Uint32 fmt = t.format == Texture::Format::RGB24 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.pixels.data()), t.width,
                                                        t.height, t.BytesPerPixel() * 8, t.Pitch(), fmt);
    u.tex = s ? MakeTexture(r_, s) : nullptr;
    if (s) SDL_FreeSurface(s);
    if (!u.tex)
        LogOnce(LogLevel::Warning, Format("texture:%llu", (unsigned long long)t.id),
                Format("cannot upload a %dx%d texture: %s", t.width, t.height, SDL_GetError()));
    u.version = t.version;
    u.owner = std::const_pointer_cast<Texture>(t.shared_from_this());
    return u.tex;
}

TTF_Font* SdlRenderer::Font(int px, bool bold) {
    int key = px * 2 + (bold ? 1 : 0);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    int i = bold ? 1 : 0;
    if (!fontTried_[i]) {
        fontTried_[i] = true;
        std::string file =
            Resources::AssetPath(bold ? "fonts/ComicNeue-Bold.otf" : "fonts/ComicNeue-Regular.otf");
        if (!ReadAll(file, fontData_[i]))
            LogError(Format("missing font %s; its texts are not drawn", file.c_str()));
    }
    TTF_Font* f = nullptr;
    if (!fontData_[i].empty()) {
        f = TTF_OpenFontRW(SDL_RWFromConstMem(fontData_[i].data(), int(fontData_[i].size())), 1, px);
        if (!f)
            LogOnce(LogLevel::Error, "font:" + std::to_string(i),
                    Format("cannot open the font: %s", TTF_GetError()));
    }
    fonts_[key] = f;
    return f;
}

void SdlRenderer::DrawTextCmd(const DrawText& t) {
    if (!ttf_ || t.text.empty()) return;
    float sx = Length(t.world.ApplyVector({1, 0})), sy = Length(t.world.ApplyVector({0, 1}));
    if (sx <= 0 || sy <= 0) return;
    int px = int(std::lround(t.fontSize * k_ * sy));
    if (px < 1) return;
    px = std::min(px, 1024);
    int col = t.align % 3, row = t.align / 3;
    int wrap = t.rect.w > 0 ? int(std::lround(t.rect.w * k_ * sx)) : 0;
    std::string key =
        t.text + '\x1f' + std::to_string(px) + (t.bold ? "b" : "r") + std::to_string(wrap) + char('0' + col);
    TextImage& img = texts_[key];
    img.lastUsed = frameNo_;
    if (!img.tex) {
        TTF_Font* f = Font(px, t.bold);
        if (!f) return;
        TTF_SetFontWrappedAlign(f, col == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : col == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                              : TTF_WRAPPED_ALIGN_RIGHT);
        // White glyphs: the colour comes from the vertices, so one image serves every colour.
        SDL_Surface* s =
            TTF_RenderUTF8_Blended_Wrapped(f, t.text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(wrap));
        if (!s) {
            LogOnce(LogLevel::Warning, "text:" + t.text,
                    Format("cannot draw the text \"%s\": %s", t.text.c_str(), TTF_GetError()));
            texts_.erase(key);
            return;
        }
        img.tex = MakeTexture(r_, s);
        img.w = s->w;
        img.h = s->h;
        SDL_FreeSurface(s);
        if (!img.tex) {
            texts_.erase(key);
            return;
        }
    }
    // The image's size in the text's local units, placed in the rect by the alignment.
    float lw = img.w / (k_ * sx), lh = img.h / (k_ * sy);
    float x0 = t.rect.x + (t.rect.w - lw) * col * 0.5f;
    float y0 = t.rect.y + (t.rect.h - lh) * (2 - row) * 0.5f;
    Vec2 p[4] = {{x0, y0}, {x0 + lw, y0}, {x0 + lw, y0 + lh}, {x0, y0 + lh}};
    Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    SDL_Vertex v[4];
    SDL_Color c = ToSdl(t.color);
    for (int i = 0; i < 4; ++i) v[i] = {ToPixels(t.world.Apply(p[i])), c, {uv[i].x, uv[i].y}};
    batchTex_ = img.tex;
    Emit(v);
    Flush();
    ++stats_.texts;
}

void SdlRenderer::Purge() {
    long long before = frameNo_ - kUnusedFrames;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed < before) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        if (it->second.owner.expired() || it->second.lastUsed < before) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = uploaded_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // Failures stay, so a broken picture is reported once.
        if (!it->second.failed && it->second.lastUsed < before) {
            opaque_.erase(it->second.tex);
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = pictures_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlRenderer::ReadPixels(int x, int y, int w, int h, uint8_t* rgb) {
    if (!frame_ || w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > frameW_ || y + h > frameH_) return false;
    SDL_SetRenderTarget(r_, frame_);
    SDL_Rect rect{x, frameH_ - y - h, w, h};
    if (SDL_RenderReadPixels(r_, &rect, SDL_PIXELFORMAT_RGB24, rgb, w * 3) != 0) {
        LogOnce(LogLevel::Warning, "render:read", Format("cannot read the frame back: %s", SDL_GetError()));
        return false;
    }
    return true;
}

void SdlRenderer::Present() {
    if (!window_ || !frame_) return;
    SDL_SetRenderTarget(r_, nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r_, &ow, &oh);
    SDL_SetRenderDrawColor(r_, 24, 16, 12, 255);
    SDL_RenderClear(r_);
    // An emulated screen larger or of another shape than the window: fit it whole, centred.
    float s = std::min(float(ow) / frameW_, float(oh) / frameH_);
    int dw = int(std::lround(frameW_ * s)), dh = int(std::lround(frameH_ * s));
    SDL_Rect dst{(ow - dw) / 2, (oh - dh) / 2, dw, dh};
    SDL_RenderCopy(r_, frame_, nullptr, &dst);
    SDL_RenderPresent(r_);
}

bool SdlRenderer::SavePng(const std::string& file) {
    if (!frame_) {
        LogError(Format("cannot save %s: nothing was drawn", file.c_str()));
        return false;
    }
    auto t = Texture::Create(frameW_, frameH_);
    if (!ReadPixels(0, 0, frameW_, frameH_, t->pixels.data())) {
        LogError(Format("cannot save %s: the frame cannot be read", file.c_str()));
        return false;
    }
    std::vector<uint8_t> png;
    return EncodePng(*t, png) && WriteFileBytes(file, png);
}

}  // namespace dulsdl
