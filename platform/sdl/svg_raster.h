#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace dulsdl {

// One SVG to rasterise at `scale` pixels per unit of its native `size`.
struct SvgRequest {
    std::string file;
    dul::Vec2 size;
    float scale = 1;
    SDL_Surface* result = nullptr;  // the caller frees it
    std::string error;              // why there is no result
};

// Rasterises every request with SDL2_image, together on a few threads; a large picture is cut
// into strips of rows that are rasterised side by side and joined.
void RasteriseSvgs(std::vector<SvgRequest>& requests);

}  // namespace dulsdl
