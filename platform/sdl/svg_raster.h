#pragma once
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace dulsdl {

// A raster's pixels (4 bytes each), LZ4-compressed in bands of rows, so that one large picture
// unpacks on several threads.
struct PackedPixels {
    int w = 0, h = 0, bandRows = 0;
    Uint32 format = 0;
    std::vector<char> data;    // the bands one after another
    std::vector<size_t> ends;  // where each band ends in data
    bool empty() const { return data.empty(); }
    size_t size() const { return data.size(); }
    int bands() const { return int(ends.size()); }
    void clear() { *this = PackedPixels{}; }
};
// One SVG to rasterise at `scale` pixels per unit of its native `size`, or only the pixels
// [x0, x1) × [y0, y1) of that raster (a crop; x1 == 0 means the whole picture).
struct SvgRequest {
    std::string file;
    dul::Vec2 size;
    float scale = 1;
    SDL_Surface* result = nullptr;  // the caller frees it
    std::string error;              // why there is no result
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Filled in by the worker: every pixel opaque / any pixel not fully transparent; the whole
    // picture's raster size; a plain one-colour picture is not rasterised at all (flat).
    bool opaque = false, visible = false;
    int fullW = 0, fullH = 0;
    bool flat = false;
    SDL_Color flatColour{255, 255, 255, 255};
    int priority = 0;  // lower runs first
    // In: the result in ARGB8888 (the software renderer's frame, which its fills read pictures
    // into) rather than RGBA32, converted on the worker.
    bool argb = false;
    // A square picture asked for whole, or for a crop larger than a quarter of it, that looks the
    // same turned by a quarter (a sunburst) may be rasterised as its top-left quarter alone (the
    // crop then says so, and `quarter` is set): it is drawn four times, turned.
    bool quarterIfSymmetric = false;
    bool quarter = false;
    // In: a large picture with a wide area of one colour inside (a panel's plain middle) may keep
    // only what lies around it. Out: `result` then holds, from the top, the rows above `hole` and
    // the rows below it (each a row into it), a clear row, then the columns left and right of it
    // (a column into it) for its rows, cut into segments of `holeSegmentRows` rows
    // laid side by side, each with one row more at either end and followed by a clear column;
    // `hole` (in the raster's pixels) is `holeColour` in its top row and `holeColourBottom` in
    // its bottom row, each row one colour, shaded evenly between them.
    bool hollowIfPlainInside = false;
    bool hollow = false;
    SDL_Rect hole{0, 0, 0, 0};
    SDL_Color holeColour{0, 0, 0, 0}, holeColourBottom{0, 0, 0, 0};
    int holeSegmentRows = 0;
    // In: fully transparent borders may be cut off the result (a cake's layer in a wide box).
    // Out: `trimmed`, and the part of the raster the result then holds, in the whole picture's
    // pixels, inside [x0, x1) × [y0, y1): what lies around it there is fully transparent.
    bool trimClear = false;
    bool trimmed = false;
    SDL_Rect kept{0, 0, 0, 0};
    // In: keep a compressed copy of the result as well (a picture that may be parked: held with
    // no texture, made again from the copy when it shows). Out: that copy (see PackPixels).
    bool pack = false;
    PackedPixels packed;
    // Set: a share of some other work to run on the pool instead of a raster (see Split).
    std::function<void()> task;
};

// A surface's copy; empty on failure.
PackedPixels PackPixels(const SDL_Surface* s);
// Unpacks band `band` into the raster's own rows at `dst` (w × h pixels in rows of `pitch`
// bytes); false (nothing promised of those rows) when the copy does not unpack to them.
bool UnpackBand(const PackedPixels& p, int band, uint8_t* dst, int pitch);

// A persistent pool of raster threads, one per CPU the process may run on (its affinity mask),
// shared by every renderer of the process. Each picture is parsed once and rasterised whole (or
// its crop) by one thread; pictures run side by side, the larger first within a priority.
class RasterPool {
public:
    static RasterPool& Shared();
    static int UsableCpus();
    int threads() const;

    using Ticket = std::shared_ptr<SvgRequest>;
    void Submit(const Ticket& t);
    bool Done(const Ticket& t) const;
    // Blocks until `t` is done; meanwhile the caller rasterises queued requests itself, those that
    // are needed now first, so a waiting frame never sits idle behind background work.
    void Wait(const Ticket& t);
    // Raises a queued request's priority (a picture prepared for later turns out to be needed now).
    void Promote(const Ticket& t, int priority);
    // Hands freed memory back to the system once the pool is idle (after a scene change).
    void TrimSoon();
    // Runs part(0) .. part(parts - 1) side by side on the pool and the calling thread, and returns
    // once all have run: a frame's drawing split in bands of rows.
    void Split(int parts, const std::function<void(int)>& part);

    struct Impl;
    ~RasterPool();

private:
    RasterPool();
    std::unique_ptr<Impl> impl_;
};

// Rasterises one request on the calling thread.
void RasteriseSvg(SvgRequest& r);

// Rasterises every request on the pool and waits for all of them.
void RasteriseSvgs(std::vector<SvgRequest>& requests);

// A picture that is one plain rectangle of one opaque colour over its whole view box (covers,
// fades): no pixels are needed to draw it. False for anything else.
bool FlatSvgColour(const std::string& text, SDL_Color& colour);

}  // namespace dulsdl
