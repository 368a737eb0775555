#pragma once
#include "engine/core/component.h"
#include "game/stations/panning_tools.h"

namespace dulcino {

// A piece placed on the cake by an adding category. The finger drags it anywhere below the top
// band of the screen, keeping the spot it took under the finger; a tap (no drag) selects it for
// the edit tools, and a tap on the selected piece shows or hides them. A drag puts the tools away.
class DecorationSubItem : public dul::Component {
public:
    dul::Ref<PanningTools> panningTools;  // the scene's one panel (copies share it)
    dul::Vec2 offset;                     // piece minus finger, screen pixels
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
};

}  // namespace dulcino
