// The SVG size reader the game runs on every picture before drawing it.
#include "engine/core/svg_info.h"
#include "fuzz/fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = fuzz::Text(data, size), why;
    dul::Vec2 s;
    size_t a = 0, b = 0;
    bool head = dul::FindSvgHead(text, a, b);
    if (head && !(a < b && b < text.size() && text[b] == '>')) __builtin_trap();
    if (dul::ReadSvgSize(text, s, why)) {
        if (!head || !(s.x > 0 && s.y > 0 && s.x <= dul::kMaxPictureUnits && s.y <= dul::kMaxPictureUnits))
            __builtin_trap();
    }
    return 0;
}
