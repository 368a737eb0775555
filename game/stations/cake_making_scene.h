#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/tween/tween.h"
#include "game/interaction/help.h"
#include "game/interaction/item.h"
#include "game/shell/settings_button.h"
#include "game/shell/sfx.h"

namespace dulcino {

// The ingredients station: the ingredients slide onto the counter two at a time, the offered one
// is dragged into the bowl, and each plays its own pour, shake, break or slide before it goes
// back to its place. After the last one the settings bar offers the way to the mixing station.
class CakeMakingScene : public dul::Component {
public:
    dul::Ref<dul::GameObject> bowl;
    dul::Ref<Help> help;
    dul::Ref<SettingsButton> settingsButton;
    dul::Ref<dul::GameObject> flour, sugar, salt, bakingPowder, milk;
    std::vector<dul::Ref<dul::GameObject>> eggs;
    dul::Ref<dul::GameObject> butter;
    dul::Ref<dul::GameObject> vanillaEssence;
    std::vector<dul::Ref<dul::GameObject>> ingredients;
    int currentIngNum = 0;
    std::vector<dul::SpritePtr> eggAnim;
    int eggsCount = 0;
    float ingYPosOffset = -30;
    dul::AudioClipPtr itemPickSound, itemDropSound, itemInSound, itemOutSound;
    dul::AudioClipPtr flourSound, sugarSound, bakingPowderSound, saltSound, milkPourSound, eggSound,
        butterSound, essenceSound;
    dul::Ref<Item> selectedItem;
    dul::Ref<Sfx> sfx;

    void Start() override;

    // The item contract.
    void SetSelectedItem(Item* item);
    void ItemReleased(Item* item);
    void ItemOnTriggerEnter(dul::GameObject* interactWith);
    void ItemOnTriggerExit(dul::GameObject* interactWith);

    // A step is under way: from an accepted drop until the next ingredient is offered.
    bool stepRunning() const { return stepRunning_; }

private:
    void PutFlour();
    void PutSugar();
    void PutSalt();
    void PutBakingPowder();
    void PourMilk();
    void PutEgg();
    void PutButter();
    void PourEssence();
    void ShowHelp(dul::Vec3 fromPos, dul::GameObject* to, dul::Vec3 fromOffset, dul::Vec3 toOffset);
    void EnableNextItem();
    void ShowIngredientHelp();
    void MoveOutCurrentIngredients();
    void ShowNextIngredients();
    void ShowNextButton();

    void Play(const dul::AudioClipPtr& clip);
    void Play(const dul::AudioClipPtr& clip, float delay);
    void StartParticles(Item* item);
    void Finish(Item* item);
    void PointAt(dul::GameObject* from);
    dul::GameObject* Ingredient(int index) const;
    // Runs `f` on this station if it still exists (tween callbacks outlive nothing).
    template <class F>
    std::function<void()> Later(F f);

    bool stepRunning_ = false;
    int butterPiecesShown_ = 0;
};

}  // namespace dulcino
