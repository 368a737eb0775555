#pragma once
#include <vector>

#include "engine/core/component.h"
#include "game/stations/panning_tools.h"

namespace dulcino {

// A piece placed on the cake by an adding category. The finger drags it anywhere below the top
// band of the screen, keeping the spot it took under the finger; a tap (no drag) selects it for
// the edit tools, and a tap on the selected piece shows or hides them. A drag puts the tools away.
//
// A piece always stays where a finger can take it again: its grip point never leaves the screen,
// and it does not go behind the panels pinned to a screen edge (the grid along the bottom, the
// category bars at the sides), which are drawn over the pieces and take the touches there. On
// one, the grip point stops at the panel's side away from its edge: the top of the grid, the
// inner side of a bar, wherever the screen puts them.
class DecorationSubItem : public dul::Component {
public:
    dul::Ref<PanningTools> panningTools;               // the scene's one panel (copies share it)
    std::vector<dul::Ref<dul::GameObject>> keepOutOf;  // panels pinned to a screen edge
    dul::Vec2 offset;                                  // piece minus finger, screen pixels
    bool didDrag = false;

    unsigned PointerEvents() const override { return kPointerDown | kBeginDrag | kDrag | kPointerUp; }
    void OnPointerDown(dul::PointerEventData& data) override;
    void OnBeginDrag(dul::PointerEventData& data) override;
    void OnDrag(dul::PointerEventData& data) override;
    void OnPointerUp(dul::PointerEventData& data) override;

    // The highest a grip point goes, as a part of the screen's height.
    static constexpr float kTopMargin = 0.82f;
    // Depth of the screen-to-world conversion: the canvas plane, in front of the camera.
    static constexpr float kDepth = 100;

private:
    // `p` (screen pixels) moved out of `panel` through its side away from its screen edge.
    static dul::Vec2 OutOf(dul::Vec2 p, const dul::GameObject* panel);
};

}  // namespace dulcino
