// window_bench_bare: the bare SDL window the window bench holds the game's start to, a program of
// SDL alone (none of the game's libraries to load) that opens a window as the game does (flags,
// renderer flags, place) and presents its first frame at once. Usage: window_bench_bare W H [picture]; prints
// the clock (steady, seconds) when that frame is on screen. With "picture" the frame shows one
// picture of the window's size (an upload and a first textured draw) instead of a bare clear.
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    int w = std::atoi(argv[1]), h = std::atoi(argv[2]);
    bool picture = argc > 3 && !std::strcmp(argv[3], "picture");
    SDL_Init(SDL_INIT_VIDEO);
    SDL_Window* win = SDL_CreateWindow("bench", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_Renderer* r = win ? SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE |
                                                            SDL_RENDERER_PRESENTVSYNC)
                          : nullptr;
    if (!r) return 1;
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    if (picture) {
        std::vector<Uint32> px(size_t(w) * h);
        for (size_t i = 0; i < px.size(); ++i) px[i] = 0xFF000000u | Uint32(i * 2654435761u >> 8);
        SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, w, h);
        SDL_UpdateTexture(t, nullptr, px.data(), w * 4);
        SDL_RenderCopy(r, t, nullptr, nullptr);
    }
    SDL_RenderPresent(r);
    std::printf("%.6f\n", std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    std::fflush(stdout);
    _exit(0);
}
