#include "platform/sdl/sub_buffer.h"

#include <SDL_syswm.h>

#include <cstring>

namespace dulsdl {

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {
// Declared here: the GLX header is not needed for three calls looked up at run time.
using GetCurrentContextFn = void* (*)();
using QueryExtensionsStringFn = const char* (*)(Display*, int);
using CopySubBufferFn = void (*)(Display*, unsigned long, int, int, int, int);
using GetStringFn = const unsigned char* (*)(unsigned);
constexpr unsigned kGlRenderer = 0x1F01;

bool HasWord(const char* list, const char* word) {
    size_t n = std::strlen(word);
    for (const char* p = list; (p = std::strstr(p, word)) != nullptr; p += n)
        if ((p == list || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
    return false;
}

class GlxCopy : public SubBufferPresent {
public:
    GlxCopy(Display* d, Window w, CopySubBufferFn f) : display_(d), window_(w), copy_(f) {}
    void Copy(const SDL_Rect& r, int height) override {
        // GL counts rows from the bottom.
        copy_(display_, window_, r.x, height - (r.y + r.h), r.w, r.h);
    }

private:
    Display* display_;
    Window window_;
    CopySubBufferFn copy_;
};
}  // namespace
#endif

std::unique_ptr<SubBufferPresent> SubBufferPresent::For(SDL_Window* window, SDL_Renderer* r) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_RendererInfo info;
    if (!window || !r || SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strcmp(info.name, "opengl") != 0)
        return nullptr;
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11 || !wm.info.x11.display) return nullptr;
    auto current = reinterpret_cast<GetCurrentContextFn>(SDL_GL_GetProcAddress("glXGetCurrentContext"));
    auto query = reinterpret_cast<QueryExtensionsStringFn>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    auto copy = reinterpret_cast<CopySubBufferFn>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    // The renderer's context is GLX's (SDL can also drive X11 windows through EGL).
    if (!current || !query || !copy || !current()) return nullptr;
    // Only where the CPU draws (Mesa's llvmpipe, softpipe): a GPU draws a whole frame for next to
    // nothing, and its swap waits for the refresh where a copy could tear.
    auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
    const char* name = getString ? reinterpret_cast<const char*>(getString(kGlRenderer)) : nullptr;
    if (!name || (!std::strstr(name, "llvmpipe") && !std::strstr(name, "softpipe"))) return nullptr;
    Display* d = wm.info.x11.display;
    const char* ext = query(d, DefaultScreen(d));
    if (!ext || !HasWord(ext, "GLX_MESA_copy_sub_buffer")) return nullptr;
    return std::make_unique<GlxCopy>(d, wm.info.x11.window, copy);
#else
    (void)window;
    (void)r;
    return nullptr;
#endif
}

}  // namespace dulsdl
