#pragma once
#include "engine/tween/tween.h"
#include "engine/ui/button.h"

namespace dulcino {

// A button that answers a click with a little squeeze and bounce (down to 0.85, a pause, back to
// 1 with an overshoot) and runs its click list at once. It takes no pressed dip: a finger that
// starts a scroll on it sees nothing happen, and the squeeze never fights a dip.
class ScrollButton : public dul::Button {
public:
    unsigned PointerEvents() const override { return kPointerClick; }
    void OnPointerDown(dul::PointerEventData&) override {}
    void OnPointerUp(dul::PointerEventData&) override {}
    void OnPointerExit(dul::PointerEventData&) override {}
    void OnPointerClick(dul::PointerEventData& data) override;

private:
    dul::Sequence squeeze_;
};

}  // namespace dulcino
