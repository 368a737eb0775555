#pragma once
#include "engine/core/component.h"
#include "engine/core/event_list.h"

namespace dul {

// A pressable button: its click list runs on a click (down and up on it, no drag). While pressed
// it dips a little, so a small child sees that the press took.
class Button : public Component {
public:
    bool interactable = true;
    EventList onClick;
    float pressedScale = 0.92f;

    unsigned PointerEvents() const override { return kPointerDown | kPointerUp | kPointerClick | kPointerExit; }
    void OnPointerDown(PointerEventData&) override;
    void OnPointerUp(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnPointerClick(PointerEventData&) override;
    void OnDisable() override;
    // Runs the click list as a press would (for keys and tests).
    void Press();

private:
    void Release();
    bool dipped_ = false;
    Vec3 restScale_{1, 1, 1};
};

// Bindings per pointer event kind, each with an optional argument.
class EventTrigger : public Component {
public:
    EventList pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag, pointerEnter, pointerExit;

    unsigned PointerEvents() const override;
    void OnPointerDown(PointerEventData&) override { pointerDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { pointerUp.Invoke(); }
    void OnPointerClick(PointerEventData&) override { pointerClick.Invoke(); }
    void OnBeginDrag(PointerEventData&) override { beginDrag.Invoke(); }
    void OnDrag(PointerEventData&) override { drag.Invoke(); }
    void OnEndDrag(PointerEventData&) override { endDrag.Invoke(); }
    void OnPointerEnter(PointerEventData&) override { pointerEnter.Invoke(); }
    void OnPointerExit(PointerEventData&) override { pointerExit.Invoke(); }
};

}  // namespace dul
