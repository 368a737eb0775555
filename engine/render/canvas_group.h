#pragma once
#include "engine/core/component.h"

namespace dul {

class GameObject;

// Fades and locks a whole subtree: its alpha multiplies the alpha of every graphic below it
// (this object included); `blocksRaycasts` off lets the pointer pass through the subtree;
// `interactable` off tells controls below it to ignore presses.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;  // groups above this one have no effect below it

    // Whether the enabled groups on `go` and its ancestors all allow interaction.
    static bool IsInteractable(const GameObject* go);
    // The product of the enabled groups' alphas on `go` and its ancestors.
    static float GroupAlpha(const GameObject* go);
};

}  // namespace dul
