#pragma once
#include <vector>

#include "engine/core/component.h"
#include "game/interaction/help.h"
#include "game/interaction/item.h"
#include "game/shell/sfx.h"

namespace dulcino {

// The controller of the interaction playground (a scene for looking at items and the hint hand,
// not part of the game's line): any listed item dropped on the bowl hops in, sounds and returns.
class PlaygroundScene : public dul::Component {
public:
    dul::Ref<dul::GameObject> bowl;
    dul::Ref<Help> help;
    std::vector<dul::Ref<dul::GameObject>> items;
    dul::AudioClipPtr pickSound, dropSound, inSound;

    void Start() override;
    void SetSelectedItem(Item* item);
    void ItemReleased(Item* item);
    void ItemOnTriggerEnter(dul::GameObject* other);
    void ItemOnTriggerExit(dul::GameObject* other);
    void OfferHint();

private:
    Sfx* sfx_ = nullptr;
    dul::Ref<Item> selected_;
    bool stepRunning_ = false;
};

}  // namespace dulcino
