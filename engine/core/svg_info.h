#pragma once
#include <cstddef>
#include <string>

#include "engine/core/math.h"

namespace dul {

// Larger than any picture of the game: a size past it is a broken file.
constexpr float kMaxPictureUnits = 8192;

// The head of an SVG's <svg> element, "<svg" up to (not including) its '>', found the way the
// rasteriser finds it: tags run from '<' to the next '>', and comments, declarations and
// processing instructions are skipped. False when there is none.
bool FindSvgHead(const std::string& text, size_t& start, size_t& end);

// The native size of an SVG from that element (width and height in user units, else its view
// box); false, with the reason, when it has none or claims one beyond kMaxPictureUnits.
bool ReadSvgSize(const std::string& text, Vec2& size, std::string& why);

}  // namespace dul
