// Rasterises an SVG the way the game does (SDL2_image) and saves a PNG, so art can be checked
// with the same renderer that will draw it. Usage: svg2png IN.svg OUT.png [scale]
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

// The whole-number part of attribute `name` of the root <svg> element; 0 when absent.
static int RootAttribute(const std::string& s, const std::string& name) {
    size_t start = s.find("<svg"), end = s.find('>', start);
    if (start == std::string::npos) return 0;
    std::string head = s.substr(start, end == std::string::npos ? std::string::npos : end - start);
    for (const char* sp : {" ", "\n", "\t", "\r"}) {
        size_t at = head.find(sp + name + "=\"");
        if (at != std::string::npos) return std::atoi(head.c_str() + at + name.size() + 3);
    }
    return 0;
}

int main(int argc, char** argv) {
    if (argc < 3) { std::fprintf(stderr, "usage: svg2png IN.svg OUT.png [scale]\n"); return 2; }
    float scale = argc > 3 ? std::strtof(argv[3], nullptr) : 1.f;
    std::ifstream f(argv[1]); std::stringstream ss; ss << f.rdbuf(); std::string s = ss.str();
    int w = RootAttribute(s, "width"), h = RootAttribute(s, "height");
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
