#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <SDL_image.h>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/render/codec.h"

namespace dulsdl {
using namespace dul;
namespace {

// Pictures are rasterised at a pixels-per-unit rounded up to this step, so a slowly growing item
// or a window being dragged larger does not rasterise again every frame.
constexpr float kScaleStep = 0.125f;
constexpr int kMaxPictureSide = 4096;
constexpr float kLargePicturePixels = 1024 * 1024;
// Largest quad side handed to the software renderer in one piece, pixels.
constexpr float kSoftwareCell = 256;
// Pixels from which a fill of ours is split across the raster pool.
constexpr double kSplitFillPixels = 128 * 1024;
// Atlas pages, and the largest picture that goes into one (with a gutter around it).
constexpr int kAtlasPage = 1024;
constexpr int kAtlasMaxSide = 512;
constexpr int kGutter = 2;
// A large picture shown only in part is rasterised again holding only that part, with a margin.
constexpr float kCropBelow = 0.8f;
constexpr int kCropMargin = 2;
constexpr long long kSettleFrames = 60;
constexpr long long kOverBudgetSettleFrames = 3;
// A picture shown a little larger than its raster (at most kBriefGrowth times) is drawn from it
// until that lasts kLastingFrames, so a pop's overshoot rasterises nothing; then it is rasterised
// once at the top of the growth: where a slow swing turns back (the largest need of its last
// kTopFrames), or where a picture grown for good stays; after kSwingFrames even while it still grows.
constexpr float kBriefGrowth = 1.25f;
constexpr int kLastingFrames = 30;
constexpr int kTopFrames = 10;
constexpr int kSwingFrames = 180;
// Pixels of background work uploaded per frame: preparing never stalls the frames it runs in.
constexpr double kUploadPixelsPerFrame = 2.5e6;

enum Priority { kNow = 0, kCurrent = 1, kNext = 2, kLater = 3 };

// A scene's first frames: what it draws in them is what it needs ready when it opens.
constexpr long long kEntryFrames = 30;

bool InList(const std::vector<std::string>& list, const std::string& s) {
    return std::find(list.begin(), list.end(), s) != list.end();
}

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

// A streaming texture of the software renderer keeps its pixels where a lock finds them: the
// fills that SDL's triangles are too slow for read them from there.
SDL_Texture* MakeReadableTexture(SDL_Renderer* r, SDL_Surface* s) {
    SDL_Surface* argb =
        s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, argb->w, argb->h);
    void* px = nullptr;
    int pitch = 0;
    if (t && SDL_LockTexture(t, nullptr, &px, &pitch) == 0) {
        for (int y = 0; y < argb->h; ++y)
            std::memcpy(static_cast<uint8_t*>(px) + size_t(y) * pitch,
                        static_cast<const uint8_t*>(argb->pixels) + size_t(y) * argb->pitch, size_t(argb->w) * 4);
        SDL_UnlockTexture(t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    } else if (t) {
        SDL_DestroyTexture(t);
        t = nullptr;
    }
    if (argb != s) SDL_FreeSurface(argb);
    return t;
}

size_t TexBytes(SDL_Texture* t) {
    int w = 0, h = 0;
    if (!t || SDL_QueryTexture(t, nullptr, nullptr, &w, &h) != 0) return 0;
    return size_t(w) * size_t(h) * 4;
}

bool Contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// A point of a quad at (s, t) across and up it: position, picture coordinates and colour;
// bilinear, which is exact for the parallelograms the draw list makes.
SDL_Vertex At(const SDL_Vertex (&q)[4], float s, float t) {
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
}

// The part of quad `q`, which shows picture coordinates u0..u1 x v0..v1, that shows the box
// [lu, hu] x [lv, hv] of the picture: its corners placed in `out` and their picture coordinates in
// `uv`. False when the two do not overlap.
bool CutQuad(const SDL_Vertex (&q)[4], float u0, float u1, float v0, float v1, float lu, float hu, float lv,
             float hv, SDL_Vertex (&out)[4], float (&uv)[4][2]) {
    float a0 = std::max(lu, std::min(u0, u1)), a1 = std::min(hu, std::max(u0, u1));
    float b0 = std::max(lv, std::min(v0, v1)), b1 = std::min(hv, std::max(v0, v1));
    if (a1 <= a0 || b1 <= b0) return false;
    const float corners[4][2] = {{a0, b0}, {a1, b0}, {a1, b1}, {a0, b1}};
    for (int i = 0; i < 4; ++i) {
        uv[i][0] = corners[i][0];
        uv[i][1] = corners[i][1];
        out[i] = At(q, (uv[i][0] - u0) / (u1 - u0), (uv[i][1] - v0) / (v1 - v0));
    }
    return true;
}

// The range of a quad's side parameter over which a picture coordinate running linearly from a
// to b stays inside [lo, hi].
bool Range(float a, float b, float lo, float hi, float& s0, float& s1) {
    s0 = 0;
    s1 = 1;
    if (std::fabs(b - a) < 1e-9f) return a >= lo - 1e-4f && a <= hi + 1e-4f;
    float p = (lo - a) / (b - a), q = (hi - a) / (b - a);
    if (p > q) std::swap(p, q);
    s0 = std::max(0.f, p);
    s1 = std::min(1.f, q);
    return s1 > s0;
}

// What is shown of a picture drawn at its own size where the scene file places it, in pixels of
// its fullW × fullH raster; empty when that is most of it, or none of it (it comes on screen later).
SDL_Rect PlacedCrop(const ScenePicture& sp, Vec2 canvas, int fullW, int fullH) {
    Vec2 size = sp.sprite->size;
    Vec2 centre{(sp.anchor.x - 0.5f) * canvas.x + sp.at.x, (sp.anchor.y - 0.5f) * canvas.y + sp.at.y};
    // The canvas in the picture's own units, from its top left, y down.
    float left = -canvas.x * 0.5f - (centre.x - size.x * 0.5f), right = left + canvas.x;
    float top = (centre.y + size.y * 0.5f) - canvas.y * 0.5f, bottom = top + canvas.y;
    // Measured as a frame measures what it shows: in the raster's own pixels (its sides are
    // rounded up, so a little over q a unit), and with a pixel more for the window's bounds,
    // which are whole pixels (921 rows for 920.9). A crop a row short of what the first frame
    // shows is thrown away by that frame, and the whole picture made while it waits.
    const float qx = float(fullW) / size.x, qy = float(fullH) / size.y;
    const int margin = kCropMargin + 1;
    int x0 = std::max(0, int(std::floor(left * qx)) - margin);
    int y0 = std::max(0, int(std::floor(top * qy)) - margin);
    int x1 = std::min(fullW, int(std::ceil(right * qx)) + margin);
    int y1 = std::min(fullH, int(std::ceil(bottom * qy)) + margin);
    if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
    if (double(x1 - x0) * (y1 - y0) < kCropBelow * fullW * fullH) return {x0, y0, x1 - x0, y1 - y0};
    return {0, 0, 0, 0};
}

// --- our own fill of quads straight into an ARGB8888 surface

// x / 255 rounded, for two 8-bit lanes of 16 bits each (0x00FF00FF) holding products up to 255².
inline uint32_t Div255Lanes(uint32_t x) {
    x += 0x800080;
    return ((x + ((x >> 8) & 0xFF00FF)) >> 8) & 0xFF00FF;
}

// a + (b - a) * w / 256 on every channel, w in [0, 256].
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
    uint32_t v = 256 - w;
    uint32_t rb = (((a & 0xFF00FF) * v + (b & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    uint32_t ag = ((((a >> 8) & 0xFF00FF) * v + ((b >> 8) & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    return (ag << 8) | rb;
}

}  // namespace

// One quad as the fill draws it. Per pixel centre (x + 0.5, y + 0.5): the quad's own (s, t) in
// [0, 1]² and a position (X, Y) on its picture, both affine in (x, y). (X, Y) is in texels, or
// for a quarter raster in the whole picture's raster pixels, folded onto the quarter it shows.
struct QuadFill {
    const uint8_t* src = nullptr;  // the texture's texels, ARGB8888; null: a flat colour
    int srcPitch = 0;
    int texelX0 = 0, texelY0 = 0, texelX1 = 0, texelY1 = 0;  // the texels it may read (inclusive)
    int clipX0 = 0, clipX1 = 0, y0 = 0, y1 = 0;  // the pixels it may write, [x0, x1) × [y0, y1)
    double s0 = 0, sx = 0, sy = 0, t0 = 0, tx = 0, ty = 0;
    double X0 = 0, Xx = 0, Xy = 0, Y0 = 0, Yx = 0, Yy = 0;
    bool quarter = false;
    double side = 0;            // a quarter raster's whole side: the fold is about its middle
    double offX = 0, offY = 0;  // raster pixels to texels
    uint32_t mod[4] = {255, 255, 255, 255};  // b, g, r, a of the quad's colour
    bool modulated = false;
    bool nearest = false;  // shown one texel to a pixel on whole pixels
    bool copy = false;     // an opaque picture at full alpha: it replaces what lies under it
    uint32_t colour = 0;   // a flat quad's, ARGB
    double pixels = 0;     // about how many it covers
};

namespace {

// The four texels around a point filtered by (wx, wy) / 256, tinted, over `d` as SDL blends: the
// picture times its alpha, the frame times the rest; the frame's alpha becomes a + (1 - a) times
// its own.
inline uint32_t BlendTexels(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy,
                            uint32_t d, const QuadFill& f) {
    uint32_t c = Mix(Mix(p00, p01, wx), Mix(p10, p11, wx), wy);
    uint32_t a = c >> 24;
    if (f.modulated) {
        uint32_t b = c & 255, g = (c >> 8) & 255, r = (c >> 16) & 255;
        b = (b * f.mod[0] + 127) / 255;
        g = (g * f.mod[1] + 127) / 255;
        r = (r * f.mod[2] + 127) / 255;
        a = (a * f.mod[3] + 127) / 255;
        c = (r << 16) | (g << 8) | b;
    }
    if (a == 255) return c | 0xFF000000u;
    if (a == 0) return d;
    uint32_t keep = 255 - a;
    uint32_t rb = Div255Lanes((c & 0xFF00FF) * a + (d & 0xFF00FF) * keep);
    uint32_t ag = Div255Lanes((((c >> 8) & 0xFF) | 0xFF0000) * a + ((d >> 8) & 0xFF00FF) * keep);
    return (ag << 8) | rb;
}

#if defined(__SSE2__)
// The same, a pixel's four channels side by side in 16-bit lanes.
inline __m128i Div255Sse(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}
inline uint32_t BlendTexelsSse(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, uint32_t wx, uint32_t wy,
                               uint32_t d, bool modulated, __m128i mod) {
    const __m128i zero = _mm_setzero_si128();
    auto pair = [&](uint32_t a, uint32_t b) {
        return _mm_unpacklo_epi8(_mm_unpacklo_epi32(_mm_cvtsi32_si128(int(a)), _mm_cvtsi32_si128(int(b))), zero);
    };
    // (256 - w) in the low four lanes, w in the high four.
    auto weights = [](uint32_t w) {
        __m128i v = _mm_cvtsi32_si128(int((w << 16) | (256 - w)));
        return _mm_shuffle_epi32(_mm_unpacklo_epi16(v, v), 0x50);
    };
    // Each product is at most 255 × 256, so 16 bits hold it, and the sum of a pair too.
    auto mix = [](__m128i v, __m128i w) {
        v = _mm_mullo_epi16(v, w);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_si128(v, 8)), 8);
    };
    const __m128i wh = weights(wx);
    __m128i c = mix(_mm_unpacklo_epi64(mix(pair(p00, p01), wh), mix(pair(p10, p11), wh)), weights(wy));
    if (modulated) c = Div255Sse(_mm_mullo_epi16(c, mod));
    int a = _mm_extract_epi16(c, 3);
    if (a == 255) return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(c, c)));
    if (a == 0) return d;
    const __m128i av = _mm_shufflelo_epi16(c, 0xFF);
    // The picture's alpha lane as one, so the frame's alpha comes out as a + (1 - a) times its own.
    const __m128i src =
        _mm_or_si128(_mm_and_si128(c, _mm_setr_epi16(-1, -1, -1, 0, 0, 0, 0, 0)), _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 0));
    const __m128i dst = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(d)), zero);
    __m128i r = _mm_add_epi16(_mm_mullo_epi16(src, av), _mm_mullo_epi16(dst, _mm_sub_epi16(_mm_set1_epi16(255), av)));
    r = Div255Sse(r);
    return uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
}
#endif

// The columns [lo, hi) whose centres c satisfy 0 <= a + k c < 1 (a pixel on the edge between two
// quads cut from one belongs to one of them only). `down`: how a runs with the row where k is 0.
void Inside(double a, double k, double down, int& lo, int& hi) {
    if (std::fabs(k) < 1e-12) {
        if (down >= 0 ? (a < 0 || a >= 1) : (a <= 0 || a > 1)) hi = lo;
        return;
    }
    double c0 = -a / k, c1 = (1 - a) / k;
    if (c0 > c1) std::swap(c0, c1);
    lo = std::max(lo, int(std::ceil(std::max(c0 - 0.5, -1e9))));
    hi = std::min(hi, int(std::ceil(std::min(c1 - 0.5, 1e9))));
}

// Pixels [x, end) of one row of a textured quad from 16.16 texel positions (px, py) stepping by
// (sx, sy), clamped to the texels it may read.
inline void FillRun(const QuadFill& f, uint32_t* out, int x, int end, int32_t px, int32_t py, int32_t sx,
                    int32_t sy) {
    // Copied out of `f`: the frame's pixels written below could alias it, so the compiler would
    // read it again for every pixel.
    const uint8_t* const src = f.src;
    const size_t pitch = size_t(f.srcPitch);
    const int lastX = f.texelX1, lastY = f.texelY1;
    const int32_t lx = f.texelX0 << 16, hx = f.texelX1 << 16, ly = f.texelY0 << 16, hy = f.texelY1 << 16;
    const bool modulated = f.modulated;
#if defined(__SSE2__)
    const __m128i mod = _mm_setr_epi16(short(f.mod[0]), short(f.mod[1]), short(f.mod[2]), short(f.mod[3]), 0, 0, 0, 0);
#endif
    if (f.nearest) {
        // One texel to a pixel along the row: the texels as they are, where no tint changes them
        // and they cover what is under them.
        if (f.copy && sx == 0x10000 && sy == 0 && !modulated && py >= ly && py <= hy && px >= lx &&
            px + int64_t(end - x - 1) * sx <= hx) {
            std::memcpy(out + x, reinterpret_cast<const uint32_t*>(src + size_t(py >> 16) * pitch) + (px >> 16),
                        size_t(end - x) * 4);
            return;
        }
        for (; x < end; ++x, px += sx, py += sy) {
            const int ix = std::clamp(px, lx, hx) >> 16, iy = std::clamp(py, ly, hy) >> 16;
            const uint32_t p = reinterpret_cast<const uint32_t*>(src + size_t(iy) * pitch)[ix];
            if ((p >> 24) == 0) continue;
#if defined(__SSE2__)
            out[x] = BlendTexelsSse(p, p, p, p, 0, 0, out[x], modulated, mod);
#else
            out[x] = BlendTexels(p, p, p, p, 0, 0, out[x], f);
#endif
        }
        return;
    }
    for (; x < end; ++x, px += sx, py += sy) {
        const int32_t u = std::clamp(px, lx, hx), v = std::clamp(py, ly, hy);
        const int ix = int(u >> 16), iy = int(v >> 16), ix1 = ix + (ix < lastX);
        const uint32_t* r0 = reinterpret_cast<const uint32_t*>(src + size_t(iy) * pitch);
        const uint32_t* r1 = reinterpret_cast<const uint32_t*>(src + size_t(iy + (iy < lastY)) * pitch);
        const uint32_t p00 = r0[ix], p01 = r0[ix1], p10 = r1[ix], p11 = r1[ix1];
        if (((p00 | p01 | p10 | p11) >> 24) == 0) continue;  // nothing of the picture here
        const uint32_t wx = uint32_t(u >> 8) & 255, wy = uint32_t(v >> 8) & 255;
        // Filtered as stored, as a GPU filters the same texture: the rasteriser gives clear
        // texels the colour of their neighbours, so edges take no dark fringe.
#if defined(__SSE2__)
        out[x] = BlendTexelsSse(p00, p01, p10, p11, wx, wy, out[x], modulated, mod);
#else
        out[x] = BlendTexels(p00, p01, p10, p11, wx, wy, out[x], f);
#endif
    }
}

// Pixels [x, end) of one row of a flat quad.
inline void FillFlat(const QuadFill& f, uint32_t* out, int x, int end) {
    const uint32_t c = f.colour, a = c >> 24;
    if (a == 255) {
        std::fill(out + x, out + end, c);
        return;
    }
    const uint32_t rb = (c & 0xFF00FF) * a, ag = (((c >> 8) & 0xFF) | 0xFF0000) * a, keep = 255 - a;
    for (; x < end; ++x) {
        const uint32_t d = out[x];
        out[x] = (Div255Lanes(ag + ((d >> 8) & 0xFF00FF) * keep) << 8) | Div255Lanes(rb + (d & 0xFF00FF) * keep);
    }
}

// Rows [y0, y1) of a quad, into ARGB8888 pixels.
void FillRows(const QuadFill& f, uint8_t* dst, int dstPitch, int y0, int y1) {
    constexpr int64_t kOne = 1 << 16;
    // Bilinear weights are about texel centres; a nearest texel is the one the position is in.
    const int64_t centre = f.nearest ? 0 : kOne / 2;
    const int64_t side = std::llround(f.side * kOne), half = side / 2;
    const int64_t offX = std::llround(f.offX * kOne) - centre, offY = std::llround(f.offY * kOne) - centre;
    const int64_t dX = std::llround(f.Xx * kOne), dY = std::llround(f.Yx * kOne);
    for (int y = y0; y < y1; ++y) {
        double cy = y + 0.5;
        int x0 = f.clipX0, x1 = f.clipX1;
        Inside(f.s0 + f.sy * cy, f.sx, f.sy, x0, x1);
        Inside(f.t0 + f.ty * cy, f.tx, f.ty, x0, x1);
        if (x1 <= x0) continue;
        uint32_t* out = reinterpret_cast<uint32_t*>(dst + size_t(y) * dstPitch);
        if (!f.src) {
            FillFlat(f, out, x0, x1);
            continue;
        }
        double cx = x0 + 0.5;
        int64_t X = std::llround((f.X0 + f.Xx * cx + f.Xy * cy) * kOne);
        int64_t Y = std::llround((f.Y0 + f.Yx * cx + f.Yy * cy) * kOne);
        // 16.16 texel positions of a picture at most kMaxPictureSide a side fit 32 bits.
        if (!f.quarter) {
            FillRun(f, out, x0, x1, int32_t(X + offX), int32_t(Y + offY), int32_t(dX), int32_t(dY));
            continue;
        }
        for (int x = x0; x < x1;) {
            // A run of pixels in one quarter: the top-right, bottom-right and bottom-left ones are
            // the top-left one turned, each an affine walk of its own.
            const bool right = X >= half, down = Y >= half;
            // Pixels until X (or Y) crosses the middle, walking by d.
            auto until = [&](int64_t v, int64_t d, bool past) -> int64_t {
                if (!past && d > 0) return (half - v + d - 1) / d;
                if (past && d < 0) return (v - half) / -d + 1;
                return INT64_MAX;
            };
            const int n = int(std::min<int64_t>({until(X, dX, right), until(Y, dY, down), int64_t(x1 - x)}));
            int64_t fx, fy, ex, ey;
            if (!right && !down) {
                fx = X, fy = Y, ex = dX, ey = dY;
            } else if (right && !down) {
                fx = Y, fy = side - X, ex = dY, ey = -dX;
            } else if (right) {
                fx = side - X, fy = side - Y, ex = -dX, ey = -dY;
            } else {
                fx = side - Y, fy = X, ex = -dY, ey = dX;
            }
            X += dX * n;
            Y += dY * n;
            FillRun(f, out, x, x + n, int32_t(fx + offX), int32_t(fy + offY), int32_t(ex), int32_t(ey));
            x += n;
        }
    }
}
// Rasters started before a renderer existed, by picture path, until one takes them over.
struct Ahead {
    std::unordered_map<std::string, RasterPool::Ticket> jobs;
    ~Ahead() {
        for (auto& [k, t] : jobs) {
            RasterPool::Shared().Wait(t);
            if (t->result) SDL_FreeSurface(t->result);
        }
    }
};
Ahead& Early() {
    static RasterPool& pool = RasterPool::Shared();  // made first, so it outlives the jobs
    (void)pool;
    static Ahead a;
    return a;
}

bool SameCmd(const DrawCmd& a, const DrawCmd& b) {
    if (a.kind != b.kind || a.sprite != b.sprite || a.texture != b.texture || a.text != b.text) return false;
    if (a.kind == DrawCmd::Kind::PushClip)
        return a.clip.x == b.clip.x && a.clip.y == b.clip.y && a.clip.w == b.clip.w && a.clip.h == b.clip.h;
    if (a.kind != DrawCmd::Kind::Quad) return true;
    for (int i = 0; i < 4; ++i) {
        const DrawVertex &p = a.v[i], &q = b.v[i];
        if (p.pos.x != q.pos.x || p.pos.y != q.pos.y || p.uv.x != q.uv.x || p.uv.y != q.uv.y ||
            p.color.r != q.color.r || p.color.g != q.color.g || p.color.b != q.color.b || p.color.a != q.color.a)
            return false;
    }
    return true;
}

bool SameText(const DrawText& a, const DrawText& b) {
    const Affine &m = a.world, &n = b.world;
    return a.text == b.text && a.fontSize == b.fontSize && a.bold == b.bold && a.align == b.align &&
           a.rect.x == b.rect.x && a.rect.y == b.rect.y && a.rect.w == b.rect.w && a.rect.h == b.rect.h &&
           m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx && m.ty == n.ty &&
           a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b && a.color.a == b.color.a;
}

// A rect's pixels, as a 64-bit count.
long long Area(const SDL_Rect& r) { return (long long)std::max(0, r.w) * std::max(0, r.h); }

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Pixels a filtered edge can reach past a quad's corners.
constexpr int kDamageOutset = 2;
// Two rects are drawn as one when that draws at most this many pixels more: a pass over the draw
// list costs about as much as filling them.
constexpr long long kDamageSlack = 128 * 128;

void AddDamage(std::vector<SDL_Rect>& rects, SDL_Rect r) {
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size(); ++i) {
            SDL_Rect u = Union(rects[i], r);
            if (Area(u) <= Area(rects[i]) + Area(r) + kDamageSlack) {
                r = u;
                rects.erase(rects.begin() + long(i));
                merged = true;
                break;
            }
        }
    }
    rects.push_back(r);
    while (rects.size() > kMaxDamageRects) {
        // The two that grow least when joined.
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                long long grow = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (best < 0 || grow < best) {
                    best = grow;
                    bi = i;
                    bj = j;
                }
            }
        rects[bi] = Union(rects[bi], rects[bj]);
        rects.erase(rects.begin() + long(bj));
    }
}

// Placed bit for bit alike: drawn to the very same pixels.
bool SamePlace(const SDL_Vertex (&a)[4], const SDL_Vertex (&b)[4]) {
    for (int i = 0; i < 4; ++i) {
        if (a[i].position.x != b[i].position.x || a[i].position.y != b[i].position.y ||
            a[i].tex_coord.x != b[i].tex_coord.x || a[i].tex_coord.y != b[i].tex_coord.y ||
            std::memcmp(&a[i].color, &b[i].color, sizeof(SDL_Color)) != 0)
            return false;
    }
    return true;
}

SDL_Rect Bounds(const SDL_Vertex (&q)[4]) {
    float x0 = q[0].position.x, x1 = x0, y0 = q[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : q) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    // Far outside the window (a quad thrown off screen) stays representable.
    auto px = [](float v) { return int(std::clamp(v, -1e6f, 1e6f)); };
    int ix0 = px(std::floor(x0)) - kDamageOutset, iy0 = px(std::floor(y0)) - kDamageOutset;
    int ix1 = px(std::ceil(x1)) + kDamageOutset, iy1 = px(std::ceil(y1)) + kDamageOutset;
    return {ix0, iy0, ix1 - ix0, iy1 - iy0};
}
}  // namespace

bool FrameDamage(const dul::DrawList& before, const dul::DrawList& after, const PlaceQuad& place, SDL_Rect area,
                 std::vector<SDL_Rect>& out) {
    out.clear();
    if (before.cmds.size() != after.cmds.size()) return false;
    for (size_t i = 0; i < after.cmds.size(); ++i) {
        const DrawCmd &a = before.cmds[i], &b = after.cmds[i];
        if (a.kind != b.kind) return false;
        if (a.kind == DrawCmd::Kind::Text) {
            // A text's pixels depend on its rendered image: a changed one redraws everything.
            bool known = a.text >= 0 && a.text < int(before.texts.size()) && b.text >= 0 &&
                         b.text < int(after.texts.size());
            if (!known || !SameText(before.texts[size_t(a.text)], after.texts[size_t(b.text)])) return false;
            continue;
        }
        if (SameCmd(a, b)) continue;
        if (a.kind != DrawCmd::Kind::Quad) return false;  // a clip moved
        SDL_Vertex qa[4], qb[4];
        bool fixedA = place(a, qa), fixedB = place(b, qb);
        if (fixedA && fixedB && a.sprite == b.sprite && a.texture == b.texture && SamePlace(qa, qb)) continue;
        for (const SDL_Rect& r : {Bounds(qa), Bounds(qb)}) {
            SDL_Rect cut;
            if (SDL_IntersectRect(&r, &area, &cut)) AddDamage(out, cut);
        }
    }
    return true;
}

void HoldStill(const dul::DrawList& shown, dul::DrawList& next, const PlaceQuad& place) {
    if (shown.cmds.size() != next.cmds.size()) return;
    std::vector<size_t> held;
    std::vector<SDL_Rect> moved;
    for (size_t i = 0; i < next.cmds.size(); ++i) {
        const DrawCmd& a = shown.cmds[i];
        const DrawCmd& b = next.cmds[i];
        if (a.kind != DrawCmd::Kind::Quad || b.kind != DrawCmd::Kind::Quad || SameCmd(a, b)) continue;
        SDL_Vertex qa[4], qb[4];
        place(a, qa);
        place(b, qb);
        DrawCmd only = b;
        for (int k = 0; k < 4; ++k) only.v[k].pos = a.v[k].pos;
        bool near = SameCmd(a, only);
        for (int k = 0; near && k < 4; ++k)
            near = std::fabs(qa[k].position.x - qb[k].position.x) < kStillPixels &&
                   std::fabs(qa[k].position.y - qb[k].position.y) < kStillPixels;
        if (near) {
            held.push_back(i);
        } else {
            moved.push_back(Bounds(qa));
            moved.push_back(Bounds(qb));
        }
    }
    // A part laid over something that does move (a face on a body, a label on a button) moves with
    // it, so the two never show apart.
    for (size_t i : held) {
        SDL_Vertex q[4];
        place(shown.cmds[i], q);
        SDL_Rect r = Bounds(q), both;
        if (std::none_of(moved.begin(), moved.end(), [&](const SDL_Rect& m) { return SDL_IntersectRect(&r, &m, &both); }))
            next.cmds[i] = shown.cmds[i];
    }
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, SDL_Window* window, SDL_Surface* surface)
    : r_(r), window_(window), surface_(surface) {
    ttf_ = TTF_Init() == 0;
    if (!ttf_) LogError(Format("text drawing is off: SDL_ttf failed to start (%s)", TTF_GetError()));
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(r_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    backgroundUpgrades_ = window_ != nullptr;
    skipUnchanged_ = window_ != nullptr;
    verts_.reserve(4096);
    indices_.reserve(6144);
}

SdlRenderer::~SdlRenderer() {
    // Rasters still running are waited for: their results are freed here.
    for (auto& path : inFlight_) {
        Picture& p = pictures_[path];
        if (p.job) {
            RasterPool::Shared().Wait(p.job);
            if (p.job->result) SDL_FreeSurface(p.job->result);
        }
    }
    for (auto& t : orphans_) {
        RasterPool::Shared().Wait(t);
        if (t->result) SDL_FreeSurface(t->result);
    }
    for (auto& [k, p] : pictures_)
        if (p.tex && p.page < 0) SDL_DestroyTexture(p.tex);
    FreeSpareTextures();
    for (auto& pg : pages_)
        if (pg.tex) SDL_DestroyTexture(pg.tex);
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

void SdlRenderer::Layout(const RenderView& view, int outW, int outH, float offX, float offY, float fit) {
    frameW_ = std::max(1, int(std::lround(view.screen.x)));
    frameH_ = std::max(1, int(std::lround(view.screen.y)));
    outW_ = outW;
    outH_ = outH;
    k_ = view.scale * fit;
    // The camera's point at the view's centre.
    cx_ = offX + view.screen.x * fit * 0.5f - view.centre.x * k_;
    cy_ = offY + view.screen.y * fit * 0.5f + view.centre.y * k_;
    bounds_ = {int(std::lround(offX)), int(std::lround(offY)), int(std::lround(view.screen.x * fit)),
               int(std::lround(view.screen.y * fit))};
    letterboxed_ = bounds_.x > 0 || bounds_.y > 0 || bounds_.w < outW || bounds_.h < outH;
}

void SdlRenderer::BeginFrame(const RenderView& view) {
    int w = std::max(1, int(std::lround(view.screen.x))), h = std::max(1, int(std::lround(view.screen.y)));
    direct_ = !window_ && software_ && surface_ && surface_->w == w && surface_->h == h &&
              surface_->format->format == SDL_PIXELFORMAT_ARGB8888;
    if (direct_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = nullptr;
    } else if (!frame_ || w != frameTexW_ || h != frameTexH_) {
        if (frame_) SDL_DestroyTexture(frame_);
        frame_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frame_)
            LogOnce(LogLevel::Error, "render:frame",
                    Format("cannot make a %dx%d frame: %s", w, h, SDL_GetError()));
    }
    frameTexW_ = w;
    frameTexH_ = h;
    SDL_SetRenderTarget(r_, direct_ ? nullptr : frame_);
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    Layout(view, w, h, 0, 0, 1);
}

void SdlRenderer::Render(const dul::DrawList& list, const RenderView& view) {
    lastList_ = &list;
    lastView_ = view;
    if (window_) {
        int ow = 1, oh = 1;
        SDL_GetRendererOutputSize(r_, &ow, &oh);
        // Same window, view and pictures as the frame on screen: only what the list changed differs.
        bool comparable = drawn_ && !exposed_ && ow == outW_ && oh == outH_ && view.screen.x == shownView_.screen.x &&
                          view.screen.y == shownView_.screen.y && view.scale == shownView_.scale &&
                          view.centre.x == shownView_.centre.x && view.centre.y == shownView_.centre.y &&
                          pictureGen_ == drawnGen_ && !list.cmds.empty() && skipUnchanged_;
        for (size_t i = 0; comparable && i < list.cmds.size(); ++i)
            if (const Texture* t = list.cmds[i].texture) {
                auto it = uploaded_.find(t->id);
                comparable = it != uploaded_.end() && it->second.version == t->version;
            }
        std::vector<SDL_Rect> damage;
        SDL_Rect window{0, 0, ow, oh}, area;
        PlaceQuad place = [this](const DrawCmd& c, SDL_Vertex (&q)[4]) { return PlaceForDamage(c, q); };
        const dul::DrawList* shown = &list;
        if (comparable && subBuffer_) {
            held_.cmds = list.cmds;
            held_.texts = list.texts;
            HoldStill(previous_, held_, place);
            shown = &held_;
        }
        bool partial = comparable && SDL_IntersectRect(&bounds_, &window, &area) &&
                       FrameDamage(previous_, *shown, place, area, damage);
        if (partial && damage.empty()) {
            // Nothing moved: the window keeps showing the frame it shows, unless a picture being
            // made has just come in.
            unsigned long long gen = pictureGen_;
            if (!inFlight_.empty()) Harvest(false);
            if (gen == pictureGen_) {
                ++frameNo_;
                stats_ = {};
                presentPending_ = false;
                frameDrawn_ = false;
                return;
            }
            partial = false;
        }
        ++frameNo_;
        stats_ = {};
        SDL_SetRenderTarget(r_, nullptr);
        float fit = std::min(float(ow) / std::max(1.f, view.screen.x), float(oh) / std::max(1.f, view.screen.y));
        float offX = (ow - view.screen.x * fit) * 0.5f, offY = (oh - view.screen.y * fit) * 0.5f;
        Layout(view, ow, oh, offX, offY, fit);
        unsigned long long gen = pictureGen_;
        bool parts = partial && subBuffer_;
        // Parts draw the quads held still where the window shows them; a whole frame draws all anew.
        if (!parts) shown = &list;
        DrawWindow(*shown, parts ? &damage : nullptr);
        // A picture changed while the parts were drawn: what else shows it is stale.
        if (parts && pictureGen_ != gen) {
            parts = false;
            shown = &list;
            DrawWindow(list, nullptr);
        }
        presentRects_ = parts ? damage : std::vector<SDL_Rect>{SDL_Rect{0, 0, ow, oh}};
        drawnGen_ = pictureGen_;
        drawn_ = true;
        frameDrawn_ = true;
        exposed_ = false;
        presentPending_ = true;
        shownView_ = view;
        if (skipUnchanged_) {
            previous_.cmds = shown->cmds;
            previous_.texts = shown->texts;
        }
        return;
    }
    ++frameNo_;
    stats_ = {};
    BeginFrame(view);
    DrawList(list);
    drawn_ = true;
    frameDrawn_ = true;
    capturedFrame_ = frameNo_;
}

void SdlRenderer::DrawWindow(const dul::DrawList& list, const std::vector<SDL_Rect>* damage) {
    if (!damage) {
        SDL_RenderSetClipRect(r_, nullptr);
        // The letterbox around an emulated screen, then the screen's own black.
        SDL_SetRenderDrawColor(r_, 24, 16, 12, 255);
        SDL_RenderClear(r_);
        if (letterboxed_) {
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
            SDL_RenderFillRect(r_, &bounds_);
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        }
        DrawList(list);
        return;
    }
    // Each rect cleared to what lies under the view (damage lies inside it; not where the first
    // picture drawn, opaque, covers it: a rasteriser's pass over it saved) and the list drawn
    // clipped to it; the commands outside it are passed over.
    for (size_t i = 0; i < damage->size(); ++i) {
        damage_ = (*damage)[i];
        damaged_ = true;
        againPass_ = i > 0;
        SDL_RenderSetClipRect(r_, &damage_);
        if (list.cmds.empty() || !Covers(list.cmds[0], damage_)) {
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
            if (letterboxed_)
                SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
            else
                SDL_SetRenderDrawColor(r_, 24, 16, 12, 255);
            SDL_RenderFillRect(r_, &damage_);
            SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
        }
        DrawList(list);
    }
    damaged_ = false;
    againPass_ = false;
}

bool SdlRenderer::Covers(const DrawCmd& c, const SDL_Rect& r) const {
    // An opaque picture at full alpha, upright, whose pixels hold all of r once cut to its raster.
    if (c.kind != DrawCmd::Kind::Quad || c.texture || !c.sprite || c.sprite->missing) return false;
    auto it = pictures_.find(c.sprite->path);
    if (it == pictures_.end()) return false;
    const Picture& p = it->second;
    if (!p.tex || p.flat || p.failed || p.quarter || p.hollow || p.job || !opaque_.count(p.tex)) return false;
    SDL_Vertex q[4];
    for (int i = 0; i < 4; ++i) {
        if (c.v[i].color.a < 1) return false;
        q[i].position = ToPixels(c.v[i].pos);
        q[i].tex_coord = {c.v[i].uv.x, c.v[i].uv.y};
    }
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (!OnTexture(p, q) || !same(q[0].position.y, q[1].position.y) || !same(q[0].position.x, q[3].position.x) ||
        !same(q[1].position.x, q[2].position.x) || !same(q[3].position.y, q[2].position.y))
        return false;
    // A pixel in from its edges, where filtering or snapping could leave one part covered.
    float x0 = std::min(q[0].position.x, q[1].position.x) + 1, x1 = std::max(q[0].position.x, q[1].position.x) - 1;
    float y0 = std::min(q[0].position.y, q[3].position.y) + 1, y1 = std::max(q[0].position.y, q[3].position.y) - 1;
    return r.x >= x0 && r.y >= y0 && r.x + r.w <= x1 && r.y + r.h <= y1;
}

bool SdlRenderer::OnTexture(const Picture& p, SDL_Vertex (&q)[4]) const {
    // Picture coordinates into the texture: the crop the raster holds, its place in an atlas
    // page; the quad is cut to the crop (what is cut off is off screen).
    float tw = float(p.texW), th = float(p.texH);
    for (auto& v : q) {
        v.tex_coord.x = (v.tex_coord.x * p.fullW - p.held.x + p.area.x) / tw;
        v.tex_coord.y = (v.tex_coord.y * p.fullH - p.held.y + p.area.y) / th;
    }
    float s0, s1, t0, t1;
    if (!Range(q[0].tex_coord.x, q[1].tex_coord.x, p.area.x / tw, (p.area.x + p.area.w) / tw, s0, s1) ||
        !Range(q[0].tex_coord.y, q[3].tex_coord.y, p.area.y / th, (p.area.y + p.area.h) / th, t0, t1))
        return false;
    if (s0 > 0 || s1 < 1 || t0 > 0 || t1 < 1) {
        SDL_Vertex c4[4] = {At(q, s0, t0), At(q, s1, t0), At(q, s1, t1), At(q, s0, t1)};
        std::copy(c4, c4 + 4, q);
    }
    return true;
}

bool SdlRenderer::SnapOnto(const Picture& p, SDL_Vertex (&q)[4]) const {
    // Upright at its raster's size: on whole pixels (an atlas page's filtering stays, as it
    // samples texel centres alike once snapped). The corners go on a grid of 1/256 pixel, so a
    // picture moved by less than its rounding is placed bit for bit as before and draws the very
    // same pixels: a frame need not draw it again.
    if (software_ || !SnapToTexels(q, p.texW, p.texH)) return false;
    for (auto& v : q) {
        v.position.x = std::round(v.position.x * 256) / 256;
        v.position.y = std::round(v.position.y * 256) / 256;
    }
    return true;
}

bool SdlRenderer::PlaceForDamage(const DrawCmd& c, SDL_Vertex (&q)[4]) const {
    for (int i = 0; i < 4; ++i) {
        q[i].position = ToPixels(c.v[i].pos);
        q[i].color = ToSdl(c.v[i].color);
        q[i].tex_coord = {c.v[i].uv.x, c.v[i].uv.y};
    }
    // As DrawList places a picture it moves onto whole pixels.
    if (software_ || c.kind != DrawCmd::Kind::Quad || c.texture || !c.sprite || c.sprite->missing) return false;
    auto it = pictures_.find(c.sprite->path);
    if (it == pictures_.end()) return false;
    const Picture& p = it->second;
    if (!p.tex || p.flat || p.failed || p.quarter || p.hollow || p.job) return false;
    SDL_Vertex drawn[4];
    std::copy(q, q + 4, drawn);
    if (!OnTexture(p, drawn) || !SnapOnto(p, drawn)) return false;
    std::copy(drawn, drawn + 4, q);
    return true;
}

void SdlRenderer::DrawList(const dul::DrawList& list) {
    if (!againPass_) {
        Harvest(false);
        PrepareFrame(list);
        WaitForFrame(list);
    }
    clips_.clear();
    clipEmpty_ = false;
    ApplyClip();
    batchTex_ = nullptr;
    verts_.clear();
    indices_.clear();
    for (const DrawCmd& c : list.cmds) {
        switch (c.kind) {
            case DrawCmd::Kind::Quad: {
                if (clipEmpty_) break;
                Resolved res = Resolve(c);
                if (damaged_ && !Touches(c)) break;
                if (res.tex != batchTex_) {
                    Flush();
                    ++stats_.textureSwitches;
                }
                batchTex_ = res.tex;
                ++stats_.quads;
                SDL_Vertex q[4];
                for (int i = 0; i < 4; ++i) {
                    const DrawVertex& v = c.v[i];
                    q[i].position = ToPixels(v.pos);
                    q[i].color = ToSdl(v.color);
                    if (res.placeholder) q[i].color = {255, 0, 255, q[i].color.a};
                    if (res.flat) {
                        SDL_Color& k = q[i].color;
                        k = {Uint8(k.r * res.colour.r / 255), Uint8(k.g * res.colour.g / 255),
                             Uint8(k.b * res.colour.b / 255), k.a};
                    }
                    q[i].tex_coord = {v.uv.x, v.uv.y};
                }
                fillArea_ = res.pic ? res.pic->area : SDL_Rect{0, 0, 0, 0};
                if (res.pic && res.tex && res.pic->quarter && (FillQuarters(q, *res.pic) || EmitQuarters(q, *res.pic)))
                    break;
                if (res.pic && res.tex && res.pic->hollow && EmitHollow(q, *res.pic)) break;
                if (const Picture* p = res.pic; p && res.tex) {
                    if (!OnTexture(*p, q)) break;
                    bool snapped = SnapOnto(*p, q);
                    if (p->page < 0 && !software_) FilterFor(res.tex, snapped);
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
                SDL_Rect outer = clips_.empty() ? bounds_ : clips_.back();
                SDL_Rect out;
                if (!SDL_IntersectRect(&outer, &r, &out)) out = {r.x, r.y, 0, 0};
                clips_.push_back(out);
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
    RunFills();
    SDL_RenderSetClipRect(r_, nullptr);
    if (againPass_) return;
    if (frameNo_ % 60 == 0) DropDeadUploads();
    // Over the live budget that does not wait for the scene to settle: its first frames are past.
    if (!undrawnDropped_ && (frameNo_ - sceneFrame_ >= kSettleFrames ||
                             (frameNo_ - sceneFrame_ >= kOverBudgetSettleFrames && TextureBytes() > kLiveBudget))) {
        undrawnDropped_ = true;
        DropUndrawn();
    }
}

// --- pictures

SdlRenderer::Picture& SdlRenderer::Entry(const Sprite& s) {
    auto [it, added] = pictures_.try_emplace(s.path);
    Picture& p = it->second;
    if (added) {
        p.path = s.path;
        p.size = s.size;
        std::string base = Resources::AssetRoot() + "/Resources/" + s.path;
        std::error_code ec;
        if (std::filesystem::exists(base + ".svg", ec)) {
            p.file = base + ".svg";
        } else if (std::filesystem::exists(base + ".png", ec)) {
            p.file = base + ".png";
            p.bitmap = true;
        } else {
            p.file = base + ".svg";
            p.failed = true;
        }
        if (auto it = Early().jobs.find(s.path); it != Early().jobs.end()) {
            if (!p.failed && !p.bitmap) {
                p.job = it->second;
                inFlight_.push_back(p.path);
            } else {
                orphans_.push_back(it->second);
            }
            Early().jobs.erase(it);
        }
        if (p.failed) {
            LogOnce(LogLevel::Warning, "sprite:" + s.path,
                    Format("cannot draw picture %s (%s): no such file; drawn as a placeholder", s.path.c_str(),
                           p.file.c_str()));
        }
    }
    return p;
}

float SdlRenderer::ScaleFor(const Sprite& s, float pixelsPerUnit, bool growing) const {
    float side = std::max(s.size.x, s.size.y);
    float cap = side > 0 ? kMaxPictureSide / side : pixelsPerUnit;
    // Exactly as shown. A picture shown larger than its raster (a growing item, a breathing
    // sunburst, a window being dragged larger) gets a step of headroom, so it does not rasterise
    // again every frame.
    if (!growing) return std::min(pixelsPerUnit, cap);
    return std::min(std::ceil(pixelsPerUnit / kScaleStep) * kScaleStep + kScaleStep, cap);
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

void SdlRenderer::SubmitAsHeld(Picture& p, int priority, const std::string& scene) {
    bool cropped = p.crop.w > 0 && (p.crop.w < p.fullW || p.crop.h < p.fullH);
    Submit(p, p.q, cropped ? p.crop : SDL_Rect{0, 0, 0, 0}, priority, scene);
}

void SdlRenderer::Submit(Picture& p, float q, SDL_Rect crop, int priority, const std::string& scene) {
    p.untilDrawn = false;
    if (p.job) {
        orphans_.push_back(p.job);  // superseded: its result is freed when it is done
    } else {
        inFlight_.push_back(p.path);
    }
    auto t = std::make_shared<SvgRequest>();
    t->file = p.file;
    t->size = p.size;
    t->scale = q;
    t->x0 = crop.x;
    t->y0 = crop.y;
    t->x1 = crop.w > 0 ? crop.x + crop.w : 0;
    t->y1 = crop.h > 0 ? crop.y + crop.h : 0;
    t->priority = priority;
    t->quarterIfSymmetric = !p.plain && p.size.x == p.size.y &&
                            double(p.size.x) * p.size.y * q * q > kLargePicturePixels;
    t->hollowIfPlainInside = !p.plain;
    t->trimClear = !p.plain;
    t->argb = software_;
    // A standby scene's picture too large for an atlas page is parked by its compressed copy.
    int w = crop.w > 0 ? crop.w : int(std::ceil(p.size.x * q)), h = crop.h > 0 ? crop.h : int(std::ceil(p.size.y * q));
    t->pack = (InList(standby_, scene) || !p.scenes.empty()) && StandbyOnly(p) &&
              (w + 2 * kGutter > kAtlasMaxSide || h + 2 * kGutter > kAtlasMaxSide);
    p.job = t;
    p.jobScene = scene;
    RasterPool::Shared().Submit(t);
}

void SdlRenderer::Harvest(bool all) {
    for (size_t i = 0; i < orphans_.size();) {
        if (RasterPool::Shared().Done(orphans_[i])) {
            if (orphans_[i]->result) SDL_FreeSurface(orphans_[i]->result);
            orphans_.erase(orphans_.begin() + long(i));
        } else {
            ++i;
        }
    }
    double pixels = 0;
    std::vector<std::pair<Picture*, RasterPool::Ticket>> done;
    // Small pictures prepared for a scene wait for the rest of it, so its atlas is packed at once.
    std::vector<char> finished(inFlight_.size());
    std::vector<std::string> busy;
    for (size_t i = 0; i < inFlight_.size(); ++i) {
        Picture& p = pictures_[inFlight_[i]];
        finished[i] = p.job && RasterPool::Shared().Done(p.job);
        if (!finished[i] && p.job && p.job->priority != kNow) busy.push_back(p.jobScene);
    }
    for (size_t i = 0, k = 0; i < inFlight_.size(); ++k) {
        Picture& p = pictures_[inFlight_[i]];
        // A job's crop is the worker's to fill in until it is done: not read before. One made
        // ahead comes in when a frame draws it (a sharper one: draws it larger than it has it).
        bool ahead = p.untilDrawn && !(p.needFrame >= frameNo_ - 1 && p.frameNeed > p.q * 1.001f);
        if (!finished[k] || ahead) {
            ++i;
            continue;
        }
        bool small = p.job && p.job->x1 - p.job->x0 + 2 * kGutter <= kAtlasMaxSide &&
                     p.job->y1 - p.job->y0 + 2 * kGutter <= kAtlasMaxSide;
        bool held = !all && small && std::find(busy.begin(), busy.end(), p.jobScene) != busy.end();
        // Large uploads spread over frames; a scene's small ones go together onto one page.
        if (held || (!all && !small && pixels > kUploadPixelsPerFrame)) {
            ++i;
            continue;
        }
        pixels += double(p.job->x1 - p.job->x0) * (p.job->y1 - p.job->y0);
        done.emplace_back(&p, std::move(p.job));
        p.job.reset();
        inFlight_.erase(inFlight_.begin() + long(i));
    }
    PackAtlas(done);
    for (auto& [p, t] : done)
        if (t) Install(*p, t);
}

void SdlRenderer::FinishPreparing() {
    for (auto& path : inFlight_) RasterPool::Shared().Wait(pictures_[path].job);
    Harvest(true);
}

void SdlRenderer::WaitFor(Picture& p) {
    if (!p.job) return;
    RasterPool::Ticket t = std::move(p.job);
    p.job.reset();
    std::erase(inFlight_, p.path);
    if (!p.untilDrawn || !RasterPool::Shared().Done(t)) ++stats_.waited;
    RasterPool::Shared().Wait(t);
    Install(p, t);
}

void SdlRenderer::Drop(Picture& p) {
    RunFills();  // they may read its texture
    ++pictureGen_;
    if (p.tex) {
        if (p.page >= 0) {
            Page& pg = pages_[size_t(p.page)];
            if (--pg.live <= 0 && pg.tex) {
                readable_.erase(pg.tex);
                SDL_DestroyTexture(pg.tex);
                pg = Page{};
            }
        } else if (keepDropped_) {
            opaque_.erase(p.tex);
            spareTextures_.push_back(p.tex);
        } else {
            opaque_.erase(p.tex);
            readable_.erase(p.tex);
            SDL_DestroyTexture(p.tex);
        }
    }
    p.tex = nullptr;
    p.page = -1;
}

void SdlRenderer::CompactPages() {
    // Pages mostly emptied by evictions: their pictures move together onto one new page (copied
    // texture to texture), and the old pages go; a single such page is packed tighter.
    std::vector<int> sparse;
    for (size_t i = 0; i < pages_.size(); ++i) {
        const Page& pg = pages_[i];
        if (!pg.tex || pg.live == 0) continue;
        double used = 0;
        for (auto& [k, p] : pictures_)
            if (p.page == int(i) && p.tex) used += double(p.area.w + 2 * kGutter) * (p.area.h + 2 * kGutter);
        if (used < 0.6 * pg.w * pg.h) sparse.push_back(int(i));
    }
    if (sparse.empty()) return;
    std::vector<Picture*> move;
    for (auto& [k, p] : pictures_)
        if (p.tex && std::find(sparse.begin(), sparse.end(), p.page) != sparse.end()) move.push_back(&p);
    std::stable_sort(move.begin(), move.end(), [](const Picture* a, const Picture* b) { return a->area.h > b->area.h; });
    std::vector<SDL_Rect> at;
    int x = 0, y = 0, shelf = 0, width = 0;
    for (Picture* p : move) {
        int w = p->area.w + 2 * kGutter, h = p->area.h + 2 * kGutter;
        if (x + w > kAtlasPage) {
            y += shelf;
            x = 0;
            shelf = 0;
        }
        at.push_back({x + kGutter, y + kGutter, p->area.w, p->area.h});
        x += w;
        width = std::max(width, x);
        shelf = std::max(shelf, h);
    }
    int height = y + shelf;
    double before = 0;
    for (int i : sparse) before += double(pages_[size_t(i)].w) * pages_[size_t(i)].h;
    // Worth a copy only when it frees a good part of what they hold.
    if (height > kAtlasPage || double(width) * height > 0.7 * before) return;
    SDL_Texture* t = nullptr;
    if (software_) {
        // Pages fills read are streaming: their pixels copied row by row.
        t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        QuadFill to;
        if (!t) return;
        if (!Lock(t, to)) {
            SDL_DestroyTexture(t);
            return;
        }
        uint8_t* dst = const_cast<uint8_t*>(to.src);
        for (int row = 0; row < height; ++row) std::memset(dst + size_t(row) * to.srcPitch, 0, size_t(width) * 4);
        for (size_t i = 0; i < move.size(); ++i) {
            QuadFill from;
            if (!readable_.count(move[i]->tex) || !Lock(move[i]->tex, from)) {
                SDL_DestroyTexture(t);
                return;
            }
            const SDL_Rect &a = move[i]->area, &b = at[i];
            for (int row = 0; row < a.h; ++row)
                std::memcpy(dst + size_t(b.y + row) * to.srcPitch + size_t(b.x) * 4,
                            from.src + size_t(a.y + row) * from.srcPitch + size_t(a.x) * 4, size_t(a.w) * 4);
        }
        readable_.insert(t);
    } else {
        t = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, width, height);
        if (!t) return;
        SDL_Texture* was = SDL_GetRenderTarget(r_);
        SDL_SetRenderTarget(r_, t);
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
        for (size_t i = 0; i < move.size(); ++i) {
            SDL_SetTextureBlendMode(move[i]->tex, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(r_, move[i]->tex, &move[i]->area, &at[i]);
        }
        SDL_SetRenderTarget(r_, was);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    for (int i : sparse) {
        readable_.erase(pages_[size_t(i)].tex);
        SDL_DestroyTexture(pages_[size_t(i)].tex);
        pages_[size_t(i)] = Page{};
    }
    Page pg;
    pg.tex = t;
    pg.w = width;
    pg.h = height;
    pg.live = int(move.size());
    int page = int(sparse[0]);
    pages_[size_t(page)] = pg;
    for (size_t i = 0; i < move.size(); ++i) {
        move[i]->tex = t;
        move[i]->page = page;
        move[i]->area = at[i];
        move[i]->texW = width;
        move[i]->texH = height;
    }
}

void SdlRenderer::PackAtlas(std::vector<std::pair<Picture*, RasterPool::Ticket>>& batch) {
    // Shelves of the tallest first, on a page just as tall as they need.
    std::vector<size_t> small;
    for (size_t i = 0; i < batch.size(); ++i) {
        SDL_Surface* s = batch[i].second->result;
        if (s && !batch[i].second->flat && batch[i].second->visible && s->w + 2 * kGutter <= kAtlasMaxSide &&
            s->h + 2 * kGutter <= kAtlasMaxSide)
            small.push_back(i);
    }
    std::stable_sort(small.begin(), small.end(), [&](size_t a, size_t b) {
        return batch[a].second->result->h > batch[b].second->result->h;
    });
    while (small.size() >= 2) {
        std::vector<std::pair<size_t, SDL_Rect>> at;
        int x = 0, y = 0, shelf = 0, width = 0;
        size_t n = 0;
        for (; n < small.size(); ++n) {
            SDL_Surface* s = batch[small[n]].second->result;
            int w = s->w + 2 * kGutter, h = s->h + 2 * kGutter;
            if (x + w > kAtlasPage) {
                y += shelf;
                x = 0;
                shelf = 0;
            }
            if (y + h > kAtlasPage) break;
            at.push_back({small[n], {x + kGutter, y + kGutter, s->w, s->h}});
            x += w;
            width = std::max(width, x);
            shelf = std::max(shelf, h);
        }
        int height = y + shelf;
        // The software renderer's pages are streaming, in the frame's format: fills read them.
        const Uint32 format = software_ ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_ABGR8888;
        SDL_Texture* t = height > 0 ? SDL_CreateTexture(r_, format,
                                                        software_ ? SDL_TEXTUREACCESS_STREAMING
                                                                  : SDL_TEXTUREACCESS_STATIC,
                                                        width, height)
                                    : nullptr;
        if (!t) break;  // they get textures of their own
        if (software_) readable_.insert(t);
        std::vector<Uint32> clear(size_t(width) * height, 0);
        SDL_UpdateTexture(t, nullptr, clear.data(), width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        Page pg;
        pg.tex = t;
        pg.w = width;
        pg.h = height;
        int page;
        auto free = std::find_if(pages_.begin(), pages_.end(), [](const Page& x) { return !x.tex; });
        if (free != pages_.end()) {
            *free = pg;
            page = int(free - pages_.begin());
        } else {
            pages_.push_back(pg);
            page = int(pages_.size()) - 1;
        }
        for (auto& [i, r] : at) {
            SDL_Surface* s = batch[i].second->result;
            SDL_Surface* conv = s->format->format == format ? s : SDL_ConvertSurfaceFormat(s, format, 0);
            if (!conv) continue;
            SDL_UpdateTexture(t, &r, conv->pixels, conv->pitch);
            if (conv != s) SDL_FreeSurface(conv);
            Picture& p = *batch[i].first;
            Drop(p);
            p.tex = t;
            p.page = page;
            p.area = r;
            p.texW = width;
            p.texH = height;
            ++pages_[size_t(page)].live;
            Install(p, batch[i].second, true);
            batch[i].second = nullptr;
        }
        if (pages_[size_t(page)].live == 0) {
            readable_.erase(t);
            SDL_DestroyTexture(t);
            pages_[size_t(page)] = Page{};
        }
        small.erase(small.begin(), small.begin() + long(n));
    }
}

bool SdlRenderer::Install(Picture& p, const RasterPool::Ticket& t, bool placed) {
    ++pictureGen_;
    p.untilDrawn = false;
    SDL_Surface* surf = t->result;
    t->result = nullptr;
    std::string why = t->error;
    if (t->flat) {
        Drop(p);
        p.flat = true;
        p.flatColour = t->flatColour;
        p.q = t->scale;
        return true;
    }
    // A picture that parses to nothing comes back empty or wholly transparent.
    if (surf && (surf->w <= 0 || surf->h <= 0 || !t->visible)) {
        SDL_FreeSurface(surf);
        surf = nullptr;
        why = "it holds no picture";
    }
    if (!surf) {
        Drop(p);
        LogOnce(LogLevel::Warning, "sprite:" + p.path,
                Format("cannot draw picture %s (%s): %s; drawn as a placeholder", p.path.c_str(), p.file.c_str(),
                       why.c_str()));
        p.failed = true;
        return false;
    }
    p.packed.clear();
    if (!placed && !t->packed.empty() && t->packed.w == surf->w && t->packed.h == surf->h)
        p.packed = std::move(t->packed);
    // Made for a standby scene while another is on screen that does not draw it: parked at once.
    bool park = !placed && !p.packed.empty() && !InList(p.scenes, scene_) && p.needFrame != frameNo_ && StandbyOnly(p);
    if (park) {
        Drop(p);
        p.area = {0, 0, surf->w, surf->h};
        p.texW = surf->w;
        p.texH = surf->h;
    } else if (!placed) {  // else PackAtlas put it in a page
        Drop(p);
        SDL_Texture* tex = TextureFrom(surf);
        if (!tex) {
            LogOnce(LogLevel::Warning, "sprite:" + p.path,
                    Format("cannot draw picture %s (%s): %s; drawn as a placeholder", p.path.c_str(),
                           p.file.c_str(), SDL_GetError()));
            SDL_FreeSurface(surf);
            p.failed = true;
            return false;
        }
        p.tex = tex;
        p.page = -1;
        p.area = {0, 0, surf->w, surf->h};
        p.texW = surf->w;
        p.texH = surf->h;
        if (t->opaque) opaque_.insert(tex);
    }
    p.opaque = t->opaque;
    SDL_FreeSurface(surf);
    p.q = t->scale;
    p.fullW = t->fullW;
    p.fullH = t->fullH;
    p.crop = {t->x0, t->y0, t->x1 - t->x0, t->y1 - t->y0};
    p.held = t->trimmed ? t->kept : p.crop;
    p.trimmed = t->trimmed;
    p.quarter = t->quarter;
    p.hollow = t->hollow;
    p.hole = t->hole;
    p.holeColour = t->holeColour;
    p.holeColourBottom = t->holeColourBottom;
    p.holeSegmentRows = t->holeSegmentRows;
    p.cropChecked = false;
    ++stats_.rasterised;
    return true;
}

bool SdlRenderer::VisiblePixels(const DrawCmd& c, const Picture& p, SDL_Rect& out) const {
    SDL_FPoint p0 = ToPixels(c.v[0].pos), p1 = ToPixels(c.v[1].pos), p3 = ToPixels(c.v[3].pos);
    auto same = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (!same(p0.y, p1.y) || !same(p0.x, p3.x) || same(p0.x, p1.x) || same(p0.y, p3.y)) return false;
    SDL_Rect view = clips_.empty() ? bounds_ : clips_.back();
    float s0, s1, t0, t1;
    if (!Range(p0.x, p1.x, float(view.x), float(view.x + view.w), s0, s1) ||
        !Range(p0.y, p3.y, float(view.y), float(view.y + view.h), t0, t1)) {
        out = {0, 0, 0, 0};
        return true;
    }
    auto lerp = [](float a, float b, float s) { return a + (b - a) * s; };
    float u0 = lerp(c.v[0].uv.x, c.v[1].uv.x, s0), u1 = lerp(c.v[0].uv.x, c.v[1].uv.x, s1);
    float v0 = lerp(c.v[0].uv.y, c.v[3].uv.y, t0), v1 = lerp(c.v[0].uv.y, c.v[3].uv.y, t1);
    if (u0 > u1) std::swap(u0, u1);
    if (v0 > v1) std::swap(v0, v1);
    int x0 = std::max(0, int(std::floor(u0 * p.fullW)) - kCropMargin);
    int y0 = std::max(0, int(std::floor(v0 * p.fullH)) - kCropMargin);
    int x1 = std::min(p.fullW, int(std::ceil(u1 * p.fullW)) + kCropMargin);
    int y1 = std::min(p.fullH, int(std::ceil(v1 * p.fullH)) + kCropMargin);
    out = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    return true;
}

void SdlRenderer::WaitForFrame(const dul::DrawList& list) {
    // What this frame cannot draw without, waited for together and installed together, so the
    // small ones of a scene opened cold share atlas pages as prepared ones do.
    std::vector<std::pair<Picture*, RasterPool::Ticket>> batch;
    for (const DrawCmd& c : list.cmds) {
        if (c.kind != DrawCmd::Kind::Quad || c.texture || !c.sprite || c.sprite->missing) continue;
        auto it = pictures_.find(c.sprite->path);
        if (it == pictures_.end()) continue;
        Picture& p = it->second;
        if (!p.job || p.tex || p.flat) continue;
        if (!p.untilDrawn || !RasterPool::Shared().Done(p.job)) ++stats_.waited;
        RasterPool::Shared().Wait(p.job);
        batch.emplace_back(&p, std::move(p.job));
        p.job.reset();
        std::erase(inFlight_, p.path);
    }
    if (batch.empty()) return;
    PackAtlas(batch);
    for (auto& [p, t] : batch)
        if (t) Install(*p, t);
}

void SdlRenderer::TrackGrowth(Picture& p) {
    float need = p.frameNeed;
    if (!p.tex || need <= p.q * 1.001f) {
        p.overFrames = 0;
        p.recentTop = 0;
        p.rising = false;
        p.lastNeed = need;
        return;
    }
    p.rising = p.overFrames == 0 || need > p.lastNeed * 1.0001f;
    ++p.overFrames;
    if (need >= p.recentTop || frameNo_ - p.recentTopFrame > kTopFrames) {
        p.recentTop = need;
        p.recentTopFrame = frameNo_;
    }
    p.lastNeed = need;
}

void SdlRenderer::GiveBack(const std::vector<Picture*>& drawn, const std::vector<uint64_t>& uploads) {
    if (lent_.empty()) return;
    for (const Picture* p : drawn)
        if (InList(lentFor_, p->path)) return;
    for (uint64_t id : uploads)
        if (std::find(lentForUploads_.begin(), lentForUploads_.end(), id) != lentForUploads_.end()) return;
    // What needed the room is gone: what was lent is made again in the background, long before
    // the player can open the scene it is for (the preview's cross comes first). What it was lent
    // for goes first (the preview's frame, a dialog's panel: made again when they show again), and
    // so do uploads no one holds any more (the preview's picture).
    for (const std::string& path : lentFor_)
        if (auto it = pictures_.find(path); it != pictures_.end() && it->second.tex && !it->second.job &&
                                            it->second.page < 0) {
            Drop(it->second);
            it->second.scenes.clear();
        }
    DropDeadUploads();
    for (auto& [path, scene] : lent_) {
        auto it = pictures_.find(path);
        if (it == pictures_.end()) continue;
        Picture& p = it->second;
        if (p.tex || p.job || p.failed) continue;
        SubmitAsHeld(p, kNext, scene);
    }
    lent_.clear();
    lentFor_.clear();
    lentForUploads_.clear();
}

void SdlRenderer::MakeRoom(const std::vector<Picture*>& drawn, size_t uploads, const std::vector<uint64_t>& newUploads) {
    // What the large pictures this frame shows and that are not made yet will take (a crop holds
    // about a screen).
    double screen = double(std::max(1, bounds_.w)) * std::max(1, bounds_.h);
    size_t want = 0;
    bool small = false;
    for (const Picture* p : drawn) {
        // (One made ahead that has not come in yet takes its room now.)
        if (p->tex || (p->job && !p->untilDrawn) || p->failed || p->bitmap || p->flat) continue;
        double w = std::ceil(p->size.x * p->frameNeed), h = std::ceil(p->size.y * p->frameNeed);
        if (w + 2 * kGutter > kAtlasMaxSide || h + 2 * kGutter > kAtlasMaxSide)
            want += size_t(std::min(w * h, screen * 1.1)) * 4;
        else
            small = true, want += size_t(w * h) * 4;
    }
    size_t large = want;
    want += uploads;
    if (want == 0) return;
    size_t held = TextureBytes();
    if (held + want <= kLiveBudget) return;
    held = DropLeftovers(held, want);
    if (held + want <= kLiveBudget) return;
    if (small) held = DropUndrawnPages(held);
    // Over the budget: the large pictures of this scene that it has drawn but no longer draws (a
    // background or a table the player replaced) go, the longest undrawn first; no other scene
    // needs them. Shown again, one is made again.
    held = DropOldestUntil(held, want, [&](const Picture& p) {
        return p.lastUsed >= sceneFrame_ && OnlyThisScene(p);
    });
    if (held + want <= kPeakBudget || (large == 0 && uploads == 0)) return;
    // Still over the peak (a snapshot's preview over a full scene): the large pictures kept only for
    // a scene to follow (the loading scene's background) are lent, the largest first, while what
    // needs the room shows; then they are made again (GiveBack).
    std::vector<Picture*> lend;
    for (auto& [k, p] : pictures_)
        if (Spare(p) && !p.scenes.empty() && !InList(p.scenes, scene_) &&
            std::any_of(p.scenes.begin(), p.scenes.end(), [&](const std::string& sc) { return InList(prepared_, sc); }))
            lend.push_back(&p);
    std::sort(lend.begin(), lend.end(), [](const Picture* a, const Picture* b) {
        return size_t(a->area.w) * a->area.h > size_t(b->area.w) * b->area.h;
    });
    for (Picture* p : lend) {
        if (held + want <= kPeakBudget) break;
        held -= std::min(held, HeldBytes(*p));
        if (!p->packed.empty()) {  // parked: made again from its copy when it shows, not lent
            Drop(*p);
            continue;
        }
        auto sc = std::find_if(p->scenes.begin(), p->scenes.end(), [&](const std::string& x) { return InList(prepared_, x); });
        lent_.emplace_back(p->path, *sc);
        Drop(*p);
    }
    if (lent_.empty()) return;
    for (const Picture* p : drawn)
        if (!p->tex && !p->job && !InList(lentFor_, p->path)) lentFor_.push_back(p->path);
    lentForUploads_.insert(lentForUploads_.end(), newUploads.begin(), newUploads.end());
}

size_t SdlRenderer::DropLeftovers(size_t held, size_t want) {
    // Over the budget, the large pictures kept from scenes before (shown by several, kept for
    // their return) that neither the scene on screen nor one prepared to follow names go first,
    // the longest unused first: the decorated cake in the loading scene on the way to the menu.
    return DropOldestUntil(held, want, [&](const Picture& p) {
        return std::none_of(p.scenes.begin(), p.scenes.end(),
                            [&](const std::string& sc) { return sc == scene_ || InList(prepared_, sc); });
    });
}

bool SdlRenderer::OnlyThisScene(const Picture& p) const {
    return !p.scenes.empty() &&
           std::all_of(p.scenes.begin(), p.scenes.end(), [&](const std::string& sc) { return sc == scene_; });
}

size_t SdlRenderer::HeldBytes(const Picture& p) { return size_t(p.area.w) * p.area.h * 4; }

bool SdlRenderer::Spare(const Picture& p) const {
    return p.tex && p.page < 0 && !p.job && !p.bitmap && p.needFrame != frameNo_;
}

size_t SdlRenderer::DropOldestUntil(size_t held, size_t want, const std::function<bool(const Picture&)>& which) {
    if (held + want <= kLiveBudget) return held;
    std::vector<Picture*> spare;
    for (auto& [k, p] : pictures_)
        if (Spare(p) && which(p)) spare.push_back(&p);
    std::sort(spare.begin(), spare.end(), [](const Picture* a, const Picture* b) { return a->lastUsed < b->lastUsed; });
    for (Picture* p : spare) {
        if (held + want <= kLiveBudget) break;
        held -= std::min(held, HeldBytes(*p));
        Drop(*p);
        p->scenes.clear();
    }
    return held;
}

size_t SdlRenderer::DropUndrawnPages(size_t held) {
    // An atlas page all of whose pictures this scene drew but this frame does not draw (the
    // pictures of a category the player left) goes whole; no other scene needs them. Shown again,
    // they are made again, together on a page.
    std::vector<int> undrawn(pages_.size(), 0);
    for (auto& [k, p] : pictures_) {
        if (!p.tex || p.page < 0) continue;
        bool gone = !p.job && p.lastUsed >= sceneFrame_ && p.needFrame != frameNo_ && OnlyThisScene(p);
        undrawn[size_t(p.page)] += gone ? 1 : -(1 << 20);
    }
    for (size_t i = 0; i < pages_.size(); ++i) {
        Page& pg = pages_[i];
        if (!pg.tex || undrawn[i] != pg.live) continue;
        held -= std::min(held, size_t(pg.w) * pg.h * 4);
        for (auto& [k, p] : pictures_)
            if (p.tex && p.page == int(i)) {
                Drop(p);
                p.scenes.clear();
            }
    }
    return held;
}

void SdlRenderer::PrepareFrame(const dul::DrawList& list) {
    // Each picture's largest need this frame (once a frame, however many quads show it), and how
    // long it has been above its raster.
    std::vector<Picture*> drawn;
    for (const DrawCmd& c : list.cmds) {
        if (c.kind != DrawCmd::Kind::Quad || c.texture || !c.sprite || c.sprite->missing) continue;
        const Sprite& s = *c.sprite;
        if (s.size.x <= 0 || s.size.y <= 0) continue;
        Picture& p = Entry(s);
        float need = ScaleFor(s, ShownScale(c), false);
        if (p.needFrame == frameNo_) {
            p.frameNeed = std::max(p.frameNeed, need);
            continue;
        }
        p.needFrame = frameNo_;
        p.frameNeed = need;
        drawn.push_back(&p);
    }
    // Parked pictures this frame draws, and those the scene just opened shows, come back first,
    // together.
    std::vector<Picture*> unpark;
    for (Picture* p : drawn)
        if (Parked(*p)) unpark.push_back(p);
    std::vector<Picture*> named;
    for (const std::string& path : toUnpark_)
        if (auto it = pictures_.find(path); it != pictures_.end() && Parked(it->second) &&
                                            std::find(unpark.begin(), unpark.end(), &it->second) == unpark.end())
            named.push_back(&it->second);
    toUnpark_.clear();
    unpark.insert(unpark.end(), named.begin(), named.end());
    Unpark(unpark);
    FreeSpareTextures();
    for (Picture* p : named)
        if (!p->tex && !p->job && !p->failed && p->q > 0) {
            SubmitAsHeld(*p, kCurrent, scene_);
        }
    for (Picture* p : drawn) TrackGrowth(*p);
    // Textures made at run time that this frame uploads first (a snapshot's preview).
    size_t uploads = 0;
    std::vector<uint64_t> shownUploads, newUploads;
    for (const DrawCmd& c : list.cmds) {
        if (c.kind != DrawCmd::Kind::Quad || !c.texture) continue;
        shownUploads.push_back(c.texture->id);
        auto it = uploaded_.find(c.texture->id);
        if (it == uploaded_.end() || !it->second.tex) {
            uploads += size_t(c.texture->width) * c.texture->height * 4;
            newUploads.push_back(c.texture->id);
        }
    }
    GiveBack(drawn, shownUploads);
    MakeRoom(drawn, uploads, newUploads);
    // Everything this frame shows that is not ready is started before anything is waited for,
    // so the pool rasterises it side by side.
    for (const DrawCmd& c : list.cmds) {
        if (c.kind != DrawCmd::Kind::Quad || c.texture || !c.sprite || c.sprite->missing) continue;
        const Sprite& s = *c.sprite;
        if (s.size.x <= 0 || s.size.y <= 0) continue;  // bitmaps: at draw time
        Picture& p = Entry(s);
        if (p.failed || p.bitmap || p.flat) continue;
        if (p.scenes.empty() || p.scenes.back() != scene_)
            if (std::find(p.scenes.begin(), p.scenes.end(), scene_) == p.scenes.end()) p.scenes.push_back(scene_);
        float shown = ShownScale(c);
        float q = ScaleFor(s, shown, p.tex != nullptr);
        if (std::fabs(p.shownAt - k_) > 1e-4f) {
            p.shownAt = k_;
            p.shownQ = 0;
        }
        // A brief growth is not the size it shows at.
        float seen = ScaleFor(s, shown, false);
        bool brief = p.tex && seen > p.q && seen <= p.q * kBriefGrowth;
        p.shownQ = std::max(p.shownQ, brief ? p.q : seen);
        if (p.drawnIn.empty() || p.drawnIn.back() != scene_)
            if (std::find(p.drawnIn.begin(), p.drawnIn.end(), scene_) == p.drawnIn.end()) p.drawnIn.push_back(scene_);
        if (frameNo_ - sceneFrame_ <= kEntryFrames && !InList(p.entryIn, scene_)) p.entryIn.push_back(scene_);
        if (!p.tex) {
            if (p.job) {
                RasterPool::Shared().Promote(p.job, kNow);
                continue;
            }
            // Only what is on screen of a large picture.
            SDL_Rect crop{0, 0, 0, 0};
            Picture probe = p;
            probe.fullW = int(std::ceil(s.size.x * q));
            probe.fullH = int(std::ceil(s.size.y * q));
            SDL_Rect vis;
            if (!p.whole && double(probe.fullW) * probe.fullH > kLargePicturePixels && VisiblePixels(c, probe, vis) &&
                vis.w > 0 && double(vis.w) * vis.h < kCropBelow * probe.fullW * probe.fullH)
                crop = vis;
            Submit(p, q, crop, kNow, scene_);
            continue;
        }
        if (p.quarter || p.hollow || p.trimmed) {
            auto same = [](float a, float b) { return std::fabs(a - b) < 1e-6f; };
            if (!same(c.v[0].uv.y, c.v[1].uv.y) || !same(c.v[0].uv.x, c.v[3].uv.x)) {
                p.plain = true;  // the whole picture, now
                Submit(p, p.q, {0, 0, 0, 0}, kNow, scene_);
                continue;
            }
        }
        bool cropped = !p.quarter && (p.crop.w < p.fullW || p.crop.h < p.fullH);
        if (cropped) {
            // Shown beyond its crop: the whole picture, now.
            SDL_Rect vis;
            bool known = VisiblePixels(c, p, vis);
            if (!known || (vis.w > 0 && !Contains(p.crop, vis))) {
                p.whole = true;
                Submit(p, p.q, {0, 0, 0, 0}, kNow, scene_);
                continue;
            }
        }
        // A raster that is at least as sharp and not wastefully larger serves, and one a little
        // less sharp while that does not last.
        float need = p.frameNeed;
        bool larger = need > p.q * 1.001f, small = larger && need <= p.q * kBriefGrowth;
        bool lasted = p.overFrames >= kSwingFrames || (p.overFrames >= kLastingFrames && !p.rising);
        if (small && !lasted) {
            larger = false;
        } else if (small) {
            q = ScaleFor(s, std::max(need, p.recentTop), false);  // its top, without headroom
            p.shownQ = std::max(p.shownQ, q);
        } else {
            // For the largest of the frame's quads of it, not this one: particles of one picture
            // come in many sizes, and a raster made for a smaller one is too small again next frame.
            q = ScaleFor(s, need, true);
        }
        if (larger || need * 2 <= p.q) {
            if (p.job) {
                if (!backgroundUpgrades_) RasterPool::Shared().Promote(p.job, kNow);
                continue;
            }
            SDL_Rect crop{0, 0, 0, 0};
            if (cropped) {
                float r = q / p.q;
                crop = {int(std::floor(p.crop.x * r)), int(std::floor(p.crop.y * r)), int(std::ceil(p.crop.w * r)) + 1,
                        int(std::ceil(p.crop.h * r)) + 1};
            }
            Submit(p, q, crop, backgroundUpgrades_ ? kLater : kNow, scene_);
            continue;
        }
        // First drawn whole though mostly off screen: keep only what shows.
        // (Not in a scene's first second: its entry frames are not to share the CPUs with it.)
        if (!p.cropChecked && !p.job && !p.quarter && frameNo_ - sceneFrame_ > kSettleFrames) {
            p.cropChecked = true;
            SDL_Rect vis;
            if (!cropped && !p.whole && double(p.fullW) * p.fullH > kLargePicturePixels && VisiblePixels(c, p, vis) &&
                vis.w > 0 && double(vis.w) * vis.h < kCropBelow * p.fullW * p.fullH)
                Submit(p, p.q, vis, kLater, scene_);
        }
    }
}

SdlRenderer::Resolved SdlRenderer::Resolve(const DrawCmd& c) {
    Resolved r;
    if (c.texture) {
        r.tex = Upload(*c.texture);
        r.placeholder = !r.tex;
        return r;
    }
    if (!c.sprite) return r;
    const Sprite& s = *c.sprite;
    if (s.missing) {  // already reported when it was loaded
        r.placeholder = true;
        return r;
    }
    Picture& p = Entry(s);
    if (p.bitmap && !p.tex && !p.failed) {
        SDL_Surface* surf = IMG_Load(p.file.c_str());
        if (!surf) {
            p.failed = true;
            LogOnce(LogLevel::Warning, "sprite:" + s.path,
                    Format("cannot draw picture %s (%s): %s; drawn as a placeholder", s.path.c_str(), p.file.c_str(),
                           IMG_GetError()));
        } else {
            if (s.size.x <= 0 || s.size.y <= 0)
                const_cast<Sprite&>(s).size = {float(surf->w), float(surf->h)};  // a bitmap's native size is its own
            p.size = s.size;
            ++pictureGen_;
            p.tex = TextureFrom(surf);
            p.area = {0, 0, surf->w, surf->h};
            p.texW = surf->w;
            p.texH = surf->h;
            p.fullW = surf->w;
            p.fullH = surf->h;
            p.crop = p.area;
            p.held = p.area;
            p.q = s.size.x > 0 ? surf->w / s.size.x : 1;
            if (p.tex && AllOpaque(surf)) opaque_.insert(p.tex);
            if (!p.tex) p.failed = true;
            SDL_FreeSurface(surf);
        }
    }
    // Not ready, or a sharper raster this frame waits for.
    if (p.job && ((!p.tex && !p.flat) || p.job->priority == kNow)) WaitFor(p);
    p.lastUsed = frameNo_;
    if (p.flat) {
        r.flat = true;
        r.colour = p.flatColour;
        return r;
    }
    if (p.failed || !p.tex) {
        r.placeholder = true;
        return r;
    }
    r.tex = p.tex;
    r.pic = &p;
    return r;
}

SDL_Texture* SdlRenderer::PictureTexture(const Sprite& s, float pixelsPerUnit, SDL_FRect* uv) {
    DrawCmd c;
    c.sprite = &s;
    Vec2 h = s.size * (pixelsPerUnit / std::max(1e-6f, k_) * 0.5f);
    c.v[0] = {{-h.x, -h.y}, {0, 1}, {1, 1, 1, 1}};
    c.v[1] = {{h.x, -h.y}, {1, 1}, {1, 1, 1, 1}};
    c.v[2] = {{h.x, h.y}, {1, 0}, {1, 1, 1, 1}};
    c.v[3] = {{-h.x, h.y}, {0, 0}, {1, 1, 1, 1}};
    dul::DrawList one;
    one.cmds.push_back(c);
    bool upgrades = backgroundUpgrades_;
    backgroundUpgrades_ = false;
    Picture& p = Entry(s);
    bool whole = p.whole;
    p.whole = true;  // whole, as a picture of its own
    if ((p.quarter || p.hollow || p.trimmed) && !p.job) {
        p.plain = true;
        Submit(p, p.q, {0, 0, 0, 0}, kNow, scene_);
    }
    p.plain = true;
    PrepareFrame(one);
    Resolved r = Resolve(c);
    p.whole = whole;
    backgroundUpgrades_ = upgrades;
    if (uv) {
        *uv = {0, 0, 1, 1};
        if (r.pic && r.tex) {
            float tw = float(r.pic->texW), th = float(r.pic->texH);
            *uv = {r.pic->area.x / tw, r.pic->area.y / th, r.pic->area.w / tw, r.pic->area.h / th};
        }
    }
    return r.tex;
}

void SdlRenderer::Prepare(const std::string& scene, const std::vector<ScenePicture>& pictures,
                          const RenderView& view, bool current) {
    if (!current && std::find(prepared_.begin(), prepared_.end(), scene) == prepared_.end())
        prepared_.push_back(scene);
    // At the size the window shows the view at.
    float fit = 1;
    if (window_ && outW_ > 0 && view.screen.x > 0 && view.screen.y > 0)
        fit = std::min(outW_ / view.screen.x, outH_ / view.screen.y);
    float k = view.scale * fit;
    Vec2 canvas = view.scale > 0 ? view.screen * (1 / view.scale) : Vec2{0, 0};
    auto tooLarge = [&](const Sprite& s, float q) {
        int fullW = int(std::ceil(s.size.x * q)), fullH = int(std::ceil(s.size.y * q));
        return fullW + 2 * kGutter > kAtlasMaxSide || fullH + 2 * kGutter > kAtlasMaxSide;
    };
    // A switched-off object that holds a picture made only when it shows (a dialog's panel) has
    // all of its pictures made then, together: its first frame waits for the panel anyway.
    std::unordered_set<int> later;
    size_t coming = 0;  // bytes of what is started here
    for (const ScenePicture& sp : pictures)
        if (!sp.shown && sp.hidden >= 0 && !sp.sprite->missing && sp.sprite->size.x > 0 && sp.sprite->size.y > 0 &&
            tooLarge(*sp.sprite, ScaleFor(*sp.sprite, k, false)))
            later.insert(sp.hidden);
    for (const ScenePicture& sp : pictures) {
        const Sprite& s = *sp.sprite;
        if (s.missing || s.size.x <= 0 || s.size.y <= 0) continue;
        Picture& p = Entry(s);
        if (std::find(p.scenes.begin(), p.scenes.end(), scene) == p.scenes.end()) p.scenes.push_back(scene);
        p.listed = p.listed || sp.listed;
        if (p.failed || p.bitmap || p.flat || p.job) continue;
        // As large as it was shown last time at this scale, or as it will be drawn (never below
        // the view's scale, as a frame sizes it).
        float q = ScaleFor(s, k * std::max({1.f, sp.drawnSize.x / s.size.x, sp.drawnSize.y / s.size.y}), false);
        if (std::fabs(p.shownAt - k) < 1e-4f) q = std::max(q, p.shownQ);
        // Made already, unless it is to be drawn larger than that (a button an ad shows larger).
        if (p.tex && (sp.drawnSize.x <= 0 || q <= p.q * 1.001f)) continue;
        if (Parked(p)) {
            // Its copy serves while it is as sharp as asked and not wastefully larger (one made
            // ahead: from the frame that first draws it).
            if (q <= p.q * 1.001f && q * 2 > p.q) {
                if (current && !sp.untilDrawn && (sp.shown || InList(p.entryIn, scene)) && !InList(toUnpark_, p.path))
                    toUnpark_.push_back(p.path);
                continue;
            }
            p.packed.clear();
        }
        if (!current && OnlyLater(p, scene)) continue;  // made when that scene opens
        int fullW = int(std::ceil(s.size.x * q)), fullH = int(std::ceil(s.size.y * q));
        // Pictures named but not shown at the start (dialogs, panels, the photo's frame) are made
        // when they first show, unless small enough for an atlas page and not held with a larger
        // one: memory goes to what shows.
        if (!sp.shown && (tooLarge(s, q) || (sp.hidden >= 0 && later.count(sp.hidden)))) continue;
        SDL_Rect crop{0, 0, 0, 0};
        if (p.q == q && p.fullW == fullW && (p.crop.w < fullW || p.crop.h < fullH) && !p.whole && !p.quarter) {
            crop = p.crop;  // as it was cropped when last shown
        } else if (sp.placed && !p.whole && double(fullW) * fullH > kLargePicturePixels) {
            crop = PlacedCrop(sp, canvas, fullW, fullH);  // where the file places it
        }
        Submit(p, q, crop, current ? kCurrent : kNext, scene);
        p.untilDrawn = sp.untilDrawn;
        if (!p.untilDrawn) coming += (crop.w > 0 ? size_t(crop.w) * crop.h : size_t(fullW) * fullH) * 4;
    }
    DropLeftovers(TextureBytes(), coming);
}

void SdlRenderer::PrepareAhead(const std::vector<ScenePicture>& pictures, float q, Vec2 canvas) {
    for (const ScenePicture& sp : pictures) {
        const Sprite& s = *sp.sprite;
        if (!sp.shown || s.missing || s.size.x <= 0 || s.size.y <= 0 || Early().jobs.count(s.path)) continue;
        std::string file = Resources::AssetRoot() + "/Resources/" + s.path + ".svg";
        std::error_code ec;
        if (!std::filesystem::exists(file, ec)) continue;
        auto t = std::make_shared<SvgRequest>();
        t->file = file;
        t->size = s.size;
        t->scale = std::min(q, kMaxPictureSide / std::max(s.size.x, s.size.y));
        int fullW = int(std::ceil(s.size.x * t->scale)), fullH = int(std::ceil(s.size.y * t->scale));
        if (sp.placed && double(fullW) * fullH > kLargePicturePixels) {
            SDL_Rect c = PlacedCrop(sp, canvas, fullW, fullH);
            if (c.w > 0) {
                t->x0 = c.x;
                t->y0 = c.y;
                t->x1 = c.x + c.w;
                t->y1 = c.y + c.h;
            }
        }
        t->priority = kCurrent;
        RasterPool::Shared().Submit(t);
        Early().jobs[s.path] = t;
    }
}

void SdlRenderer::SceneChanged(const std::string& scene, const std::vector<std::string>& comingNext) {
    ++pictureGen_;  // pages may move
    // Made ahead for a moment of the scene that closed that never came: freed once done.
    for (size_t i = 0; i < inFlight_.size();) {
        Picture& p = pictures_[inFlight_[i]];
        if (p.untilDrawn && p.jobScene != scene) {
            orphans_.push_back(std::move(p.job));
            p.job.reset();
            p.untilDrawn = false;
            inFlight_.erase(inFlight_.begin() + long(i));
        } else {
            ++i;
        }
    }
    std::vector<std::string> keep = prepared_;
    keep.push_back(scene);
    keep.insert(keep.end(), comingNext.begin(), comingNext.end());
    toUnpark_.clear();
    // What goes here may serve the new scene's parked pictures in its first frame.
    keepDropped_ = true;
    ParkStandby(scene);
    Evict(keep, scene);
    keepDropped_ = false;
    prepared_.clear();
    // What was lent is for scenes prepared before: the new scene prepares its own.
    lent_.clear();
    lentFor_.clear();
    lentForUploads_.clear();
    // Texts no frame of the scene that just closed drew go too.
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.lastUsed < sceneFrame_) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    DropDeadUploads();
    CompactPages();
    scene_ = scene;
    sceneFrame_ = frameNo_;
    undrawnDropped_ = false;
    // What was freed goes back to the system, from every thread's heap.
    RasterPool::Shared().TrimSoon();
}

void SdlRenderer::DropUndrawn() {
    // Large pictures made for the scene on screen that its file shows but that no frame has drawn
    // by the time it has settled (its code showed others in their place: the final scene's own
    // table under a carried one) go; should one show after all, it is made then.
    for (auto& [k, p] : pictures_)
        if (p.tex && p.page < 0 && !p.job && !p.listed && !p.bitmap && p.scenes.size() == 1 &&
            p.scenes[0] == scene_ && std::find(p.drawnIn.begin(), p.drawnIn.end(), scene_) == p.drawnIn.end()) {
            Drop(p);
            p.scenes.clear();
        }
}

bool SdlRenderer::OnlyLater(const Picture& p, const std::string& scene) const {
    return p.page < 0 && InList(p.drawnIn, scene) && !InList(p.entryIn, scene);
}

void SdlRenderer::Evict(const std::vector<std::string>& keep, const std::string& opened) {
    std::vector<Picture*> spare;
    for (auto& [k, p] : pictures_) {
        if (!p.tex || p.failed || p.bitmap) continue;
        // A scene to come needs for its first frames what it showed in them before; a large picture
        // it showed only later (the loading scene's interstitial) is made when it shows again.
        bool needed = std::any_of(p.scenes.begin(), p.scenes.end(), [&](const std::string& s) {
            return InList(keep, s) && (s == opened || !OnlyLater(p, s));
        });
        if (!needed) spare.push_back(&p);
    }
    // Pictures that more than one scene has shown (an ad banner, shared buttons) stay within the
    // budget, the most recently used first, and only while what is needed leaves room for them:
    // beside a heavy scene they go (and free their share of an atlas page). The rest go.
    std::sort(spare.begin(), spare.end(), [](const Picture* a, const Picture* b) { return a->lastUsed > b->lastUsed; });
    size_t needed = TextureBytes();
    for (Picture* p : spare) needed -= std::min(needed, HeldBytes(*p));
    size_t kept = 0;
    for (Picture* p : spare) {
        size_t bytes = HeldBytes(*p);
        if (p->drawnIn.size() >= 2 && kept + bytes <= kKeepBudget && needed + kept + bytes <= kLiveBudget) {
            kept += bytes;
            continue;
        }
        Drop(*p);
        p->scenes.clear();
    }
}

void SdlRenderer::Standby(const std::string& scene) {
    if (!InList(standby_, scene)) standby_.push_back(scene);
}

bool SdlRenderer::StandbyOnly(const Picture& p) const {
    return std::all_of(p.scenes.begin(), p.scenes.end(), [&](const std::string& sc) { return InList(standby_, sc); });
}

void SdlRenderer::ParkStandby(const std::string& opened) {
    if (standby_.empty()) return;
    for (auto& [k, p] : pictures_) {
        if (!p.tex || p.page >= 0 || p.job || p.bitmap || p.failed || p.scenes.empty() || !StandbyOnly(p) ||
            InList(p.scenes, opened))
            continue;
        if (!p.packed.empty()) {
            Drop(p);
            continue;
        }
        if (p.texW + 2 * kGutter <= kAtlasMaxSide && p.texH + 2 * kGutter <= kAtlasMaxSide) continue;
        LogOnce(LogLevel::Info, "park:" + p.path,
                Format("picture %s has no copy to park: rasterised again with one", p.path.c_str()));
        std::string scene = p.scenes.front();
        Drop(p);
        SubmitAsHeld(p, kLater, scene);
    }
}

void SdlRenderer::Unpark(const std::vector<Picture*>& which) {
    struct Job {
        Picture* p = nullptr;
        SDL_Texture* tex = nullptr;   // locked: unpacked straight into it
        SDL_Surface* surf = nullptr;  // else into this, then uploaded
        uint8_t* dst = nullptr;
        int pitch = 0;
        bool ok = false;
    };
    std::vector<Job> jobs;
    for (Picture* p : which) {
        if (!Parked(*p)) continue;
        Job j;
        j.p = p;
        const int w = p->packed.w, h = p->packed.h;
        if (software_ && p->packed.format == SDL_PIXELFORMAT_ARGB8888) {
            j.tex = TakeSpareTexture(w, h, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING);
            if (!j.tex) j.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
            void* px = nullptr;
            if (j.tex && SDL_LockTexture(j.tex, nullptr, &px, &j.pitch) == 0) {
                j.dst = static_cast<uint8_t*>(px);
            } else if (j.tex) {
                SDL_DestroyTexture(j.tex);
                j.tex = nullptr;
            }
        }
        if (!j.dst) {
            j.surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, p->packed.format);
            if (j.surf) {
                j.dst = static_cast<uint8_t*>(j.surf->pixels);
                j.pitch = j.surf->pitch;
            }
        }
        jobs.push_back(j);
    }
    if (jobs.empty()) return;
    // Every band of every copy side by side, the largest copies first.
    std::sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return size_t(a.p->packed.w) * a.p->packed.h > size_t(b.p->packed.w) * b.p->packed.h;
    });
    std::vector<std::pair<size_t, int>> bands;
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].ok = jobs[i].dst != nullptr;
        for (int b = 0; jobs[i].ok && b < jobs[i].p->packed.bands(); ++b) bands.emplace_back(i, b);
    }
    std::vector<std::atomic<bool>> bad(jobs.size());
    std::atomic<size_t> next{0};
    int parts = int(std::min<size_t>(bands.size(), size_t(RasterPool::Shared().threads()) + 1));
    RasterPool::Shared().Split(parts, [&](int) {
        for (size_t i; (i = next.fetch_add(1)) < bands.size();) {
            Job& j = jobs[bands[i].first];
            if (!UnpackBand(j.p->packed, bands[i].second, j.dst, j.pitch)) bad[bands[i].first] = true;
        }
    });
    for (size_t i = 0; i < jobs.size(); ++i)
        if (bad[i]) jobs[i].ok = false;
    for (Job& j : jobs) {
        Picture& p = *j.p;
        SDL_Texture* tex = nullptr;
        if (j.tex) {
            SDL_UnlockTexture(j.tex);
            if (j.ok) {
                tex = j.tex;
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
                readable_.insert(tex);
            } else {
                SDL_DestroyTexture(j.tex);
            }
        } else if (j.surf && j.ok) {
            tex = software_ ? nullptr
                            : TakeSpareTexture(j.surf->w, j.surf->h, j.surf->format->format, SDL_TEXTUREACCESS_STATIC);
            if (tex && SDL_UpdateTexture(tex, nullptr, j.surf->pixels, j.surf->pitch) == 0) {
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            } else {
                if (tex) SDL_DestroyTexture(tex);
                tex = TextureFrom(j.surf);
            }
        }
        if (j.surf) SDL_FreeSurface(j.surf);
        if (!tex) {
            LogOnce(LogLevel::Warning, "unpark:" + p.path,
                    Format("cannot make picture %s again from its copy (%s): rasterised again", p.path.c_str(),
                           j.ok ? SDL_GetError() : "the copy does not unpack"));
            p.packed.clear();
            continue;
        }
        ++pictureGen_;
        p.tex = tex;
        p.page = -1;
        p.area = {0, 0, p.packed.w, p.packed.h};
        p.texW = p.packed.w;
        p.texH = p.packed.h;
        if (p.opaque) opaque_.insert(tex);
        ++stats_.restored;
    }
}

SDL_Texture* SdlRenderer::TextureFrom(SDL_Surface* surf) {
    SDL_Texture* tex = software_ ? MakeReadableTexture(r_, surf) : nullptr;
    if (tex) readable_.insert(tex);
    else tex = MakeTexture(r_, surf);
    return tex;
}

SDL_Texture* SdlRenderer::TakeSpareTexture(int w, int h, Uint32 format, int access) {
    for (size_t i = 0; i < spareTextures_.size(); ++i) {
        Uint32 f = 0;
        int a = 0, tw = 0, th = 0;
        SDL_Texture* t = spareTextures_[i];
        if (SDL_QueryTexture(t, &f, &a, &tw, &th) != 0 || tw != w || th != h || f != format || a != access) continue;
        spareTextures_.erase(spareTextures_.begin() + long(i));
        return t;
    }
    return nullptr;
}

void SdlRenderer::FreeSpareTextures() {
    for (SDL_Texture* t : spareTextures_) {
        readable_.erase(t);
        SDL_DestroyTexture(t);
    }
    spareTextures_.clear();
}

size_t SdlRenderer::ParkedBytes() const {
    size_t n = 0;
    for (auto& [k, p] : pictures_)
        if (Parked(p)) n += p.packed.size();
    return n;
}

void SdlRenderer::SpoilParkedCopies() {
    for (auto& [k, p] : pictures_)
        if (Parked(p)) std::fill(p.packed.data.begin(), p.packed.data.end(), char(0xFF));
}

size_t SdlRenderer::TextureBytes() const {
    size_t n = 0;
    for (auto& [k, p] : pictures_)
        if (p.tex && p.page < 0) n += HeldBytes(p);
    for (auto& pg : pages_)
        if (pg.tex) n += size_t(pg.w) * pg.h * 4;
    for (auto& [k, t] : texts_) n += size_t(t.w) * t.h * 4;
    for (auto& [k, u] : uploaded_) n += TexBytes(u.tex);
    return n;
}

std::string SdlRenderer::CacheReport() const {
    std::string out;
    for (auto& [k, p] : pictures_) {
        if (!p.tex && !p.job && !Parked(p)) continue;
        std::string scenes;
        for (auto& s : p.scenes) scenes += " " + s;
        std::string parked = Parked(p) ? Format(" (parked, %.2f MB copy)", p.packed.size() / 1e6) : "";
        out += Format("%-60s %8.2f MB q %.3f (shown %.3f) %dx%d of %dx%d page %d%s%s%s\n", k.c_str(),
                      p.page < 0 && p.tex ? p.area.w * p.area.h * 4 / 1e6 : 0.0, p.q, p.shownQ, p.crop.w, p.crop.h,
                      p.fullW, p.fullH, p.page, p.job ? " (job)" : "", parked.c_str(), scenes.c_str());
    }
    int pages = 0;
    double pixels = 0;
    for (size_t i = 0; i < pages_.size(); ++i)
        if (const Page& pg = pages_[i]; pg.tex) {
            ++pages;
            pixels += double(pg.w) * pg.h;
            out += Format("page %zu %dx%d %.2f MB, %d pictures\n", i, pg.w, pg.h, pg.w * pg.h * 4 / 1e6, pg.live);
        }
    size_t texts = 0;
    for (auto& [k, t] : texts_) texts += size_t(t.w) * t.h * 4;
    out += Format("pages %d (%.1f MB), texts %zu (%.2f MB), frame %.1f MB, parked copies %.2f MB\n", pages,
                  pixels * 4 / 1e6, texts_.size(), texts / 1e6,
                  frameTexW_ * frameTexH_ * 4 / 1e6, ParkedBytes() / 1e6);
    return out;
}

void SdlRenderer::DropDeadUploads() {
    for (auto it = uploaded_.begin(); it != uploaded_.end();) {
        if (it->second.owner.expired()) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = uploaded_.erase(it);
        } else {
            ++it;
        }
    }
}

bool SdlRenderer::Capture() {
    // A window's frame is drawn again, at the view's own size, into a target that can be read.
    if (capturedFrame_ == frameNo_ && (frame_ || direct_)) return true;
    if (!lastList_) return false;
    BeginFrame(lastView_);
    DrawList(*lastList_);
    capturedFrame_ = frameNo_;
    if (window_) {
        // The back buffer is drawn again too, as the window shows it.
        SDL_SetRenderTarget(r_, nullptr);
        exposed_ = true;
    }
    return frame_ != nullptr || direct_;
}

bool SdlRenderer::ReadPixels(int x, int y, int w, int h, uint8_t* rgb) {
    if (!Capture()) return false;
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > frameTexW_ || y + h > frameTexH_) return false;
    SDL_Texture* was = SDL_GetRenderTarget(r_);
    SDL_SetRenderTarget(r_, frame_);
    SDL_Rect rect{x, frameTexH_ - y - h, w, h};
    bool ok = SDL_RenderReadPixels(r_, &rect, SDL_PIXELFORMAT_RGB24, rgb, w * 3) == 0;
    if (!ok) LogOnce(LogLevel::Warning, "render:read", Format("cannot read the frame back: %s", SDL_GetError()));
    SDL_SetRenderTarget(r_, was);
    return ok;
}

void SdlRenderer::Present() {
    if (!window_ || !presentPending_) return;
    presentPending_ = false;
    if (!subBuffer_) {
        SDL_RenderPresent(r_);
        // Looked up once the first frame is on screen, so its present waits for nothing more; the
        // next frame is drawn whole, as what a swap left behind is not to be drawn over.
        if (!subBufferTried_ && !software_) {
            subBufferTried_ = true;
            subBuffer_ = SubBufferPresent::For(window_, r_);
            if (subBuffer_) exposed_ = true;
        }
        return;
    }
    // Never swapped: the back buffer keeps this frame for the next one to draw over. The window's
    // own size (a capture since the frame was drawn has laid out another target), and nothing
    // outside it: X refuses such a copy, and by default ends the process for it.
    SDL_RenderFlush(r_);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r_, &ow, &oh);
    SDL_Rect window{0, 0, ow, oh}, r;
    for (const SDL_Rect& d : presentRects_)
        if (SDL_IntersectRect(&d, &window, &r)) subBuffer_->Copy(r, oh);
}

bool SdlRenderer::SavePng(const std::string& file) {
    if (!lastList_ && !frame_) {
        LogError(Format("cannot save %s: nothing was drawn", file.c_str()));
        return false;
    }
    if (!Capture()) {
        LogError(Format("cannot save %s: the frame cannot be read", file.c_str()));
        return false;
    }
    auto t = Texture::Create(frameTexW_, frameTexH_);
    if (!ReadPixels(0, 0, frameTexW_, frameTexH_, t->pixels.data())) {
        LogError(Format("cannot save %s: the frame cannot be read", file.c_str()));
        return false;
    }
    std::vector<uint8_t> png;
    return EncodePng(*t, png) && WriteFileBytes(file, png);
}

void SdlRenderer::ApplyClip() {
    if (clips_.empty()) {
        clipEmpty_ = false;
        // A letterboxed view never draws on its bars; a partial frame only in its damage.
        SDL_RenderSetClipRect(r_, damaged_ ? &damage_ : letterboxed_ ? &bounds_ : nullptr);
        return;
    }
    SDL_Rect r = clips_.back(), cut;
    if (damaged_) r = SDL_IntersectRect(&r, &damage_, &cut) ? cut : SDL_Rect{r.x, r.y, 0, 0};
    clipEmpty_ = r.w <= 0 || r.h <= 0;
    if (!clipEmpty_) SDL_RenderSetClipRect(r_, &r);
}

bool SdlRenderer::Touches(const DrawCmd& c) const {
    SDL_Vertex q[4];
    for (int i = 0; i < 4; ++i) q[i].position = ToPixels(c.v[i].pos);
    SDL_Rect b = Bounds(q);
    return SDL_HasIntersection(&b, &damage_);
}

bool SdlRenderer::EmitQuarters(const SDL_Vertex (&q)[4], const Picture& p) {
    float u0 = q[0].tex_coord.x, u1 = q[1].tex_coord.x, v0 = q[0].tex_coord.y, v1 = q[3].tex_coord.y;
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-6f; };
    if (!same(q[1].tex_coord.y, v0) || !same(q[3].tex_coord.x, u0) || same(u0, u1) || same(v0, v1)) return false;
    Piecewise pieces(piecewise_);
    float tw = float(p.texW), th = float(p.texH);
    // Quarters top left, top right, bottom right, bottom left; each lands on the top-left one by
    // turns of (u, v) -> (v, 1 - u).
    const float box[4][4] = {{0, 0.5f, 0, 0.5f}, {0.5f, 1, 0, 0.5f}, {0.5f, 1, 0.5f, 1}, {0, 0.5f, 0.5f, 1}};
    for (int k = 0; k < 4; ++k) {
        SDL_Vertex sub[4];
        float uv[4][2];
        if (!CutQuad(q, u0, u1, v0, v1, box[k][0], box[k][1], box[k][2], box[k][3], sub, uv)) continue;
        for (int i = 0; i < 4; ++i) {
            float pu = uv[i][0], pv = uv[i][1];
            for (int turn = 0; turn < k; ++turn) {
                float nu = pv, nv = 1 - pu;
                pu = nu;
                pv = nv;
            }
            sub[i].tex_coord = {(pu * p.fullW - p.held.x + p.area.x) / tw, (pv * p.fullH - p.held.y + p.area.y) / th};
        }
        Emit(sub);
    }
    return true;
}

bool SdlRenderer::PlaceFill(QuadFill& f, const SDL_Vertex (&q)[4], double W, double H, bool& empty) const {
    empty = false;
    auto near = [](float a, float b, float tol) { return std::fabs(a - b) < tol; };
    for (int i = 1; i < 4; ++i)
        if (std::memcmp(&q[i].color, &q[0].color, sizeof(SDL_Color)) != 0) return false;
    const SDL_FPoint &p0 = q[0].position, &p1 = q[1].position, &p2 = q[2].position, &p3 = q[3].position;
    const SDL_FPoint &t0 = q[0].tex_coord, &t1 = q[1].tex_coord, &t2 = q[2].tex_coord, &t3 = q[3].tex_coord;
    if (!near(p2.x, p1.x + p3.x - p0.x, 0.5f) || !near(p2.y, p1.y + p3.y - p0.y, 0.5f)) return false;
    if (W > 0 && (!near(t2.x, t1.x + t3.x - t0.x, 1e-4f) || !near(t2.y, t1.y + t3.y - t0.y, 1e-4f))) return false;
    const SDL_Color& c = q[0].color;
    double ax = p1.x - p0.x, ay = p1.y - p0.y, bx = p3.x - p0.x, by = p3.y - p0.y;
    double det = ax * by - ay * bx;
    SDL_Rect clip = clips_.empty() ? bounds_ : clips_.back();
    SDL_Rect whole{0, 0, surface_->w, surface_->h};
    float minY = std::min({p0.y, p1.y, p2.y, p3.y}), maxY = std::max({p0.y, p1.y, p2.y, p3.y});
    // No area, nothing of it shows, or all of it clear: nothing to draw.
    if (std::fabs(det) < 1e-6 || c.a == 0 || !SDL_IntersectRect(&clip, &whole, &clip)) {
        empty = true;
        return true;
    }
    f.y0 = std::max(clip.y, int(std::floor(minY)));
    f.y1 = std::min(clip.y + clip.h, int(std::ceil(maxY)) + 1);
    f.clipX0 = clip.x;
    f.clipX1 = clip.x + clip.w;
    if (f.y1 <= f.y0) {
        empty = true;
        return true;
    }
    f.pixels = std::min(std::fabs(det), double(f.y1 - f.y0) * clip.w);
    // (x, y) = p0 + s a + t b, inverted; then the picture's position from (s, t).
    f.sx = by / det;
    f.sy = -bx / det;
    f.s0 = -(p0.x * f.sx + p0.y * f.sy);
    f.tx = -ay / det;
    f.ty = ax / det;
    f.t0 = -(p0.x * f.tx + p0.y * f.ty);
    double du = (t1.x - t0.x) * W, dv = (t3.x - t0.x) * W, eu = (t1.y - t0.y) * H, ev = (t3.y - t0.y) * H;
    f.X0 = t0.x * W + du * f.s0 + dv * f.t0;
    f.Xx = du * f.sx + dv * f.tx;
    f.Xy = du * f.sy + dv * f.ty;
    f.Y0 = t0.y * H + eu * f.s0 + ev * f.t0;
    f.Yx = eu * f.sx + ev * f.tx;
    f.Yy = eu * f.sy + ev * f.ty;
    f.mod[0] = c.b;
    f.mod[1] = c.g;
    f.mod[2] = c.r;
    f.mod[3] = c.a;
    f.modulated = c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255;
    f.colour = (uint32_t(c.a) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    return true;
}

bool SdlRenderer::Lock(SDL_Texture* tex, QuadFill& f) {
    // The software renderer's lock of a streaming texture hands out its own pixels, which stay
    // where they are while it lives: nothing is copied, and nothing needs the lock held.
    void* px = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, nullptr, &px, &pitch) != 0) return false;
    SDL_UnlockTexture(tex);
    f.src = static_cast<const uint8_t*>(px);
    f.srcPitch = pitch;
    return true;
}

void SdlRenderer::AddFill(const QuadFill& f) {
    // What SDL holds queued is drawn first: the fill lands in draw order.
    Flush();
    SDL_RenderFlush(r_);
    fills_.push_back(f);
    ++stats_.fills;
}

bool SdlRenderer::FillQuarters(const SDL_Vertex (&q)[4], const Picture& p) {
    if (!softwareFills_ || !direct_ || !readable_.count(p.tex) || clipEmpty_ || p.fullW != p.fullH) return false;
    QuadFill f;
    bool empty = false;
    if (!PlaceFill(f, q, p.fullW, p.fullH, empty)) return false;
    if (empty) return true;
    f.quarter = true;
    f.side = p.fullW;
    f.offX = p.area.x - p.held.x;
    f.offY = p.area.y - p.held.y;
    f.texelX0 = p.area.x;
    f.texelY0 = p.area.y;
    f.texelX1 = p.area.x + p.area.w - 1;
    f.texelY1 = p.area.y + p.area.h - 1;
    if (!Lock(p.tex, f)) return false;
    AddFill(f);
    return true;
}

bool SdlRenderer::FillQuad(const SDL_Vertex (&quad)[4]) {
    if (!softwareFills_ || !direct_ || clipEmpty_ || (batchTex_ && !readable_.count(batchTex_))) return false;
    QuadFill f;
    bool empty = false;
    SDL_Vertex q[4];
    std::copy(quad, quad + 4, q);
    int tw = 0, th = 0;
    if (batchTex_) {
        SDL_QueryTexture(batchTex_, nullptr, nullptr, &tw, &th);
        // Shown at its raster's size: each pixel one texel, as SDL copies it. Not the pieces of one
        // picture, whose texels need not all line up alike.
        f.nearest = !piecewise_ && SnapToTexels(q, tw, th);
    }
    if (!PlaceFill(f, q, tw, th, empty)) return false;
    if (empty) return true;
    if (!batchTex_) {
        f.copy = q[0].color.a == 255;
        AddFill(f);
        return true;
    }
    if (f.nearest) {
        // Exactly a texel a pixel from its top left corner on (a raster's sides are rounded up, so
        // it can hold a texel more than shown): whole rows copy as they are.
        const double xa = std::min(q[0].position.x, q[1].position.x), ya = std::min(q[0].position.y, q[3].position.y);
        const double Xa = f.X0 + f.Xx * xa + f.Xy * ya, Ya = f.Y0 + f.Yx * xa + f.Yy * ya;
        f.Xx = f.Yy = 1;
        f.Xy = f.Yx = 0;
        f.X0 = Xa - xa;
        f.Y0 = Ya - ya;
    }
    SDL_Rect area = fillArea_, whole{0, 0, tw, th};
    if (area.w <= 0 || !SDL_IntersectRect(&area, &whole, &area)) area = whole;
    f.texelX0 = area.x;
    f.texelY0 = area.y;
    f.texelX1 = area.x + area.w - 1;
    f.texelY1 = area.y + area.h - 1;
    f.copy = q[0].color.a == 255 && opaque_.count(batchTex_);
    if (!Lock(batchTex_, f)) return false;
    AddFill(f);
    return true;
}

void SdlRenderer::RunFills() {
    if (fills_.empty()) return;
    int y0 = fills_[0].y0, y1 = fills_[0].y1;
    double pixels = 0;
    for (const QuadFill& f : fills_) {
        y0 = std::min(y0, f.y0);
        y1 = std::max(y1, f.y1);
        pixels += f.pixels;
    }
    uint8_t* dst = static_cast<uint8_t*>(surface_->pixels);
    const int pitch = surface_->pitch;
    // Bands of rows, each drawing every quad that reaches it in order: draw order holds in every
    // band, and no two bands write one pixel.
    auto band = [&](int b0, int b1) {
        for (const QuadFill& f : fills_) {
            int a = std::max(b0, f.y0), b = std::min(b1, f.y1);
            if (a < b) FillRows(f, dst, pitch, a, b);
        }
    };
    const int cpus = RasterPool::Shared().threads();
    // Some shares more than threads: whoever is done first takes the next.
    const int parts = cpus > 1 && pixels > kSplitFillPixels ? std::min(4 * cpus, (y1 - y0 + 31) / 32) : 1;
    if (parts > 1) {
        const int rows = ((y1 - y0 + parts - 1) / parts + 7) / 8 * 8;
        RasterPool::Shared().Split(parts, [&](int i) { band(std::min(y1, y0 + i * rows), std::min(y1, y0 + (i + 1) * rows)); });
    } else {
        band(y0, y1);
    }
    fills_.clear();
}

bool SdlRenderer::EmitHollow(const SDL_Vertex (&q)[4], const Picture& p) {
    float u0 = q[0].tex_coord.x, u1 = q[1].tex_coord.x, v0 = q[0].tex_coord.y, v1 = q[3].tex_coord.y;
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-6f; };
    if (!same(q[1].tex_coord.y, v0) || !same(q[3].tex_coord.x, u0) || same(u0, u1) || same(v0, v1)) return false;
    Piecewise pieces(piecewise_);
    // The raster's pixels cut into three columns and three rows by the hole; the middle row's
    // sides into the segments they are stored in.
    const int hx0 = p.hole.x, hx1 = p.hole.x + p.hole.w, hy0 = p.hole.y, hy1 = p.hole.y + p.hole.h;
    const int top = hy0 + 1, bottom = p.held.h - hy1 + 1, left = hx0 + 1, right = p.held.w - hx1 + 1;
    const int stride = left + right + 1, seg = std::max(1, p.holeSegmentRows);
    const float xs[4] = {0, float(hx0), float(hx1), float(p.held.w)};
    float tw = float(p.texW), th = float(p.texH);
    bool hasMiddle = false;
    // One piece: raster pixels [x0, x1) x [y0, y1), which lie in the texture `dx`, `dy` from there.
    auto piece = [&](float x0, float x1, float y0, float y1, float dx, float dy, bool plain) {
        SDL_Vertex cell[4];
        float uv[4][2];
        if (!CutQuad(q, u0, u1, v0, v1, (p.held.x + x0) / p.fullW, (p.held.x + x1) / p.fullW,
                     (p.held.y + y0) / p.fullH, (p.held.y + y1) / p.fullH, cell, uv))
            return;
        for (int k = 0; k < 4; ++k) {
            float pu = uv[k][0], pv = uv[k][1];
            float x = pu * p.fullW - p.held.x + dx, y = pv * p.fullH - p.held.y + dy;
            cell[k].tex_coord = {(x + p.area.x) / tw, (y + p.area.y) / th};
        }
        if (plain) {
            hasMiddle = true;
        } else {
            Emit(cell);
        }
    };
    for (int i = 0; i < 3; ++i) {
        piece(xs[i], xs[i + 1], 0, float(hy0), 0, 0, false);
        piece(xs[i], xs[i + 1], float(hy1), float(p.held.h), 0, float(top - (hy1 - 1)), false);
    }
    piece(float(hx0), float(hx1), float(hy0), float(hy1), 0, 0, true);
    for (int k = 0; hy0 + k * seg < hy1; ++k) {
        float y0 = float(hy0 + k * seg), y1 = float(std::min(hy1, hy0 + (k + 1) * seg));
        float dy = float(top + bottom + 1 + 1) - y0;
        piece(0, float(hx0), y0, y1, float(k * stride), dy, false);
        piece(float(hx1), float(p.held.w), y0, y1, float(k * stride + left - (hx1 - 1)), dy, false);
    }
    if (hasMiddle) {
        Flush();
        batchTex_ = nullptr;
        ++stats_.textureSwitches;
        // In bands of whole rows, one colour each, a level of the shade apart (one band when plain),
        // so they meet the pieces around them as those meet each other.
        const SDL_Color &a = p.holeColour, &b = p.holeColourBottom;
        int levels = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
        const int rows = hy1 - hy0, bands = std::clamp(levels + 1, 1, rows);
        for (int k = 0; k < bands; ++k) {
            const int r0 = hy0 + rows * k / bands, r1 = hy0 + rows * (k + 1) / bands;
            SDL_Vertex band[4];
            float uv[4][2];
            if (!CutQuad(q, u0, u1, v0, v1, (p.held.x + hx0) / float(p.fullW), (p.held.x + hx1) / float(p.fullW),
                         (p.held.y + r0) / float(p.fullH), (p.held.y + r1) / float(p.fullH), band, uv))
                continue;
            // The colour of the band's middle row.
            const float t = rows > 1 ? std::clamp((0.5f * (r0 + r1 - 1) - hy0) / float(rows - 1), 0.f, 1.f) : 0.f;
            for (SDL_Vertex& v : band) {
                auto mix = [t](Uint8 top, Uint8 bottom, Uint8 tint) {
                    return Uint8(std::lround(tint * (top + t * (bottom - top)) / 255));
                };
                v.color = {mix(a.r, b.r, v.color.r), mix(a.g, b.g, v.color.g), mix(a.b, b.b, v.color.b),
                           mix(a.a, b.a, v.color.a)};
            }
            Emit(band);
        }
    }
    return true;
}

void SdlRenderer::Emit(const SDL_Vertex (&q)[4]) {
    if (!software_) {
        Append(q);
        return;
    }
    if (FillQuad(q)) return;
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
    float x0 = float(bounds_.x), y0 = float(bounds_.y), x1 = float(bounds_.x + bounds_.w),
          y1 = float(bounds_.y + bounds_.h);
    if (!clips_.empty()) {
        const SDL_Rect& c = clips_.back();
        x0 = std::max(x0, float(c.x));
        y0 = std::max(y0, float(c.y));
        x1 = std::min(x1, float(c.x + c.w));
        y1 = std::min(y1, float(c.y + c.h));
    }
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            float s0 = float(i) / nu, s1 = float(i + 1) / nu, t0 = float(j) / nv, t1 = float(j + 1) / nv;
            SDL_Vertex c[4] = {At(q, s0, t0), At(q, s1, t0), At(q, s1, t1), At(q, s0, t1)};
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
    RunFills();
    SDL_Color c = q[0].color;
    SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p3.y), std::fabs(p1.x - p0.x), std::fabs(p3.y - p0.y)};
    if (piecewise_) {
        // The renderer cuts a copy's place to whole pixels by its corner and its size apart, which
        // can leave a pixel between two pieces: each edge to its nearest pixel instead.
        float x0 = std::round(dst.x), y0 = std::round(dst.y);
        dst = {x0, y0, std::round(dst.x + dst.w) - x0, std::round(dst.y + dst.h) - y0};
    }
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

bool SnapToTexels(SDL_Vertex (&q)[4], int texW, int texH) {
    auto near = [](float a, float b, float tol) { return std::fabs(a - b) < tol; };
    const float tw = float(texW), th = float(texH);
    const SDL_FPoint &p0 = q[0].position, &p1 = q[1].position, &p2 = q[2].position, &p3 = q[3].position;
    // Upright, unflipped, and across its whole span within a pixel of one texel per pixel.
    bool oneToOne = near(p0.y, p1.y, 0.01f) && near(p3.y, p2.y, 0.01f) && near(p0.x, p3.x, 0.01f) &&
                    near(p1.x, p2.x, 0.01f) && near(q[0].tex_coord.y, q[1].tex_coord.y, 1e-6f) &&
                    near(q[0].tex_coord.x, q[3].tex_coord.x, 1e-6f) &&
                    near(p1.x - p0.x, (q[1].tex_coord.x - q[0].tex_coord.x) * tw, 1.f) &&
                    near(p3.y - p0.y, (q[3].tex_coord.y - q[0].tex_coord.y) * th, 1.f) && p1.x > p0.x &&
                    p3.y != p0.y;
    if (!oneToOne) return false;
    // Where the texture's first texel starts on screen, moved to a pixel's edge.
    float ox = p0.x - q[0].tex_coord.x * tw, oy = p0.y - q[0].tex_coord.y * th;
    float dx = std::round(ox) - ox, dy = std::round(oy) - oy;
    for (auto& v : q) {
        v.position.x += dx;
        v.position.y += dy;
    }
    return true;
}

void SdlRenderer::FilterFor(SDL_Texture* tex, bool nearest) {
    // A picture drawn at its raster's own size on whole pixels needs no filtering: the same pixels
    // for about a third less of a software rasteriser's work (llvmpipe: the full-screen
    // background of every scene).
    SDL_ScaleMode mode = nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear, was = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(tex, &was);
    if (was == mode) return;
    // SDL sets a texture's filtering at once: what is queued of it is drawn first.
    Flush();
    SDL_RenderFlush(r_);
    SDL_SetTextureScaleMode(tex, mode);
}

void SdlRenderer::Append(const SDL_Vertex (&q)[4]) {
    int base = int(verts_.size());
    // A quad cut to its crop can land a rounding error outside the texture (-1e-8), and SDL
    // refuses the whole call for one such coordinate: the batch would not be drawn at all.
    for (int i = 0; i < 4; ++i) {
        SDL_Vertex v = q[i];
        v.tex_coord.x = std::clamp(v.tex_coord.x, 0.f, 1.f);
        v.tex_coord.y = std::clamp(v.tex_coord.y, 0.f, 1.f);
        verts_.push_back(v);
    }
    // SDL's software renderer loses a quarter turn of the picture on an upright quad; a hair's
    // breadth of skew keeps it on its general path.
    if (software_) {
        SDL_FPoint p0 = q[0].position, p1 = q[1].position;
        // Turned: its first side upright, or that side level while the picture runs down it (the
        // side pieces of a hollow picture, the turned quarters).
        float du = std::fabs(q[1].tex_coord.x - q[0].tex_coord.x), dv = std::fabs(q[1].tex_coord.y - q[0].tex_coord.y);
        bool level = std::fabs(p1.y - p0.y) < 0.01f && std::fabs(p1.x - p0.x) >= 0.01f;
        if ((std::fabs(p1.x - p0.x) < 0.01f && std::fabs(p1.y - p0.y) >= 0.01f) || (level && dv > du))
            verts_[base + 2].position.x += 0.01f;
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void SdlRenderer::Flush() {
    if (!verts_.empty()) {
        RunFills();
        // Opaque pictures drawn at full alpha need no blending, which the software renderer
        // does slowly.
        if (batchTex_) {
            bool solid = opaque_.count(batchTex_) > 0;
            for (size_t i = 0; solid && i < verts_.size(); ++i) solid = verts_[i].color.a == 255;
            SDL_SetTextureBlendMode(batchTex_, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        if (record_) {
            SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
            SDL_ScaleMode scale = SDL_ScaleModeLinear;
            if (batchTex_) {
                SDL_GetTextureBlendMode(batchTex_, &mode);
                SDL_GetTextureScaleMode(batchTex_, &scale);
            } else {
                SDL_GetRenderDrawBlendMode(r_, &mode);
            }
            record_->push_back({batchTex_, mode, scale, verts_, indices_});
        }
        if (SDL_RenderGeometry(r_, batchTex_, verts_.data(), int(verts_.size()), indices_.data(),
                               int(indices_.size())) != 0)
            LogOnce(LogLevel::Error, "render:geometry", Format("cannot draw quads: %s", SDL_GetError()));
        ++stats_.geometryCalls;
    }
    verts_.clear();
    indices_.clear();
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
        // A text that grows or shrinks (a dialog's pop) needs an image per size: those of its
        // other sizes that this frame does not draw go as the new one is made.
        std::string stem = t.text + '\x1f';
        for (auto it = texts_.begin(); it != texts_.end();) {
            if (it->second.lastUsed < frameNo_ && it->first.compare(0, stem.size(), stem) == 0) {
                if (it->second.tex) SDL_DestroyTexture(it->second.tex);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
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

}  // namespace dulsdl
