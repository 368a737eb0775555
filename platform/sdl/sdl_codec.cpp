// JPEG and PNG through SDL2_image, installed as the engine's image codec when this backend is
// linked in.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/codec.h"

namespace dulsdl {
namespace {
using dul::Texture;

// An SDL stream that appends to a byte vector, so encoders write to memory.
struct Sink {
    std::vector<uint8_t>* out;
    // Next write position. A seek may leave it past the end of the vector; the next write then
    // grows the vector, and the gap reads as zeros.
    size_t pos = 0;
};

Sink* SinkOf(SDL_RWops* rw) { return static_cast<Sink*>(rw->hidden.unknown.data1); }

Sint64 SinkSize(SDL_RWops* rw) { return Sint64(SinkOf(rw)->out->size()); }
// Moves only `pos`; the vector keeps its size. A target before the start returns -1 and leaves the
// position as it was.
Sint64 SinkSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    Sink* s = SinkOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(s->pos) : Sint64(s->out->size());
    Sint64 p = base + offset;
    if (p < 0) return -1;
    s->pos = size_t(p);
    return p;
}
// The stream is write-only: 0 objects read tells SDL there is nothing to get.
size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t SinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t n) {
    Sink* s = SinkOf(rw);
    size_t bytes = size * n;
    // Grows only when the write passes the end, so bytes rewritten after a seek back replace the
    // old ones in place. With 100 bytes stored and `pos` at 90, writing 20 resizes to 110 and
    // overwrites the last 10.
    if (s->out->size() < s->pos + bytes) s->out->resize(s->pos + bytes);
    std::memcpy(s->out->data() + s->pos, data, bytes);
    s->pos += bytes;
    // SDL2 expects the count of objects written, not bytes.
    return n;
}
// Frees only the stream: the Sink and its vector belong to the caller.
int SinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

SDL_RWops* OpenSink(Sink& s) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = SinkSize;
    rw->seek = SinkSeek;
    rw->read = SinkRead;
    rw->write = SinkWrite;
    rw->close = SinkClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    // The stream holds a bare pointer, so the Sink must outlive it.
    rw->hidden.unknown.data1 = &s;
    return rw;
}

// The surface borrows the texture's pixels without copying them, so the texture must stay alive
// and unresized until the surface is freed. The const_cast is there because SDL takes a mutable
// pointer.
SDL_Surface* Wrap(const Texture& t) {
    Uint32 fmt = t.format == Texture::Format::RGB24 ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32;
    return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(t.pixels.data()), t.width, t.height,
                                              t.BytesPerPixel() * 8, t.Pitch(), fmt);
}

class SdlImageCodec : public dul::ImageCodec {
public:
    bool EncodeJpeg(const Texture& t, int quality, std::vector<uint8_t>& out) override {
        // The 0 passed to the save call leaves the stream open, since Encode closes it itself;
        // with 1 it would be closed twice.
        return Encode(t, out, "JPEG",
                      [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 0, quality); });
    }
    bool EncodePng(const Texture& t, std::vector<uint8_t>& out) override {
        return Encode(t, out, "PNG", [](SDL_Surface* s, SDL_RWops* rw) { return IMG_SavePNG_RW(s, rw, 0); });
    }
    dul::TexturePtr Decode(const uint8_t* data, size_t size) override {
        // The final 1 makes SDL_image close the memory stream, on failure too.
        SDL_Surface* s = IMG_Load_RW(SDL_RWFromConstMem(data, int(size)), 1);
        if (!s) {
            dul::LogError(dul::Format("cannot decode a picture of %zu bytes: %s", size, IMG_GetError()));
            return nullptr;
        }
        // Whatever the file's own format, the texture below gets four bytes a pixel in R, G, B, A
        // order.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(s);
        if (!rgba) {
            dul::LogError(dul::Format("cannot convert a decoded picture: %s", SDL_GetError()));
            return nullptr;
        }
        auto t = Texture::Create(rgba->w, rgba->h, Texture::Format::RGBA32);
        // Copied row by row because the surface's pitch may be wider than the texture's.
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(t->pixels.data() + size_t(y) * t->Pitch(),
                        static_cast<uint8_t*>(rgba->pixels) + size_t(y) * rgba->pitch, size_t(t->Pitch()));
        SDL_FreeSurface(rgba);
        return t;
    }

private:
    template <class F>
    bool Encode(const Texture& t, std::vector<uint8_t>& out, const char* what, F save) {
        out.clear();
        SDL_Surface* s = Wrap(t);
        if (!s) {
            dul::LogError(dul::Format("cannot encode %s: %s", what, SDL_GetError()));
            return false;
        }
        Sink sink{&out};
        SDL_RWops* rw = OpenSink(sink);
        int rc = rw ? save(s, rw) : -1;
        if (rw) SDL_RWclose(rw);
        SDL_FreeSurface(s);
        // An encoder that reports success but wrote nothing counts as a failure too. On each
        // failing path `out` ends empty.
        if (rc != 0 || out.empty()) {
            dul::LogError(dul::Format("cannot encode %s: %s", what, IMG_GetError()));
            out.clear();
            return false;
        }
        return true;
    }
};

SdlImageCodec g_codec;
// Runs during static initialisation; `g_codec` is defined above it, so it is constructed before
// its address is handed over.
[[maybe_unused]] const bool g_installed = (dul::SetImageCodec(&g_codec), true);
}  // namespace
}  // namespace dulsdl
