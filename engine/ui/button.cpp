/*
 * Gives a button its press feedback and its click, and reports which pointer events an
 * EventTrigger has bindings for. A press saves the object's scale and shrinks it; pointer up,
 * pointer exit and disabling all end in Release, which puts the saved scale back. The click list
 * runs from OnPointerClick or Press and does not depend on the dip.
 */
#include "engine/ui/button.h"

#include "engine/core/engine.h"
#include "engine/core/registry.h"

namespace dul {

void Button::OnPointerDown(PointerEventData&) {
    // Without the dipped_ test a second press would save the shrunk scale as the rest scale: at
    // 0.92 the button would then dip to about 0.85 and come back to 0.92 instead of 1.
    if (!interactable || dipped_) return;
    dipped_ = true;
    restScale_ = gameObject()->localScale;
    gameObject()->localScale = restScale_ * pressedScale;
}

void Button::Release() {
    // interactable is not tested here, so a button made non-interactable while held still gets its
    // scale back.
    if (!dipped_) return;
    dipped_ = false;
    gameObject()->localScale = restScale_;
}

void Button::OnPointerUp(PointerEventData&) { Release(); }
void Button::OnPointerExit(PointerEventData&) { Release(); }
void Button::OnDisable() { Release(); }

void Button::OnPointerClick(PointerEventData&) {
    if (interactable) onClick.Invoke();
}

void Button::Press() {
    if (interactable && isActiveAndEnabled()) onClick.Invoke();
}

unsigned EventTrigger::PointerEvents() const {
    // The mask is built from the lists on each call, so a binding added at run time shows up the
    // next time it is asked for.
    unsigned m = 0;
    if (!pointerDown.Empty()) m |= kPointerDown;
    if (!pointerUp.Empty()) m |= kPointerUp;
    if (!pointerClick.Empty()) m |= kPointerClick;
    if (!beginDrag.Empty()) m |= kBeginDrag;
    if (!drag.Empty()) m |= kDrag;
    if (!endDrag.Empty()) m |= kEndDrag;
    if (!pointerEnter.Empty()) m |= kPointerEnter;
    if (!pointerExit.Empty()) m |= kPointerExit;
    return m;
}

DUL_REGISTER(Button) {
    t.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("pressedScale", &Button::pressedScale)
        .method("Press", &Button::Press);
}

DUL_REGISTER(EventTrigger) {
    t.field("pointerDown", &EventTrigger::pointerDown)
        .field("pointerUp", &EventTrigger::pointerUp)
        .field("pointerClick", &EventTrigger::pointerClick)
        .field("beginDrag", &EventTrigger::beginDrag)
        .field("drag", &EventTrigger::drag)
        .field("endDrag", &EventTrigger::endDrag)
        .field("pointerEnter", &EventTrigger::pointerEnter)
        .field("pointerExit", &EventTrigger::pointerExit);
}

}  // namespace dul
