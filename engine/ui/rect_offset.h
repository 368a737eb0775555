#pragma once
#include "engine/core/field_codec.h"

namespace dul {

// Space kept free inside a rect's edges (a layout's padding), or added around them (an image's
// touch padding), in canvas units. Scene data: one number for all four sides, or
// [left, right, top, bottom].
struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
    bool operator==(const RectOffset&) const = default;
};

template <>
struct FieldCodec<RectOffset> {
    static void Read(const json& j, RectOffset& m, LoadContext& ctx);
};

}  // namespace dul
