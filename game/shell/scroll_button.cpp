#include "game/shell/scroll_button.h"

#include "engine/core/registry.h"

namespace dulcino {
using namespace dul;

void ScrollButton::OnPointerClick(PointerEventData& data) {
    GameObject* go = gameObject();
    // A second click during the squeeze starts it again from where the first one had got to.
    squeeze_.Kill();
    squeeze_ = Tweens::Sequence().SetTarget(go);
    squeeze_.Append(Tweens::Scale(go, 0.85f, 0.1f));
    squeeze_.AppendInterval(0.05f);
    squeeze_.Append(Tweens::Scale(go, 1.f, 0.1f).SetEase(Ease::OutBack));
    Button::OnPointerClick(data);
}

DUL_REGISTER(ScrollButton) { t.base("Button"); }

}  // namespace dulcino
