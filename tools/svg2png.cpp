// Rasterises an SVG the way the game does (SDL2_image) and saves a PNG, so art can be checked
// with the same renderer that will draw it. Usage: svg2png IN.svg OUT.png [scale]
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <regex>
#include <fstream>
#include <sstream>

int main(int argc, char** argv) {
    if (argc < 3) { std::fprintf(stderr, "usage: svg2png IN.svg OUT.png [scale]\n"); return 2; }
    float scale = argc > 3 ? std::strtof(argv[3], nullptr) : 1.f;
    std::ifstream f(argv[1]); std::stringstream ss; ss << f.rdbuf(); std::string s = ss.str();
    std::smatch m; int w = 0, h = 0;
    if (std::regex_search(s, m, std::regex(R"(<svg[^>]*\swidth="([0-9.]+))"))) w = std::atoi(m[1].str().c_str());
    if (std::regex_search(s, m, std::regex(R"(<svg[^>]*\sheight="([0-9.]+))"))) h = std::atoi(m[1].str().c_str());
    SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
    if (!rw) { std::fprintf(stderr, "cannot open %s\n", argv[1]); return 1; }
    SDL_Surface* surf = IMG_LoadSizedSVG_RW(rw, int(w * scale), int(h * scale));
    SDL_RWclose(rw);
    if (!surf) { std::fprintf(stderr, "cannot rasterise %s: %s\n", argv[1], IMG_GetError()); return 1; }
    if (IMG_SavePNG(surf, argv[2]) != 0) { std::fprintf(stderr, "cannot save %s\n", argv[2]); return 1; }
    std::printf("%s: %dx%d\n", argv[1], surf->w, surf->h);
    SDL_FreeSurface(surf);
    return 0;
}
