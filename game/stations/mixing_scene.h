#pragma once
#include "engine/ui/image.h"
#include "game/stations/station.h"

namespace dulcino {

// The mixing station: the spatula is dragged into the bowl and stirred. Every stirring step (a
// drag of the held spatula, bound in the scene data to IsMixing) moves the bar on, and every 50
// steps in the bowl the batter gets its next picture; with the sixth the spatula goes away and,
// 0.75 s later, the settings bar offers the way to the pouring station.
class MixingScene : public Station {
public:
    dul::Ref<dul::GameObject> bowl;
    dul::Ref<dul::Image> mixture;
    dul::Ref<dul::GameObject> spatulla;
    dul::Ref<dul::Image> spatullaImage;
    dul::SpritePtr spatullaOutOfBowl, spatullaInBowl;
    dul::Ref<dul::GameObject> progressBar;
    dul::Ref<dul::GameObject> progressBarFiller;
    dul::AudioClipPtr mixingSound;

    bool gotInBowl = false;
    bool isSpatullaInBowl = false;
    int frameCount = 0;
    int mixtureFrameNum = 1;

    // One stirring step.
    void IsMixing();
    // The picture number that completes the mixing has been shown.
    bool mixed() const { return mixed_; }

    void SetSelectedItem(Item* item) override;
    void ItemReleased(Item* item) override;
    void ItemOnTriggerEnter(dul::GameObject* interactWith) override;
    void ItemOnTriggerExit(dul::GameObject* interactWith) override;

    void DoneMixing();

protected:
    void OnStart() override;
    // The spatula is never taken over: it stays in the finger while it stirs.
    bool OnDrop(Item*, dul::GameObject*) override { return false; }

private:
    void ShowMixingHelp();
    void ChangeMixtureTexture();
    bool SpatulaAndBowl(dul::GameObject* interactWith) const;
    static void ShowOn(dul::Image* image, const dul::SpritePtr& sprite);

    bool mixed_ = false;
};

}  // namespace dulcino
