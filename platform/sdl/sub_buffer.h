#pragma once
#include <SDL.h>

#include <memory>

namespace dulsdl {

// Puts a part of a GL window's back buffer on screen without swapping (GLX_MESA_copy_sub_buffer):
// the back buffer keeps what was drawn, so the next frame needs to draw only what changed. The
// copy does not wait for the display's refresh.
class SubBufferPresent {
public:
    // For the window SDL's OpenGL renderer `r` draws to, when its GL is GLX with the extension on
    // both sides and draws on the CPU; null anywhere else (GPU drivers, Wayland, EGL, SDL's
    // software renderer, Android).
    static std::unique_ptr<SubBufferPresent> For(SDL_Window* window, SDL_Renderer* r);
    virtual ~SubBufferPresent() = default;
    // Shows `rect` (window pixels, y down) of the back buffer, whose height is `height`; what SDL
    // has queued must have been flushed first.
    virtual void Copy(const SDL_Rect& rect, int height) = 0;
};

}  // namespace dulsdl
