#pragma once
#include <string>

#include "engine/core/graphic.h"

namespace dul {

// A line (or, wrapped to the rect's width, a block) of text in the game's bundled font,
// placed in its rect by `alignment`.
class Text : public Graphic {
public:
    // Alignment values: row-major from the top left.
    enum Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    std::string text;
    float fontSize = 32;  // canvas units
    bool bold = false;
    int alignment = MiddleCenter;

    void SetText(const std::string& t) { text = t; }
    void Draw(DrawList& list, const Affine& world, float parentAlpha) override;
};

}  // namespace dul
