#include "platform/sdl/svg_raster.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/svg_info.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

namespace dulsdl {
namespace {

// No texture is made larger than this: a bigger request is a broken size, not a picture.
constexpr double kMaxRasterSide = 16384;
constexpr double kMaxRasterPixels = 8192.0 * 8192.0;

// Pictures below this many pixels are not worth cutting up.
constexpr long kStripMinPixels = 512 * 512;
constexpr int kStripMinRows = 96;

bool ReadText(const std::string& file, std::string& out) { return dul::ReadWholeFile(file, out); }

// Removes ` name="…"` from an element's head.
void DropAttribute(std::string& head, const std::string& name) {
    for (size_t at = 0; (at = head.find(name, at)) != std::string::npos;) {
        bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(head[at - 1]));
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

struct Picture {
    SvgRequest* req;
    std::string text;
    size_t headStart = 0, headEnd = 0;        // the root element's head, "<svg" … up to '>'
    float vb[4] = {0, 0, 0, 0};               // its view box
    int w = 0, h = 0;                         // pixels
    std::vector<std::pair<int, int>> strips;  // rows [first, last)
    std::vector<SDL_Surface*> parts;
    std::vector<std::string> errors;
};

// The picture's rows [r0, r1) as an SVG of their own: the same drawing seen through a view box
// that holds only those rows.
std::string StripText(const Picture& p, int r0, int r1) {
    const SvgRequest& r = *p.req;
    float y0 = r0 / r.scale, hh = (r1 - r0) / r.scale;  // native units
    float ky = p.vb[3] / r.size.y;                      // view box units per native unit
    std::string head = p.text.substr(p.headStart, p.headEnd - p.headStart);
    DropAttribute(head, "width");
    DropAttribute(head, "height");
    DropAttribute(head, "viewBox");
    char attrs[256];
    std::snprintf(attrs, sizeof attrs, " width=\"%.6f\" height=\"%.6f\" viewBox=\"%.6f %.6f %.6f %.6f\"",
                  r.size.x, hh, p.vb[0], p.vb[1] + y0 * ky, p.vb[2], hh * ky);
    head.insert(4, attrs);
    return p.text.substr(0, p.headStart) + head + p.text.substr(p.headEnd);
}

SDL_Surface* Rasterise(const std::string& text, int w, int h, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), int(text.size()));
    SDL_Surface* s = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!s) error = IMG_GetError();
    return s;
}

// False, with the reason in the request, for a size no texture can have.
bool Plan(Picture& p, int threads) {
    SvgRequest& r = *p.req;
    double w = std::ceil(double(r.size.x) * r.scale), h = std::ceil(double(r.size.y) * r.scale);
    if (!(w > 0 && h > 0 && w <= kMaxRasterSide && h <= kMaxRasterSide && w * h <= kMaxRasterPixels)) {
        r.error = dul::Format("%g x %g pixels is more than a picture may be drawn at", w, h);
        return false;
    }
    p.w = std::max(1, int(w));
    p.h = std::max(1, int(h));
    p.strips = {{0, p.h}};
    if (!dul::FindSvgHead(p.text, p.headStart, p.headEnd) || long(p.w) * p.h < kStripMinPixels || threads < 2)
        return true;
    p.vb[2] = r.size.x;
    p.vb[3] = r.size.y;
    std::string head = p.text.substr(p.headStart, p.headEnd - p.headStart);
    if (auto at = head.find("viewBox"); at != std::string::npos) {
        auto q = head.find_first_of("\"'", at);
        float v[4];
        if (q != std::string::npos) {
            std::string list = head.substr(q + 1);
            std::replace(list.begin(), list.end(), ',', ' ');
            if (std::sscanf(list.c_str(), "%f %f %f %f", &v[0], &v[1], &v[2], &v[3]) == 4 && v[2] > 0 &&
                v[3] > 0)
                std::copy(v, v + 4, p.vb);
            else
                return true;  // a view box we cannot read: rasterise it whole
        }
    }
    int rows = std::max(kStripMinRows, (p.h + threads - 1) / threads);
    p.strips.clear();
    for (int r0 = 0; r0 < p.h; r0 += rows) p.strips.push_back({r0, std::min(p.h, r0 + rows)});
    return true;
}

SDL_Surface* Join(Picture& p) {
    if (p.parts.size() == 1) {
        if (!p.parts[0]) p.req->error = p.errors[0];
        return p.parts[0];
    }
    SDL_Surface* first = nullptr;
    for (size_t i = 0; i < p.parts.size(); ++i)
        if (!p.parts[i])
            p.req->error = p.errors[i];
        else if (!first)
            first = p.parts[i];
    SDL_Surface* out = nullptr;
    if (p.req->error.empty() && first)
        out = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 32, first->format->format);
    if (out) {
        SDL_FillRect(out, nullptr, 0);
        for (size_t i = 0; i < p.parts.size(); ++i) {
            SDL_Surface* s = p.parts[i];
            int rows = std::min(s->h, p.strips[i].second - p.strips[i].first);
            size_t bytes = size_t(std::min(s->w, p.w)) * 4;
            for (int y = 0; y < rows; ++y)
                std::memcpy(static_cast<uint8_t*>(out->pixels) + size_t(p.strips[i].first + y) * out->pitch,
                            static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch, bytes);
        }
    } else if (p.req->error.empty()) {
        p.req->error = SDL_GetError();
    }
    for (SDL_Surface* s : p.parts)
        if (s) SDL_FreeSurface(s);
    return out;
}
}  // namespace

void RasteriseSvgs(std::vector<SvgRequest>& requests) {
    int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<Picture> pics;
    pics.reserve(requests.size());
    for (SvgRequest& r : requests) {
        Picture p;
        p.req = &r;
        if (!ReadText(r.file, p.text)) {
            r.error = "cannot read the file";
            continue;
        }
        if (!Plan(p, threads)) continue;
        p.parts.assign(p.strips.size(), nullptr);
        p.errors.assign(p.strips.size(), "");
        pics.push_back(std::move(p));
    }
    // Every strip of every picture is one task for the pool.
    std::vector<std::pair<size_t, size_t>> tasks;
    for (size_t i = 0; i < pics.size(); ++i)
        for (size_t k = 0; k < pics[i].strips.size(); ++k) tasks.push_back({i, k});
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t t; (t = next++) < tasks.size();) {
            Picture& p = pics[tasks[t].first];
            size_t k = tasks[t].second;
            auto [r0, r1] = p.strips[k];
            if (p.strips.size() == 1)
                p.parts[k] = Rasterise(p.text, p.w, p.h, p.errors[k]);
            else
                p.parts[k] = Rasterise(StripText(p, r0, r1), p.w, r1 - r0, p.errors[k]);
        }
    };
    int helpers = std::min(threads, int(tasks.size())) - 1;
    std::vector<std::thread> pool;
    for (int i = 0; i < helpers; ++i)
        pool.emplace_back([&] {
            work();
            SDL_TLSCleanup();  // SDL keeps an error text per thread; these threads are not SDL's
        });
    work();
    for (auto& t : pool) t.join();
    for (Picture& p : pics) p.req->result = Join(p);
}

}  // namespace dulsdl
