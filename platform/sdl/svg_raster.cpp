#include "platform/sdl/svg_raster.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/svg_info.h"

#include <SDL_image.h>
#include <lz4.h>
#include <malloc.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <sstream>
#include <thread>

namespace dulsdl {
namespace {

// No texture is made larger than this: a bigger request is a broken size, not a picture.
constexpr double kMaxRasterSide = 16384;
constexpr double kMaxRasterPixels = 8192.0 * 8192.0;
constexpr int kMaxThreads = 16;
// Pictures smaller than this a side are not worth the check for a quarter-turn symmetry.
constexpr int kQuarterFrom = 512;
// Rasters at least this large a side whose plain middle is at least this share of them keep only
// what lies around it.
constexpr int kHollowFrom = 256;
constexpr double kHollowShare = 0.3;
constexpr double kHollowKeep = 0.8;  // at most this share of the raster is kept

bool Space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Removes ` name="…"` from an element's head.
void DropAttribute(std::string& head, const std::string& name) {
    for (size_t at = 0; (at = head.find(name, at)) != std::string::npos;) {
        bool wordStart = at > 0 && Space(head[at - 1]);
        size_t eq = head.find_first_not_of(" \t\r\n", at + name.size());
        if (!wordStart || eq == std::string::npos || head[eq] != '=') {
            at += name.size();
            continue;
        }
        size_t q1 = head.find_first_of("\"'", eq);
        size_t q2 = q1 == std::string::npos ? q1 : head.find(head[q1], q1 + 1);
        if (q2 == std::string::npos) return;
        head.erase(at - 1, q2 - at + 2);
        at = at > 0 ? at - 1 : 0;
    }
}

// The value of attribute `name` in an element's text, or empty.
std::string AttributeValue(const std::string& head, const std::string& name) {
    for (size_t at = 0; (at = head.find(name, at)) != std::string::npos; at += name.size()) {
        if (at == 0 || !Space(head[at - 1])) continue;
        size_t eq = head.find_first_not_of(" \t\r\n", at + name.size());
        if (eq == std::string::npos || head[eq] != '=') continue;
        size_t q1 = head.find_first_of("\"'", eq);
        size_t q2 = q1 == std::string::npos ? q1 : head.find(head[q1], q1 + 1);
        if (q2 == std::string::npos) return "";
        return head.substr(q1 + 1, q2 - q1 - 1);
    }
    return "";
}

// The root's view box, or its size when it has none; false when it cannot be read.
bool ViewBox(const std::string& head, dul::Vec2 size, float vb[4]) {
    vb[0] = vb[1] = 0;
    vb[2] = size.x;
    vb[3] = size.y;
    if (head.find("viewBox") == std::string::npos) return true;
    std::string list = AttributeValue(head, "viewBox");
    std::replace(list.begin(), list.end(), ',', ' ');
    float v[4];
    if (std::sscanf(list.c_str(), "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]) != 4 || !(v[2] > 0 && v[3] > 0))
        return false;
    std::copy(v, v + 4, vb);
    return true;
}

void ScanAlpha(SDL_Surface* s, bool& opaque, bool& visible) {
    opaque = !s->format->Amask;
    visible = opaque;
    if (!s->format->Amask) return;
    if (s->format->BytesPerPixel != 4) {
        visible = true;
        return;
    }
    const Uint32 mask = s->format->Amask;
    bool all = true, any = false;
    for (int y = 0; y < s->h && (all || !any); ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            Uint32 a = row[x] & mask;
            all = all && a == mask;
            any = any || a != 0;
        }
    }
    opaque = all;
    visible = any;
}
// Whether a picture comes out the same turned by a quarter about its centre, judged on a small
// raster of it, premultiplied: what a quarter turn moves must land on the same colours.
bool QuarterTurnSymmetric(const std::string& text) {
    constexpr int n = 128;
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    SDL_Surface* raw = rw ? IMG_LoadSizedSVG_RW(rw, n, n) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!raw) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return false;
    bool same = s->w == n && s->h == n;
    double total = 0;
    auto at = [&](int x, int y, int c) {
        const uint8_t* px = static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch + size_t(x) * 4;
        return c == 3 ? int(px[3]) : int(px[c]) * px[3] / 255;
    };
    for (int y = 0; y < n && same; ++y)
        for (int x = 0; x < n && same; ++x)
            for (int c = 0; c < 4; ++c) {
                // (x, y) turned a quarter about the centre lands on (y, n - 1 - x).
                int d = std::abs(at(x, y, c) - at(y, n - 1 - x, c));
                total += d;
                if (d > 48) same = false;
            }
    SDL_FreeSurface(s);
    return same && total / (double(n) * n * 4) < 3;
}
// The raster less its fully transparent borders (see SvgRequest::trimmed), when that saves
// enough. A margin of clear pixels stays, so a filtered edge samples the same as before.
void TrimClear(SvgRequest& r) {
    constexpr int kMargin = 2;
    constexpr double kWorthIt = 0.95;  // of the pixels, at most
    SDL_Surface* s = r.result;
    if (!s || !s->format->Amask || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return;
    const Uint32 mask = s->format->Amask;
    auto row = [&](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
    };
    auto clear = [&](int y) {
        const Uint32* p = row(y);
        for (int x = 0; x < s->w; ++x)
            if (p[x] & mask) return false;
        return true;
    };
    int top = 0, bottom = s->h;
    while (top < bottom && clear(top)) ++top;
    while (bottom > top && clear(bottom - 1)) --bottom;
    if (top == bottom) return;
    int left = s->w, right = 0;
    for (int y = top; y < bottom; ++y) {
        const Uint32* p = row(y);
        int x = 0;
        while (x < left && !(p[x] & mask)) ++x;
        left = std::min(left, x);
        int e = s->w;
        while (e > right && !(p[e - 1] & mask)) --e;
        right = std::max(right, e);
    }
    top = std::max(0, top - kMargin);
    bottom = std::min(s->h, bottom + kMargin);
    left = std::max(0, left - kMargin);
    right = std::min(s->w, right + kMargin);
    const int w = right - left, h = bottom - top;
    if (double(w) * h > kWorthIt * s->w * s->h) return;
    SDL_Surface* t = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, s->format->format);
    if (!t) return;  // the whole raster still draws
    for (int y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(t->pixels) + size_t(y) * t->pitch, row(top + y) + left, size_t(w) * 4);
    SDL_FreeSurface(s);
    r.result = t;
    r.trimmed = true;
    r.kept = {r.x0 + left, r.y0 + top, w, h};
}

// The raster less a plain area in its middle (see SvgRequest::hollow), when that saves enough.
void Hollow(SvgRequest& r) {
    SDL_Surface* s = r.result;
    if (s->format->BytesPerPixel != 4 || s->w < kHollowFrom || s->h < kHollowFrom) return;
    auto at = [s](int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch)[x];
    };
    const int cx = s->w / 2, cy = s->h / 2;
    const Uint32 c = at(cx, cy);
    // The run of the middle row, then as many rows above and below as are one colour all along
    // it: that colour, or one shaded evenly from the top row's to the bottom row's (a panel's
    // gradient), so the middle can be drawn with a colour at each of its corners.
    int x0 = cx, x1 = cx + 1, y0 = cy, y1 = cy + 1;
    while (x0 > 0 && at(x0 - 1, cy) == c) --x0;
    while (x1 < s->w && at(x1, cy) == c) ++x1;
    auto channel = [](Uint32 v, int k) { return int(v >> (8 * k) & 0xFF); };
    auto near = [&](Uint32 a, Uint32 b, int tol) {
        for (int k = 0; k < 4; ++k)
            if (std::abs(channel(a, k) - channel(b, k)) > tol) return false;
        return true;
    };
    // One colour along the row, and a step of at most a level from the row beside it.
    auto evenRow = [&](int y, int beside, bool shaded) {
        const Uint32 k = at(x0, y);
        if (shaded ? !near(k, at(x0, beside), 1) : k != c) return false;
        for (int x = x0 + 1; x < x1; ++x)
            if (at(x, y) != k) return false;
        return true;
    };
    auto grow = [&](bool shaded) {
        y0 = cy;
        y1 = cy + 1;
        while (y0 > 0 && evenRow(y0 - 1, y0, shaded)) --y0;
        while (y1 < s->h && evenRow(y1, y1 - 1, shaded)) ++y1;
    };
    grow(true);
    // Shaded evenly: every row within two levels of the straight blend of the top and bottom rows
    // (the rasteriser steps its gradients a little unevenly).
    const Uint32 first = at(x0, y0), last = at(x0, y1 - 1);
    for (int y = y0 + 1; y < y1 - 1; ++y) {
        const double t = double(y - y0) / (y1 - 1 - y0);
        bool even = true;
        for (int k = 0; k < 4 && even; ++k)
            even = std::abs(channel(at(x0, y), k) - (channel(first, k) + t * (channel(last, k) - channel(first, k)))) <= 2.0;
        if (!even) {
            grow(false);
            break;
        }
    }
    // A pixel of the plain area stays along each cut, for the sampling across it.
    if (x1 - x0 < 4 || y1 - y0 < 4 || x0 < 1 || y0 < 1 || x1 > s->w - 1 || y1 > s->h - 1) return;
    if (double(x1 - x0) * (y1 - y0) < kHollowShare * s->w * s->h) return;
    // Rows above and below whole; below them, after a clear row, the columns beside, cut into
    // segments of rows laid side by side (each with a row more at either end, a clear column
    // between segments).
    const int top = y0 + 1, bottom = s->h - y1 + 1, left = x0 + 1, right = s->w - x1 + 1;
    const int stride = left + right + 1, segments = std::max(1, (s->w + 1) / stride);
    const int seg = (y1 - y0 + segments - 1) / segments;
    const int height = top + bottom + 1 + seg + 2;
    if (double(height) * s->w > kHollowKeep * s->w * s->h) return;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, s->w, height, 32, s->format->format);
    if (!out) return;
    SDL_FillRect(out, nullptr, 0);
    auto row = [](SDL_Surface* f, int y) {
        return reinterpret_cast<Uint32*>(static_cast<uint8_t*>(f->pixels) + size_t(y) * f->pitch);
    };
    for (int y = 0; y < top; ++y) std::memcpy(row(out, y), row(s, y), size_t(s->w) * 4);
    for (int y = 0; y < bottom; ++y) std::memcpy(row(out, top + y), row(s, y1 - 1 + y), size_t(s->w) * 4);
    const int sides = top + bottom + 1;
    for (int k = 0; k < segments; ++k)
        for (int y = 0; y < seg + 2; ++y) {
            int from = y0 + k * seg - 1 + y;
            if (from < 0 || from >= s->h) continue;
            Uint32* to = row(out, sides + y) + k * stride;
            std::memcpy(to, row(s, from), size_t(left) * 4);
            std::memcpy(to + left, row(s, from) + (x1 - 1), size_t(right) * 4);
        }
    Uint8 cr, cg, cb, ca;
    SDL_GetRGBA(at(x0, y0), s->format, &cr, &cg, &cb, &ca);
    r.holeColour = {cr, cg, cb, ca};
    SDL_GetRGBA(at(x0, y1 - 1), s->format, &cr, &cg, &cb, &ca);
    r.holeColourBottom = {cr, cg, cb, ca};
    r.hole = {x0, y0, x1 - x0, y1 - y0};
    r.holeSegmentRows = seg;
    r.hollow = true;
    SDL_FreeSurface(s);
    r.result = out;
}
}  // namespace

void RasteriseSvg(SvgRequest& r) {
    std::string text;
    if (!dul::ReadWholeFile(r.file, text)) {
        r.error = "cannot read the file";
        return;
    }
    if (!(r.size.x > 0 && r.size.y > 0)) {
        r.error = "it has no size";
        return;
    }
    double w = std::ceil(double(r.size.x) * r.scale), h = std::ceil(double(r.size.y) * r.scale);
    if (!(w > 0 && h > 0 && w <= kMaxRasterSide && h <= kMaxRasterSide && w * h <= kMaxRasterPixels)) {
        r.error = dul::Format("%g x %g pixels is more than a picture may be drawn at", w, h);
        return;
    }
    int pw = std::max(1, int(w)), ph = std::max(1, int(h));
    r.fullW = pw;
    r.fullH = ph;
    if (FlatSvgColour(text, r.flatColour)) {
        r.flat = true;
        r.x0 = r.y0 = 0;
        r.x1 = pw;
        r.y1 = ph;
        return;
    }
    bool crop = r.x1 > r.x0 && r.y1 > r.y0 && (r.x0 > 0 || r.y0 > 0 || r.x1 < pw || r.y1 < ph);
    // A quarter is taken instead of a larger crop too: a crop of a picture that turns soon gives way.
    const double quarterPixels = double(pw / 2 + 1) * (ph / 2 + 1);
    if (r.quarterIfSymmetric && (!crop || double(r.x1 - r.x0) * (r.y1 - r.y0) > quarterPixels) && pw == ph &&
        pw >= kQuarterFrom && QuarterTurnSymmetric(text)) {
        r.x0 = r.y0 = 0;
        // A column and a row past the middle, so the quarters' seams sample no border.
        r.x1 = pw / 2 + 1;
        r.y1 = ph / 2 + 1;
        r.quarter = crop = true;
    }
    size_t hs = 0, he = 0;
    float vb[4];
    if (crop && dul::FindSvgHead(text, hs, he) && ViewBox(text.substr(hs, he - hs), r.size, vb)) {
        // The same drawing seen through a view box that holds only the crop's pixels.
        r.x0 = std::clamp(r.x0, 0, pw - 1);
        r.y0 = std::clamp(r.y0, 0, ph - 1);
        r.x1 = std::clamp(r.x1, r.x0 + 1, pw);
        r.y1 = std::clamp(r.y1, r.y0 + 1, ph);
        // The scale the whole picture is drawn at on its whole-pixel raster (a little over
        // `scale`, as its sides are rounded up), so a crop holds the very pixels of the whole.
        const float s = std::min(float(pw) / r.size.x, float(ph) / r.size.y);
        float ux = vb[2] / (r.size.x * s), uy = vb[3] / (r.size.y * s);  // view box per pixel
        std::string head = text.substr(hs, he - hs);
        DropAttribute(head, "width");
        DropAttribute(head, "height");
        DropAttribute(head, "viewBox");
        char attrs[320];
        std::snprintf(attrs, sizeof attrs, " width=\"%.6f\" height=\"%.6f\" viewBox=\"%.6f %.6f %.6f %.6f\"",
                      (r.x1 - r.x0) / s, (r.y1 - r.y0) / s, vb[0] + r.x0 * ux, vb[1] + r.y0 * uy,
                      (r.x1 - r.x0) * ux, (r.y1 - r.y0) * uy);
        head.insert(4, attrs);
        text = text.substr(0, hs) + head + text.substr(he);
        pw = r.x1 - r.x0;
        ph = r.y1 - r.y0;
    } else {
        r.x0 = r.y0 = 0;
        r.x1 = pw;
        r.y1 = ph;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, pw, ph) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) {
        r.error = IMG_GetError();
        return;
    }
    if (r.argb && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        if (SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0)) {
            SDL_FreeSurface(s);
            s = c;
        }
    }
    ScanAlpha(s, r.opaque, r.visible);
    r.result = s;
    if (r.hollowIfPlainInside && !r.quarter) Hollow(r);
    if (r.trimClear && !r.quarter && !r.hollow && !r.opaque && r.visible) TrimClear(r);
    if (r.pack && r.visible) r.packed = PackPixels(r.result);
}

PackedPixels PackPixels(const SDL_Surface* s) {
    PackedPixels out;
    if (!s || s->w <= 0 || s->h <= 0 || s->format->BytesPerPixel != 4) return out;
    const size_t row = size_t(s->w) * 4;
    // Bands of about a megabyte.
    const int rows = std::max(16, int((1u << 20) / row));
    if (row * size_t(rows) > size_t(LZ4_MAX_INPUT_SIZE)) return out;
    std::vector<char> tight;
    for (int y0 = 0; y0 < s->h; y0 += rows) {
        const int n = std::min(rows, s->h - y0);
        const size_t bytes = row * size_t(n);
        const char* src = static_cast<const char*>(s->pixels) + size_t(s->pitch) * y0;
        if (size_t(s->pitch) != row) {
            tight.resize(bytes);
            for (int y = 0; y < n; ++y) std::memcpy(tight.data() + row * size_t(y), src + size_t(s->pitch) * y, row);
            src = tight.data();
        }
        size_t at = out.data.size();
        out.data.resize(at + size_t(LZ4_compressBound(int(bytes))));
        int made = LZ4_compress_default(src, out.data.data() + at, int(bytes), int(out.data.size() - at));
        if (made <= 0) return {};
        out.data.resize(at + size_t(made));
        out.ends.push_back(out.data.size());
    }
    out.data.shrink_to_fit();
    out.w = s->w;
    out.h = s->h;
    out.bandRows = rows;
    out.format = s->format->format;
    return out;
}

bool UnpackBand(const PackedPixels& p, int band, uint8_t* dst, int pitch) {
    if (p.empty() || band < 0 || band >= p.bands() || !dst || p.w <= 0 || p.bandRows <= 0) return false;
    const size_t row = size_t(p.w) * 4;
    if (pitch < int(row)) return false;
    const int y0 = band * p.bandRows, n = std::min(p.bandRows, p.h - y0);
    if (n <= 0) return false;
    const size_t from = band ? p.ends[size_t(band) - 1] : 0, to = p.ends[size_t(band)];
    if (to < from || to > p.data.size()) return false;
    const int bytes = int(row * size_t(n)), packed = int(to - from);
    uint8_t* at = dst + size_t(pitch) * y0;
    if (size_t(pitch) == row)
        return LZ4_decompress_safe(p.data.data() + from, reinterpret_cast<char*>(at), packed, bytes) == bytes;
    std::vector<char> tight(static_cast<size_t>(bytes));
    if (LZ4_decompress_safe(p.data.data() + from, tight.data(), packed, bytes) != bytes) return false;
    for (int y = 0; y < n; ++y) std::memcpy(at + size_t(pitch) * y, tight.data() + row * size_t(y), row);
    return true;
}

struct RasterPool::Impl {
    std::mutex m;
    std::condition_variable work, done;
    std::vector<Ticket> queue;
    std::vector<std::thread> threads;
    bool stop = false;
    bool trim = false;
    SDL_PixelFormat* keptFormat = nullptr;

    // Lowest priority first, then the largest picture: it bounds how soon the batch is done.
    Ticket TakeLocked(int maxPriority) {
        auto best = queue.end();
        double bestPixels = -1;
        for (auto it = queue.begin(); it != queue.end(); ++it) {
            if ((*it)->priority > maxPriority) continue;
            double px = double((*it)->size.x) * (*it)->size.y * (*it)->scale * (*it)->scale;
            if (best == queue.end() || (*it)->priority < (*best)->priority ||
                ((*it)->priority == (*best)->priority && px > bestPixels)) {
                best = it;
                bestPixels = px;
            }
        }
        if (best == queue.end()) return nullptr;
        Ticket t = *best;
        queue.erase(best);
        return t;
    }
    std::vector<const SvgRequest*> running;
    bool IsDoneLocked(const SvgRequest* r) const {
        return std::find(running.begin(), running.end(), r) == running.end() &&
               std::none_of(queue.begin(), queue.end(), [r](const Ticket& t) { return t.get() == r; });
    }
    void Run(const Ticket& t, std::unique_lock<std::mutex>& lock) {
        running.push_back(t.get());
        lock.unlock();
        if (t->task)
            t->task();
        else
            RasteriseSvg(*t);
        lock.lock();
        std::erase(running, t.get());
        done.notify_all();
        if (trim && running.empty() && queue.empty()) work.notify_one();
    }
    void Worker() {
        // Background work gives way a little to the frame loop on a busy or single CPU (enough to
        // finish a scene during the loading scene's wait even on one CPU).
        setpriority(PRIO_PROCESS, pid_t(syscall(SYS_gettid)), 2);
        std::unique_lock<std::mutex> lock(m);
        while (true) {
            work.wait(lock, [&] { return stop || !queue.empty() || (trim && running.empty()); });
            if (stop) break;
            if (trim && queue.empty() && running.empty()) {
                trim = false;
                lock.unlock();
                malloc_trim(0);
                lock.lock();
                continue;
            }
            Ticket t = TakeLocked(1 << 30);
            if (t) Run(t, lock);
        }
        lock.unlock();
        SDL_TLSCleanup();  // SDL keeps an error text per thread; these threads are not SDL's
    }
};

int RasterPool::UsableCpus() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

RasterPool::RasterPool() : impl_(std::make_unique<Impl>()) {
    // Rasters are large and short-lived: always their own mappings, returned whole when freed,
    // never left behind in some thread's heap.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    // Every raster's surface shares one pixel format from SDL's list, behind a spin lock that
    // ThreadSanitizer cannot see. Made here, before the threads, and kept, it is never first made
    // (or made again) by a worker while another reads it.
    impl_->keptFormat =
        SDL_AllocFormat(SDL_MasksToPixelFormatEnum(32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000));
    int n = std::clamp(UsableCpus(), 1, kMaxThreads);
    for (int i = 0; i < n; ++i) impl_->threads.emplace_back([this] { impl_->Worker(); });
}

RasterPool::~RasterPool() {
    {
        std::lock_guard<std::mutex> lock(impl_->m);
        impl_->stop = true;
    }
    impl_->work.notify_all();
    for (auto& t : impl_->threads) t.join();
    if (impl_->keptFormat) SDL_FreeFormat(impl_->keptFormat);
}

RasterPool& RasterPool::Shared() {
    static RasterPool pool;
    return pool;
}

int RasterPool::threads() const { return int(impl_->threads.size()); }

void RasterPool::Submit(const Ticket& t) {
    {
        std::lock_guard<std::mutex> lock(impl_->m);
        impl_->queue.push_back(t);
    }
    impl_->work.notify_one();
}

bool RasterPool::Done(const Ticket& t) const {
    std::lock_guard<std::mutex> lock(impl_->m);
    return impl_->IsDoneLocked(t.get());
}

void RasterPool::TrimSoon() {
    {
        std::lock_guard<std::mutex> lock(impl_->m);
        impl_->trim = true;
    }
    impl_->work.notify_one();
}

void RasterPool::Promote(const Ticket& t, int priority) {
    std::lock_guard<std::mutex> lock(impl_->m);
    if (t->priority > priority) t->priority = priority;
}

void RasterPool::Wait(const Ticket& t) {
    std::unique_lock<std::mutex> lock(impl_->m);
    if (t->priority > 0) t->priority = 0;
    while (!impl_->IsDoneLocked(t.get())) {
        // Help with what a frame waits for; background work is left to the pool.
        if (Ticket other = impl_->TakeLocked(0)) {
            impl_->Run(other, lock);
            continue;
        }
        impl_->done.wait(lock);
    }
}

void RasterPool::Split(int parts, const std::function<void(int)>& part) {
    std::vector<Ticket> shares;
    for (int i = 1; i < parts; ++i) {
        auto t = std::make_shared<SvgRequest>();
        t->task = [&part, i] { part(i); };
        t->priority = -1;  // before any raster: the frame waits for them
        shares.push_back(std::move(t));
    }
    {
        std::lock_guard<std::mutex> lock(impl_->m);
        for (auto& t : shares) impl_->queue.push_back(t);
    }
    impl_->work.notify_all();
    if (parts > 0) part(0);
    std::unique_lock<std::mutex> lock(impl_->m);
    // Shares no worker has taken yet run here (only shares, never a raster the frame did not ask
    // for); then the ones the workers run are waited for.
    for (auto& t : shares) {
        auto it = std::find(impl_->queue.begin(), impl_->queue.end(), t);
        if (it == impl_->queue.end()) continue;
        impl_->queue.erase(it);
        impl_->Run(t, lock);
    }
    for (auto& t : shares) impl_->done.wait(lock, [&] { return impl_->IsDoneLocked(t.get()); });
}

void RasteriseSvgs(std::vector<SvgRequest>& requests) {
    std::vector<RasterPool::Ticket> tickets;
    for (SvgRequest& r : requests) {
        tickets.push_back(std::make_shared<SvgRequest>(r));
        tickets.back()->priority = 0;
        RasterPool::Shared().Submit(tickets.back());
    }
    for (size_t i = 0; i < requests.size(); ++i) {
        RasterPool::Shared().Wait(tickets[i]);
        requests[i] = *tickets[i];
    }
}

bool FlatSvgColour(const std::string& text, SDL_Color& colour) {
    size_t hs = 0, he = 0;
    if (text.size() > 4096 || !dul::FindSvgHead(text, hs, he)) return false;
    dul::Vec2 size;
    std::string why;
    if (!dul::ReadSvgSize(text, size, why)) return false;
    float vb[4];
    if (!ViewBox(text.substr(hs, he - hs), size, vb)) return false;
    // The body is one <rect .../> and nothing else that draws.
    size_t close = text.rfind("</svg");
    if (close == std::string::npos || close < he) return false;
    std::string body = text.substr(he + 1, close - he - 1);
    size_t lt = body.find('<');
    if (lt == std::string::npos || body.compare(lt, 5, "<rect") != 0) return false;
    size_t gt = body.find('>', lt);
    if (gt == std::string::npos || body.find('<', gt) != std::string::npos) return false;
    std::string rect = " " + body.substr(lt + 5, gt - lt - 5);
    auto num = [&](const char* name, float def) {
        std::string v = AttributeValue(rect, name);
        if (v.empty()) return def;
        char* end = nullptr;
        float f = std::strtof(v.c_str(), &end);
        return end && *end == 0 ? f : std::nanf("");
    };
    for (const char* unsafe : {"stroke", "opacity", "fill-opacity", "transform", "rx", "ry", "style", "filter",
                               "mask", "clip-path"})
        if (!AttributeValue(rect, unsafe).empty()) return false;
    float x = num("x", 0), y = num("y", 0), w = num("width", -1), h = num("height", -1);
    if (!(x <= vb[0] && y <= vb[1] && x + w >= vb[0] + vb[2] && y + h >= vb[1] + vb[3])) return false;
    std::string fill = AttributeValue(rect, "fill");
    if (fill.size() != 7 || fill[0] != '#') return false;
    for (size_t i = 1; i < 7; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(fill[i]))) return false;
    unsigned v = unsigned(std::strtoul(fill.c_str() + 1, nullptr, 16));
    colour = {Uint8(v >> 16), Uint8(v >> 8), Uint8(v), 255};
    return true;
}

}  // namespace dulsdl
