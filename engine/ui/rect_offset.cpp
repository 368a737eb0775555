/*
 * Reads a RectOffset from JSON, spreading a single number over all four sides or taking four in
 * order, and reports anything else through ctx.
 */
#include "engine/ui/rect_offset.h"

#include <nlohmann/json.hpp>

#include "engine/core/registry.h"

namespace dul {

void FieldCodec<RectOffset>::Read(const json& j, RectOffset& m, LoadContext& ctx) {
    double d[4];
    if (detail::ReadNumber(j, d[0])) {
        m = {float(d[0]), float(d[0]), float(d[0]), float(d[0])};
        return;
    }
    if (j.is_array() && j.size() == 4) {
        bool ok = true;
        for (size_t i = 0; i < 4; ++i) ok = ok && detail::ReadNumber(j[i], d[i]);
        if (ok) {
            // Assigned only once all four entries have parsed, so one unreadable entry leaves m
            // unchanged.
            m = {float(d[0]), float(d[1]), float(d[2]), float(d[3])};
            return;
        }
    }
    ctx.Error("expected a number or [left, right, top, bottom], got " + detail::Describe(j));
}

}  // namespace dul
